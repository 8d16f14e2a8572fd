// CDataSource and CSession: a connection to a foreign database through ODBC
// (unixODBC), in place of the class library's OLE DB data source and
// session. The foreign-system import opens one data source with the
// server, database, user and password typed by the operator, makes one
// session on it and hands copies of both to each reader; commands
// (Command.h) run on the session.
//
// The driver is a property of the machine (which ODBC drivers it has), so
// the program's settings file may name it: kel.ini in the library home,
// section [import], "driver=" the driver's name (or its library) and any
// further lines fixed attributes given as they are ("Port=1433",
// "TDS_Version=7.4"). Without a driver there, the library setting
// "ForeignSQLDriver" holds the driver and its attributes as
// connection-string text; its default names the FreeTDS driver for SQL
// Server. The four typed values are added as the attributes SERVER,
// DATABASE, UID and PWD, so that nothing typed can add an attribute
// (ConnectionString.h): in braces for a driver that reads them, refused
// with the field named when they hold ";", "{", "}" or "=" for any other.
// Neither driver in use takes the user and password apart from the
// connection string without a data source name set up on the machine, so
// they go in it, under the same rule.
//
// The password lives only in the connection string handed to the driver
// and is wiped from it at once; it is never kept, logged or put into an
// error text: a driver message that repeats the string's password
// attribute has the value blanked there, and a message that repeats the
// connection string is not passed on.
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
    // Why the last Open failed: the driver's messages, one a line, first
    // the first it gave (or the refusal of a typed value).
    [[nodiscard]] const CText& GetError() const { return m_strError; }

    // The driver and its attributes Open uses: kel.ini's [import] section
    // when it names a driver, else the library setting.
    [[nodiscard]] static CText GetDriverAttributes();

    // The library setting that names the driver (its default is in the
    // settings' table of defaults).
    static constexpr const char* DriverSetting = "ForeignSQLDriver";
    // The section of kel.ini that may name the driver.
    static constexpr const char* ImportSection = "import";
    // The program's settings file, in the library home.
    static constexpr const char* SettingsFile = "kel.ini";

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
