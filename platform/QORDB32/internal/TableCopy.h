// Tables of the library by name: whether one exists, which exist with a
// name beginning so, and a copy of one under another name
// (CDBViewOuter::TableExists, FindTables, CopyTable). Names are SQL table
// names (upper-case stems).
#pragma once

#include <string>
#include <vector>

namespace qordb {

// False when the library has no database yet.
bool LibraryHasTable(const std::string& strTable);
// The library's tables (made by the engine) whose names begin with
// strPrefix, sorted.
std::vector<std::string> LibraryTablesBeginning(const std::string& strPrefix);
// Replaces strTo with a copy of strFrom inside the thread's open write
// transaction of the library (the caller's CDBTransaction): the layout as
// stored, every record with its number and deleted mark, the numbering.
// Throws CQorException; what was written is then the transaction's to
// roll back.
void CopyLibraryTable(const std::string& strFrom, const std::string& strTo);

}  // namespace qordb
