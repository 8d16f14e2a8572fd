// CDataSource and CSession: a connection to a foreign database through ODBC
// (unixODBC), in place of the class library's OLE DB data source and
// session. The foreign-system import opens one data source with the
// server, database, user and password typed by the operator, makes one
// session on it and hands copies of both to each reader; commands
// (Command.h) run on the session.
//
// The driver: the library setting "ForeignSQLDriver" holds the driver and
// any further attributes (port, protocol version) as connection-string
// text; its default names the FreeTDS driver for SQL Server. The four typed
// values are added as the attributes SERVER, DATABASE, UID and PWD, each
// quoted (ConnectionString.h) so that nothing typed can add an attribute.
//
// The password lives only in the connection string handed to the driver
// and is wiped from it at once; it is never kept, logged or put into an
// error text (a driver message that repeats it has it blanked out).
//
// Copies share one connection (as the class library's copies share one
// interface); it is closed when the last copy is closed or destroyed. One
// thread uses a connection and everything opened on it.
#pragma once

#include "QORDB32/Text.h"
#include "sqldb/SqlTypes.h"

#include <memory>

namespace sqldb {
struct SConnection;
}

class CDataSource
{
public:
    CDataSource();
    ~CDataSource();
    CDataSource(const CDataSource&);
    CDataSource& operator=(const CDataSource&);

    // Connects with the driver of the library setting. S_OK, or E_FAIL
    // with GetError saying why (no password in it).
    [[nodiscard]] HRESULT Open(const char* pszServer, const char* pszDatabase, const char* pszUser,
                               const char* pszPassword);
    // As Open, with the driver's own attributes given (tests, tools).
    [[nodiscard]] HRESULT OpenWithDriver(const char* pszDriverAttributes, const char* pszServer,
                                         const char* pszDatabase, const char* pszUser, const char* pszPassword);
    // Lets go of this copy's share of the connection.
    void Close();
    [[nodiscard]] bool IsOpen() const;
    // The driver's messages of the last failed Open.
    [[nodiscard]] const CText& GetError() const { return m_strError; }

    // The library setting that names the driver (its default is in the
    // settings' table of defaults).
    static constexpr const char* DriverSetting = "ForeignSQLDriver";

private:
    friend class CSession;
    std::shared_ptr<sqldb::SConnection> m_pConnection;
    CText m_strError;
};

class CSession
{
public:
    CSession();
    ~CSession();
    CSession(const CSession&);
    CSession& operator=(const CSession&);

    // A session on an open data source; E_FAIL when it is not open.
    [[nodiscard]] HRESULT Open(const CDataSource& source);
    void Close();
    [[nodiscard]] bool IsOpen() const;

private:
    friend class CCommand;
    explicit CSession(std::shared_ptr<sqldb::SConnection> pConnection) : m_pConnection(std::move(pConnection)) {}
    std::shared_ptr<sqldb::SConnection> m_pConnection;
};
