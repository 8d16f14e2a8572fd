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
// indexes, on a connection of its own; false with strProblem set.
bool CheckTable(const std::string& strTable, std::string& strProblem);
}  // namespace qordb
