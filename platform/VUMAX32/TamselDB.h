// CTamselDB: whole-database services of the typed-table library: a typed
// view of a table named by its data file (the change-log applier, the
// rebuild of one table) and the rebuild of every table. Static; any thread,
// one call at a time per table (Rebuild opens each table exclusively).
#pragma once

#include "QORDB32/Text.h"

class CDBViewOuter;
class IAbortable;
class IProgress;

class CTamselDB
{
public:
    // Prepares the services; true when they can be used.
    static bool Initialise();
    // A new, closed typed view of the table whose data file pszFile names
    // ("LLoan.D", "LCSTEVENT.D"); null when the library has no such table.
    // The caller owns it. pszOption is accepted and has no use.
    [[nodiscard]] static CDBViewOuter* CreateFile(const char* pszFile, const char* pszOption = nullptr);
    // Frees what Initialise prepared.
    static void RemoveFiles();
    // Rebuilds every table whose file exists (all but the application lock,
    // which holds nothing and which running programs keep open): checks its integrity, removes
    // its deleted records when bPack and the table's own pack setting allow
    // it, then recomputes its indexes; a table that holds no record at all
    // is only checked. Reports one step per table to
    // pProgress and stops between tables when pAbort is aborting. False when
    // a table fails its check or one with records could not be opened alone
    // (another user has it), or the run was aborted; the tables before it are done, and
    // GetLastError names the table and what went wrong.
    static bool Rebuild(bool bPack, IProgress* pProgress = nullptr, IAbortable* pAbort = nullptr);
    // Why the calling thread's last Rebuild answered false; empty after one
    // that answered true.
    static CText GetLastError();
};
