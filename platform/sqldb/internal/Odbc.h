// The ODBC side of the SQL access layer, private to platform/sqldb: the one
// file set that includes the driver manager's headers.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>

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

// The driver's diagnostic records of a handle, one per line; strSecret
// (when not empty) is blanked out wherever it appears.
std::string Diagnostics(SQLSMALLINT nHandleType, SQLHANDLE hHandle, const std::string& strSecret = std::string());

}  // namespace sqldb
