/*
 * Opens ODBC connections and hands them out to sessions. The driver part of the connection string
 * comes from the settings, the server, database, user and password are appended to it, and the
 * driver manager connects with the result. The connection is one object with shared ownership: a
 * session opened on a data source takes a reference to it instead of connecting again, and the
 * handles are released when the last holder lets go. Failures leave a text in the data source's
 * error, with driver messages censored first because they can repeat the connection string.
 */
#include "sqldb/DataSource.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "win/Path.h"
#include "win/Profile.h"
#include "sqldb/ConnectionString.h"
#include "sqldb/internal/Odbc.h"

#include <cstring>
#include <filesystem>
#include <string.h>

namespace {

// Seconds the driver may take to reach the server before Open fails.
constexpr SQLULEN kLoginTimeoutSeconds = 30;

// Overwrites the text in place before it is freed, so that a password does
// not linger in freed memory.
void Wipe(std::string& str)
{
    // A plain memset on memory about to be freed may be removed by the optimizer; explicit_bzero
    // may not.
    if (!str.empty())
        explicit_bzero(str.data(), str.size());
    str.clear();
}

// Wipes a text when it goes out of scope, whichever way the scope ends.
class CWipeOnExit
{
public:
    explicit CWipeOnExit(std::string& str) : m_str(str) {}
    ~CWipeOnExit() { Wipe(m_str); }
    CWipeOnExit(const CWipeOnExit&) = delete;
    CWipeOnExit& operator=(const CWipeOnExit&) = delete;

private:
    // A reference, so the text must be declared before its wiper: locals are destroyed in reverse
    // order, and the wipe then runs while the string still exists.
    std::string& m_str;
};

}  // namespace

namespace sqldb {

// The order follows ODBC: disconnect, free the connection, then free the environment it was
// allocated from. Each handle is tested because opening can stop after any of the allocations.
SConnection::~SConnection()
{
    if (hDbc != SQL_NULL_HDBC)
    {
        if (bConnected)
            sqldb::Odbc().Disconnect(hDbc);
        sqldb::Odbc().FreeHandle(SQL_HANDLE_DBC, hDbc);
    }
    if (hEnv != SQL_NULL_HENV)
        sqldb::Odbc().FreeHandle(SQL_HANDLE_ENV, hEnv);
}

// Reads the records from number 1 until the driver has no more. Each becomes the message followed
// by its SQLSTATE in brackets. They must be read before the handle is freed or used for another
// call, which replaces them.
std::vector<std::string> DiagnosticRecords(SQLSMALLINT nHandleType, SQLHANDLE hHandle)
{
    std::vector<std::string> aOut;
    for (SQLSMALLINT nRecord = 1;; ++nRecord)
    {
        SQLCHAR szState[6] = {0};
        SQLCHAR szMessage[1024] = {0};
        SQLINTEGER nNative = 0;
        SQLSMALLINT nLength = 0;
        const SQLRETURN rc = sqldb::Odbc().GetDiagRec(nHandleType, hHandle, nRecord, szState, &nNative, szMessage,
                                           sizeof szMessage, &nLength);
        // A message cut to fit the buffer answers SQL_SUCCESS_WITH_INFO, which counts as success,
        // so it is kept in its shortened form.
        if (!SQL_SUCCEEDED(rc))
            break;
        aOut.emplace_back(reinterpret_cast<const char*>(szMessage));
        aOut.back() += " (";
        aOut.back() += reinterpret_cast<const char*>(szState);
        aOut.back() += ')';
    }
    return aOut;
}

std::string Diagnostics(SQLSMALLINT nHandleType, SQLHANDLE hHandle)
{
    std::string strOut;
    for (const std::string& strRecord : DiagnosticRecords(nHandleType, hHandle))
    {
        if (!strOut.empty())
            strOut += '\n';
        strOut += strRecord;
    }
    return strOut;
}

}  // namespace sqldb

// ---- CDataSource ---------------------------------------------------------

CDataSource::CDataSource() = default;
CDataSource::~CDataSource() = default;
CDataSource::CDataSource(const CDataSource&) = default;
CDataSource& CDataSource::operator=(const CDataSource&) = default;

// Builds the leading part of the connection string. The driver comes first wherever it stands in
// the section, and the other entries follow as they are: driver=X and Port=1 give
// "DRIVER={X};Port=1". If the driver is named twice, the later entry that is not empty wins.
CText CDataSource::GetDriverAttributes()
{
    std::string strDriver;
    std::string strMore;
    const std::string strIni = (std::filesystem::path(CPath::GetHome()) / SettingsFile).string();
    for (const auto& [strKey, strValue] : profile::ReadSection(strIni, ImportSection))
    {
        if (strValue.empty())
            continue;
        if (CText(strKey).CompareNoCase("driver") == 0)
        {
            strDriver = strValue;
            continue;
        }
        strMore += ';';
        strMore += strKey;
        strMore += '=';
        strMore += strValue;
    }
    // Without a driver the other entries of the section are dropped as well, and the library
    // setting supplies the whole text.
    if (strDriver.empty())
        return CQorControl::m_sParams.GetText(DriverSetting);
    std::string strOut = "DRIVER={";
    for (char c : strDriver)
    {
        strOut += c;
        if (c == '}')
            strOut += '}';
    }
    return CText(strOut + "}" + strMore);
}

HRESULT CDataSource::Open(const char* pszServer, const char* pszDatabase, const char* pszUser, const char* pszPassword)
{
    const CText strDriver = GetDriverAttributes();
    if (strDriver.AllTrim().IsEmpty())
    {
        // The former connection is let go here too, so a failed Open leaves the source closed
        // whichever way it failed.
        Close();
        m_strError = CText("No ODBC driver is set (kel.ini [") + ImportSection + "] driver=, or the library setting " +
                     DriverSetting + ")";
        return E_FAIL;
    }
    return OpenWithDriver(strDriver, pszServer, pszDatabase, pszUser, pszPassword);
}

HRESULT CDataSource::OpenWithDriver(const char* pszDriverAttributes, const char* pszServer, const char* pszDatabase,
                                    const char* pszUser, const char* pszPassword)
{
    Close();
    m_strError.Empty();
    const std::string strAttributes = pszDriverAttributes ? pszDriverAttributes : "";
    std::string strConnect = strAttributes;
    // Stands before the password is appended, so that every return below wipes the string, the
    // refusal of a value included.
    const CWipeOnExit wipeConnect(strConnect);
    // Decided from the driver attributes alone, before any typed value is added that could
    // influence the answer.
    const bool bBraces = CConnectionString::ReadsBraces(strAttributes);
    // An empty value is no attribute: the driver's default applies. Each
    // is named as the import dialog names it.
    const struct
    {
        const char* pszKey;
        const char* pszValue;
        const char* pszField;
    } aAttributes[] = {{"SERVER", pszServer, "Server"},
                       {"DATABASE", pszDatabase, "Database"},
                       {"UID", pszUser, "User ID"},
                       {"PWD", pszPassword, "Password"}};
    // Runs before a handle is allocated, so a value that cannot be given is refused without trying
    // to connect.
    for (const auto& a : aAttributes)
        if (a.pszValue && *a.pszValue && !CConnectionString::AppendTyped(strConnect, a.pszKey, a.pszValue, bBraces))
        {
            m_strError = CText("The ") + a.pszField +
                         " holds \";\", \"{\", \"}\" or \"=\", which the ODBC driver in use cannot be given";
            return E_FAIL;
        }
    // The password as the string holds it: what a message that repeats the
    // string's password attribute shows, and the only text blanked.
    std::string strPasswordValue =
        pszPassword && *pszPassword ? (bBraces ? CConnectionString::Quote(pszPassword) : std::string(pszPassword))
                                    : std::string();
    const CWipeOnExit wipePassword(strPasswordValue);

    if (!sqldb::Odbc().strWhyNot.empty())
    {
        m_strError = sqldb::Odbc().strWhyNot.c_str();
        return E_FAIL;
    }
    // Held locally until the connect succeeds; on an earlier return its destructor frees whatever
    // was allocated so far.
    auto pConnection = std::make_shared<sqldb::SConnection>();
    // The ODBC version has to be set on the environment before a connection can be allocated from
    // it. The attribute is an integer passed in the pointer argument, not an address.
    if (!SQL_SUCCEEDED(sqldb::Odbc().AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &pConnection->hEnv)) ||
        !SQL_SUCCEEDED(sqldb::Odbc().SetEnvAttr(pConnection->hEnv, SQL_ATTR_ODBC_VERSION,
                                     reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
        !SQL_SUCCEEDED(sqldb::Odbc().AllocHandle(SQL_HANDLE_DBC, pConnection->hEnv, &pConnection->hDbc)))
    {
        m_strError = "The ODBC driver manager cannot be used";
        return E_FAIL;
    }
    (void)sqldb::Odbc().SetConnectAttr(pConnection->hDbc, SQL_ATTR_LOGIN_TIMEOUT,
                            reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0);

    // SQL_DRIVER_NOPROMPT makes missing details a failure instead of a dialog. The login timeout
    // above has to be set before this call to have an effect on it.
    const SQLRETURN rc = sqldb::Odbc().DriverConnect(pConnection->hDbc, nullptr,
                                          reinterpret_cast<SQLCHAR*>(strConnect.data()),
                                          static_cast<SQLSMALLINT>(strConnect.size()), nullptr, 0, nullptr,
                                          SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc))
    {
        std::string strMessages;
        for (const std::string& strRecord : sqldb::DiagnosticRecords(SQL_HANDLE_DBC, pConnection->hDbc))
        {
            // Each record is censored by itself, so one that is withheld does not take the others
            // with it.
            std::string strShown = CConnectionString::Censor(strRecord, strConnect, strAttributes, strPasswordValue);
            // A driver may repeat the value without its braces.
            if (pszPassword && strPasswordValue != pszPassword)
                strShown = CConnectionString::Censor(strShown, strConnect, strAttributes, pszPassword);
            if (strShown.empty())
                strShown = "(a message of the driver that repeats the connection string is not shown)";
            if (!strMessages.empty())
                strMessages += '\n';
            strMessages += strShown;
        }
        m_strError = strMessages.empty() ? std::string("The foreign database cannot be reached") : strMessages;
        return E_FAIL;
    }
    // Tells the destructor to disconnect, which is valid just for a handle that did connect.
    pConnection->bConnected = true;
    m_pConnection = std::move(pConnection);
    return S_OK;
}

// Lets go of this object's reference only; sessions and commands that hold the connection can go
// on using it.
void CDataSource::Close() { m_pConnection.reset(); }

bool CDataSource::IsOpen() const { return m_pConnection != nullptr; }

// ---- CSession --------------------------------------------------------------

CSession::CSession() = default;
CSession::~CSession() = default;
CSession::CSession(const CSession&) = default;
CSession& CSession::operator=(const CSession&) = default;

// Takes a share of the source's connection. A closed source gives E_FAIL, and the session then
// loses the connection it had before.
HRESULT CSession::Open(const CDataSource& source)
{
    m_pConnection = source.m_pConnection;
    return m_pConnection ? S_OK : E_FAIL;
}

void CSession::Close() { m_pConnection.reset(); }

bool CSession::IsOpen() const { return m_pConnection != nullptr; }
