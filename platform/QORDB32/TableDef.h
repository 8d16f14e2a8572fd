// The declaration of one library table: its file, fields, indexes and links.
// Each typed table class (VUMAX32 and the few QORDB32 table classes) owns one
// STableDef and hands it to the view base; the engine creates the table file
// from it on first use and adds fields declared later to an existing file.
#pragma once

#include <vector>

class CDBViewOuter;

// One stored field. Kinds: 'C' text of nWidth (blank-padded), 'N' number of
// nWidth with nDecimals, 'D' date (width 8), 'L' logical (width 1), 'M' memo.
struct SFieldDef
{
    const char* pszName;
    char cType;
    int nWidth;
    int nDecimals = 0;
};

// One index, numbered from 1 in declaration order (order 0 is record order).
// The key is the expression evaluated over the record ("BORRCODE+DTOS(DUEDATE)").
struct SIndexDef
{
    const char* pszExpression;
};

// A link "Name->FIELD": the value of pszKeyExpression on this record, sought
// in the view that pfnNewTarget makes (a keyed view, already in its order).
struct SLinkDef
{
    const char* pszName;
    const char* pszKeyExpression;
    CDBViewOuter* (*pfnNewTarget)();
};

// A second name of a stored field: every accessor, link and expression
// that takes a field name takes pszAlias as the field pszField. The library
// spells some columns two ways, and both spellings must read and write the
// one column. A stored field of the same name wins over an alias.
struct SFieldAlias
{
    const char* pszAlias;
    const char* pszField;
};

struct STableDef
{
    const char* pszFile;             // data file name as the library names it ("LLoan")
    std::vector<SFieldDef> aFields;
    std::vector<SIndexDef> aIndexes;
    std::vector<SLinkDef> aLinks;
    std::vector<SFieldAlias> aAliases = {};
    // Whether a rebuild may remove the table's deleted records (Pack keeps
    // the other record numbers, so every library table allows it).
    bool bPack = true;
};
