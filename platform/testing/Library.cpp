/*
 * Gives a test its own library by pointing process-wide state (home path, settings, operator) at a
 * new temporary folder, and resets that state before removing the folder. The damaging helpers go
 * past the engine: they build SQL and run it on library.db over a short-lived SQLite connection.
 * As the state is shared by the process, two of these objects alive at once would disturb each
 * other.
 */
#include "testing/Library.h"

#include "QORDB32/Clock.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "win/Path.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

CTestLibrary::CTestLibrary()
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        base = "/tmp";
    std::string strTemplate = (base / "kel-library-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so strTemplate holds the real path
    // afterwards.
    if (!mkdtemp(strTemplate.data()))
        throw CQorException(4, "Unable to make a temporary library folder", "Test library");
    m_strHome = strTemplate;
    std::filesystem::create_directories(std::filesystem::path(m_strHome) / "LZEMAR");
    std::filesystem::create_directories(std::filesystem::path(m_strHome) / "RZEMAR");
    CPath::SetHome(m_strHome.c_str());
    // Drops settings loaded under an earlier home.
    CQorControl::m_sParams.Reset();
    CQorControl::SetOperator("TST", 1, "");
}

CTestLibrary::~CTestLibrary()
{
    CQorControl::m_sParams.Reset();
    CQorControl::SetOperator("", 0, "");
    CClock::UseSystemClock();
    CPath::SetHome("");
    std::error_code error;
    // The error_code form does not throw, as a destructor must not; a folder that cannot be
    // removed is left behind.
    std::filesystem::remove_all(m_strHome, error);
}

namespace
{
std::string UpperName(const char* pszTable)
{
    std::string strName = pszTable;
    for (char& c : strName)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return strName;
}
} // namespace

void CTestLibrary::BreakTable(const char* pszTable)
{
    // The name goes into the SQL as a text value, where case matters: "lloan" has to become
    // "LLOAN" to match the stored row.
    const std::string strName = UpperName(pszTable);
    // The schema changes with it, as it does whenever a layout changes.
    ExecuteOnDatabase("DELETE FROM _qor_index WHERE tbl='" + strName + "'; INSERT INTO _qor_index VALUES('" + strName +
                          "', 0, 'BROKEN(', 1); CREATE TABLE _broken(x); DROP TABLE _broken",
                      "Unable to damage a table");
}

void CTestLibrary::ExecuteOnDatabase(const std::string& strSql, const char* pszFailure) const
{
    const std::string strPath = GetDataDirectory() + "/library.db";
    sqlite3* db = nullptr;
    const bool bOk = sqlite3_open_v2(strPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                     sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
                     sqlite3_exec(db, strSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed before the throw, whichever step failed, so no connection or lock outlives the call.
    sqlite3_close(db);
    if (!bOk)
        throw CQorException(4, pszFailure, "Test library");
}

void CTestLibrary::RefuseAppends(const char* pszTable)
{
    const std::string strName = UpperName(pszTable);
    // ABORT undoes the inserting statement and returns the text as its error. The trigger stays in
    // the database, so a second call for the same table fails on the existing name and throws.
    ExecuteOnDatabase("CREATE TRIGGER _refuse_" + strName + " BEFORE INSERT ON \"" + strName +
                          "\" BEGIN SELECT RAISE(ABORT, 'no room for a new record'); END",
                      "Unable to refuse appends to a table");
}

void CTestLibrary::DamageKeys(const char* pszTable, int nIndex)
{
    // For index 1, record 7 gets "~damaged7" in _k1. The tilde sorts after letters and digits in
    // byte order, and the record number keeps the keys distinct.
    ExecuteOnDatabase("UPDATE \"" + UpperName(pszTable) + "\" SET _k" + std::to_string(nIndex) + "='~damaged' || _recno",
                      "Unable to damage the keys of a table");
}

std::string CTestLibrary::GetDataDirectory() const
{
    return CPath::GetDataDirectory();
}

void CTestLibrary::SetToday(int nDay, int nMonth, int nYear)
{
    CClock::SetToday(nDay, nMonth, nYear);
}

void CTestLibrary::SetOperator(const char* pszInitials, long nNumber, const char* pszGroups)
{
    CQorControl::SetOperator(pszInitials, nNumber, pszGroups);
}
