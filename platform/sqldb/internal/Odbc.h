// The ODBC side of the SQL access layer, private to platform/sqldb: the one
// file set that includes the driver manager's headers.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace sqldb {

// One open connection: its environment and connection handles.
struct SConnection
{
    SQLHENV hEnv = SQL_NULL_HENV;
    SQLHDBC hDbc = SQL_NULL_HDBC;
    bool bConnected = false;

    SConnection() = default;
    SConnection(const SConnection&) = delete;
    SConnection& operator=(const SConnection&) = delete;
    ~SConnection();
};

// The driver manager's functions, from its library (KEL_ODBC_LIBRARY),
// loaded the first time a connection is opened, so that a program that
// never reaches a foreign database does not load it. Any thread.
struct SOdbc
{
    std::string strWhyNot; // empty: loaded, every function bound
    decltype(&::SQLAllocHandle) AllocHandle = nullptr;
    decltype(&::SQLFreeHandle) FreeHandle = nullptr;
    decltype(&::SQLSetEnvAttr) SetEnvAttr = nullptr;
    decltype(&::SQLSetConnectAttr) SetConnectAttr = nullptr;
    decltype(&::SQLDriverConnect) DriverConnect = nullptr;
    decltype(&::SQLDisconnect) Disconnect = nullptr;
    decltype(&::SQLGetDiagRec) GetDiagRec = nullptr;
    decltype(&::SQLPrepare) Prepare = nullptr;
    decltype(&::SQLExecute) Execute = nullptr;
    decltype(&::SQLBindCol) BindCol = nullptr;
    decltype(&::SQLFetch) Fetch = nullptr;
    decltype(&::SQLFreeStmt) FreeStmt = nullptr;
};

// The driver manager, loaded once for the process (it stays loaded). Its
// functions may be called only when strWhyNot is empty; a handle exists
// only when it was.
const SOdbc& Odbc();

// The value of key pszKey in section strSection of odbcinst.ini, read as the
// driver manager reads it (its installer library, KEL_ODBCINST_LIBRARY,
// loaded on first use: the same files, ODBCSYSINI and ODBCINSTINI
// included); empty when there is none or the library cannot be used. Any
// thread.
std::string DriverSetting(const std::string& strSection, const char* pszKey);

// The driver's diagnostic records of a handle, each "message (state)".
std::vector<std::string> DiagnosticRecords(SQLSMALLINT nHandleType, SQLHANDLE hHandle);
// The same records one per line. Only for handles whose messages cannot
// repeat a connection string (statements); a connection's go through
// CConnectionString::Censor.
std::string Diagnostics(SQLSMALLINT nHandleType, SQLHANDLE hHandle);

}  // namespace sqldb
