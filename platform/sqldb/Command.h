// CColumnMap and CCommand: a fixed SELECT run on a session (DataSource.h)
// and its rows read into a column map, in place of the class library's
// command and accessor classes.
//
// A column map lists the columns a reader binds, each by its ordinal (its
// place in the SELECT list, from 1) with a value type (SqlTypes.h) and, for
// a text, its length in characters with the terminator (as the foreign
// tables give it: text 10 holds up to 9 characters). A selected column the
// map leaves out is not read. After each row every bound column has:
//   a value     text (UTF-8, converted once from the driver's UTF-16),
//               I4, DB_NUMERIC, or DBTIMESTAMP
//   a status    S_OK, S_ISNULL, S_TRUNCATED, or E_CANTCONVERTVALUE
//   a length    bytes the driver reported
// A NULL gives the empty text, 0, a zero DB_NUMERIC (with the column's
// precision and scale) or an all-zero timestamp, so no value of one row
// reaches the next. Numerics are read from the driver as decimal text and
// turned into the DB_NUMERIC of the column's precision and scale (every
// driver gives that form, and its digits are exact); a text that is not a
// number, or has more digits than the precision, gives the zero value with
// status E_CANTCONVERTVALUE.
//
// Reading: Open executes the command; MoveFirst reads the first row (the
// command again from the start when rows were read already), MoveNext the
// next. Each answers S_OK with a row, DB_S_ENDOFROWSET when the driver says
// there are no more rows, and E_FAIL for anything else, with GetError
// holding the driver's messages. The map must outlive the command and stay
// where it is while the command is open (the driver writes into it).
// One thread, the session's.
#pragma once

#include "QORDB32/Text.h"
#include "sqldb/SqlTypes.h"

#include <initializer_list>
#include <memory>
#include <vector>

class CSession;

namespace sqldb {
struct SConnection;
}

class CColumnMap
{
public:
    struct SColumn
    {
        int nOrdinal;          // place in the SELECT list, from 1
        DBTYPE wType;          // DBTYPE_STR, _I4, _NUMERIC or _DBTIMESTAMP
        int nLength = 0;       // text: characters with the terminator
        int nPrecision = 0;    // numeric: digits
        int nScale = 0;        // numeric: digits after the point
    };

    explicit CColumnMap(std::initializer_list<SColumn> columns);
    ~CColumnMap();
    CColumnMap(const CColumnMap&) = delete;
    CColumnMap& operator=(const CColumnMap&) = delete;

    // The values of the row read last, by ordinal. Asking for an ordinal the
    // map does not bind, or with the wrong type, is a programming error
    // (throws std::logic_error).
    [[nodiscard]] const CText& GetText(int nOrdinal) const;
    [[nodiscard]] std::int32_t GetI4(int nOrdinal) const;
    [[nodiscard]] const DB_NUMERIC& GetNumeric(int nOrdinal) const;
    [[nodiscard]] const DBTIMESTAMP& GetTimestamp(int nOrdinal) const;
    [[nodiscard]] DBSTATUS GetStatus(int nOrdinal) const;
    [[nodiscard]] DBLENGTH GetLength(int nOrdinal) const;

    // Every value empty or zero, every status S_OK, every length 0.
    void Clear();

private:
    friend class CCommand;
    struct SValue;
    const SValue& Value(int nOrdinal, DBTYPE wType) const;

    std::vector<std::unique_ptr<SValue>> m_aValues;  // in the order given
    std::vector<int> m_aByOrdinal;                    // ordinal -> index in m_aValues, -1 unbound
};

class CCommand
{
public:
    // map: where the rows are read into; not owned.
    explicit CCommand(CColumnMap& map);
    ~CCommand();
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;

    // Executes pszCommand on the session and binds the map. S_OK or E_FAIL
    // (GetError). A command opened again runs anew from its first row.
    [[nodiscard]] HRESULT Open(const CSession& session, const char* pszCommand);
    [[nodiscard]] HRESULT MoveFirst();
    [[nodiscard]] HRESULT MoveNext();
    // Ends the query; the command may be opened again.
    void Close();
    [[nodiscard]] bool IsOpen() const { return m_bOpen; }

    // The driver's messages of the last failure.
    [[nodiscard]] const CText& GetError() const { return m_strError; }
    // Rows read since the command was opened (the row a failed move was
    // reading is not counted).
    [[nodiscard]] long GetRowCount() const { return m_nRows; }

private:
    // A new statement for strCommand on the connection, with the map bound.
    HRESULT Prepare(const std::shared_ptr<sqldb::SConnection>& pConnection, const std::string& strCommand);
    HRESULT Fetch();
    // Frees the statement and lets go of the connection.
    void Release();

    CColumnMap& m_map;
    std::shared_ptr<sqldb::SConnection> m_pConnection;
    void* m_hStmt = nullptr;  // SQLHSTMT
    std::string m_strPrepared;  // the text of the statement
    bool m_bOpen = false;
    bool m_bFetched = false;  // a row was asked for since the command ran
    long m_nRows = 0;
    CText m_strError;
};
