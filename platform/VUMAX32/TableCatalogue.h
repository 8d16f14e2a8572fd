// The catalogue of the library's typed tables by data file name, for code
// that is given a table by name: the change-log applier (FNAME), the whole
// database rebuild, the report layouts. Names compare without regard to
// case; a directory and an extension on the name are ignored.
#pragma once

#include "QORDB32/DBView.h"

struct STableEntry
{
    const char* pszFile;                    // data file name ("LLoan")
    const STableDef& (*pfnDefinition)();    // the table's declaration
    CDBViewOuter* (*pfnNew)();              // a new, closed view of the table class
};

// The entry of a data file name; null when the library has no such table.
[[nodiscard]] const STableEntry* FindLibraryTable(const char* pszFile);
// A new view of the named table (the caller owns it); null when unknown.
[[nodiscard]] CDBViewOuter* NewLibraryTable(const char* pszFile);
// Every entry; nCount receives how many.
[[nodiscard]] const STableEntry* GetLibraryTables(int& nCount);
