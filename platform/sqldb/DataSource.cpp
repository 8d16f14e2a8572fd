#include "sqldb/DataSource.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "sqldb/ConnectionString.h"
#include "sqldb/internal/Odbc.h"

#include <cstring>
#include <string.h>

namespace {

// Seconds the driver may take to reach the server before Open fails.
constexpr SQLULEN kLoginTimeoutSeconds = 30;

// Overwrites the text in place before it is freed, so that a password does
// not linger in freed memory.
void Wipe(std::string& str)
{
    if (!str.empty())
        explicit_bzero(str.data(), str.size());
    str.clear();
}

}  // namespace

namespace sqldb {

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

std::string Diagnostics(SQLSMALLINT nHandleType, SQLHANDLE hHandle, const std::string& strSecret)
{
    std::string strOut;
    for (SQLSMALLINT nRecord = 1;; ++nRecord)
    {
        SQLCHAR szState[6] = {0};
        SQLCHAR szMessage[1024] = {0};
        SQLINTEGER nNative = 0;
        SQLSMALLINT nLength = 0;
        const SQLRETURN rc = sqldb::Odbc().GetDiagRec(nHandleType, hHandle, nRecord, szState, &nNative, szMessage,
                                           sizeof szMessage, &nLength);
        if (!SQL_SUCCEEDED(rc))
            break;
        if (!strOut.empty())
            strOut += '\n';
        strOut += reinterpret_cast<const char*>(szMessage);
        strOut += " (";
        strOut += reinterpret_cast<const char*>(szState);
        strOut += ')';
    }
    if (!strSecret.empty())
        for (size_t n = strOut.find(strSecret); n != std::string::npos; n = strOut.find(strSecret, n))
            strOut.replace(n, strSecret.size(), "***");
    return strOut;
}

}  // namespace sqldb

// ---- CDataSource ---------------------------------------------------------

CDataSource::CDataSource() = default;
CDataSource::~CDataSource() = default;
CDataSource::CDataSource(const CDataSource&) = default;
CDataSource& CDataSource::operator=(const CDataSource&) = default;

HRESULT CDataSource::Open(const char* pszServer, const char* pszDatabase, const char* pszUser, const char* pszPassword)
{
    const CText strDriver = CQorControl::m_sParams.GetText(DriverSetting);
    if (strDriver.AllTrim().IsEmpty())
    {
        Close();
        m_strError = CText("No ODBC driver is set (library setting ") + DriverSetting + ")";
        return E_FAIL;
    }
    return OpenWithDriver(strDriver, pszServer, pszDatabase, pszUser, pszPassword);
}

HRESULT CDataSource::OpenWithDriver(const char* pszDriverAttributes, const char* pszServer, const char* pszDatabase,
                                    const char* pszUser, const char* pszPassword)
{
    Close();
    m_strError.Empty();
    if (!sqldb::Odbc().strWhyNot.empty())
    {
        m_strError = sqldb::Odbc().strWhyNot.c_str();
        return E_FAIL;
    }
    auto pConnection = std::make_shared<sqldb::SConnection>();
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

    std::string strPassword = pszPassword ? pszPassword : "";
    std::string strConnect = pszDriverAttributes ? pszDriverAttributes : "";
    // An empty value is no attribute: the driver's default applies.
    const std::pair<const char*, const char*> aAttributes[] = {
        {"SERVER", pszServer}, {"DATABASE", pszDatabase}, {"UID", pszUser}, {"PWD", strPassword.c_str()}};
    for (const auto& [pszKey, pszValue] : aAttributes)
        if (pszValue && *pszValue)
            CConnectionString::Append(strConnect, pszKey, pszValue);

    const SQLRETURN rc = sqldb::Odbc().DriverConnect(pConnection->hDbc, nullptr,
                                          reinterpret_cast<SQLCHAR*>(strConnect.data()),
                                          static_cast<SQLSMALLINT>(strConnect.size()), nullptr, 0, nullptr,
                                          SQL_DRIVER_NOPROMPT);
    Wipe(strConnect);
    if (!SQL_SUCCEEDED(rc))
    {
        m_strError = sqldb::Diagnostics(SQL_HANDLE_DBC, pConnection->hDbc, strPassword);
        if (m_strError.IsEmpty())
            m_strError = "The foreign database cannot be reached";
        Wipe(strPassword);
        return E_FAIL;
    }
    Wipe(strPassword);
    pConnection->bConnected = true;
    m_pConnection = std::move(pConnection);
    return S_OK;
}

void CDataSource::Close() { m_pConnection.reset(); }

bool CDataSource::IsOpen() const { return m_pConnection != nullptr; }

// ---- CSession --------------------------------------------------------------

CSession::CSession() = default;
CSession::~CSession() = default;
CSession::CSession(const CSession&) = default;
CSession& CSession::operator=(const CSession&) = default;

HRESULT CSession::Open(const CDataSource& source)
{
    m_pConnection = source.m_pConnection;
    return m_pConnection ? S_OK : E_FAIL;
}

void CSession::Close() { m_pConnection.reset(); }

bool CSession::IsOpen() const { return m_pConnection != nullptr; }
