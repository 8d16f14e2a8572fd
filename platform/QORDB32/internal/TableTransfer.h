// Copies of library tables for another site: export into a database file
// of its own and import from one (CDBViewOuter::ExportTables/ImportTables).
#pragma once

#include <string>
#include <vector>

namespace qordb {

// aTables: SQL table names (upper-case stems).
void ExportTables(const std::vector<std::string>& aTables, const std::string& strFile);
// Empty aTables: every table the file holds.
void ImportTables(const std::string& strFile, const std::vector<std::string>& aTables);

// SQLite's integrity check of table strTable (its SQL name) and its
// indexes, on a connection of its own (or the one a CTableCheckScope of
// this thread holds); false with strProblem set. pbHasRecords, when given,
// learns whether a table that passed holds any row.
bool CheckTable(const std::string& strTable, std::string& strProblem, bool* pbHasRecords = nullptr);

// While it lives, the CheckTable calls of this thread share one read-only
// connection to the library: a connection reads the library's whole
// schema when it first runs a statement, so checking every table on one
// of its own each read the schema once per table. The connection holds no
// transaction between checks, and is made again when the library file
// was replaced (a restore) or moved home.
class CTableCheckScope
{
public:
    CTableCheckScope();
    ~CTableCheckScope();
    CTableCheckScope(const CTableCheckScope&) = delete;
    CTableCheckScope& operator=(const CTableCheckScope&) = delete;

    struct SShared;

private:
    CTableCheckScope* m_pOuter;
};
}  // namespace qordb
