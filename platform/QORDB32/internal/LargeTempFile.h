// The file of a temporary table that one run fills with millions of records
// (a report's events), made before its table with pages of 16 KB rather
// than SQLite's 4 KB. Such a table outgrows any page cache: the fill writes
// its pages out to the log as the cache fills, the index build reads them
// back, sorts and writes again, and the commit copies the log into the
// file, each a page a call; larger pages make those a quarter of the calls
// and hold a long key's index in fewer levels. Not larger: a report walks
// such a table in an index order, a row here and a row there, and a row
// read from beyond the file's mapping costs a copy of its whole page. A
// table of a few records, or one written a record a commit, keeps small
// pages: a commit writes whole pages. Private to the engine.
#pragma once

#include <string>

namespace qordb {

inline constexpr int kLargeTempPageSize = 16384;

// Makes the empty database file of the temporary table strFile in strDir
// (the session's temporary folder) with large pages, when no file is there
// yet; a file that exists, or a table of the library, is left as it is.
// False when it made nothing; the table then gets the ordinary file.
bool MakeLargeTempFile(const std::string& strDir, const std::string& strFile);

}  // namespace qordb
