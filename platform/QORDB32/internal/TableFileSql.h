// The SQL names of a table file's columns and objects, shared by the files
// of CTableFile (internal/TableFile*.cpp): a name quoted, and the column
// that holds the key of an index.
#pragma once

#include <string>

namespace qordb {

inline std::string TableFileQuote(const std::string& strName) { return "\"" + strName + "\""; }

inline std::string KeyColumn(int nIndex) { return "_k" + std::to_string(nIndex + 1); }

}  // namespace qordb
