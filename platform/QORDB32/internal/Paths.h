// Where the engine puts table files: the data directory of the path mapper,
// directories the callers name in Windows form, and the per-session folder
// of temporary tables.
#pragma once

#include <string>

namespace qordb {

// The data directory (home/LZEMAR/), with a trailing '/'.
std::string DataDirectory();
// A directory as the code writes it (".\LZEMAR\", "/tmp/x"), native, with a
// trailing '/'; empty stays empty.
std::string NativeDirectory(const std::string& strPath);
// This process's folder for temporary tables, made on first use and removed
// at exit; two sessions never share it, so fixed temporary names are safe.
std::string SessionTempDirectory();

}  // namespace qordb
