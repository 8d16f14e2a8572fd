#include "LargeTempFile.h"

#include "Paths.h"
#include "TableFile.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace qordb {

bool MakeLargeTempFile(const std::string& strDir, const std::string& strFile)
{
    if (strDir != SessionTempDirectory())
        return false;
    const STableLocation loc = CTableFile::Resolve(strDir, strFile);
    struct stat st;
    if (loc.bLibrary || ::stat(loc.strDbPath.c_str(), &st) == 0 || ::stat(strDir.c_str(), &st) != 0)
        return false;
    // Opened without the connection cache: no connection of this process
    // has the file yet. The page size holds from the log switch on, which
    // writes the header; the file stays empty otherwise, as one a
    // connection opens first would be. No sync: the file dies with the
    // process.
    sqlite3* pDb = nullptr;
    bool bMade = sqlite3_open_v2(loc.strDbPath.c_str(), &pDb,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr) == SQLITE_OK;
    const std::string strSql = "PRAGMA synchronous=OFF; PRAGMA page_size=" + std::to_string(kLargeTempPageSize) +
                               "; PRAGMA journal_mode=WAL";
    bMade = bMade && sqlite3_exec(pDb, strSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(pDb);
    if (!bMade)
        for (const char* pszEnd : {"", "-wal", "-shm"})
            ::unlink((loc.strDbPath + pszEnd).c_str());
    return bMade;
}

}  // namespace qordb
