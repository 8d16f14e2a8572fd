/*
 * Runs a command through ODBC and turns each fetched row into typed values. Preparing a statement
 * binds the buffers inside the column map to it, so a fetch writes straight into them, and a
 * conversion pass then derives the text, number or timestamp and the status that the getters
 * return. Rows come forward only, so going back to the first one executes the command again on a
 * new statement. A command shares ownership of its connection and frees its statement before
 * letting go of it. Open must succeed before either move.
 */
#include "sqldb/Command.h"

#include "sqldb/DataSource.h"
#include "sqldb/internal/Odbc.h"
#include "win/CodePage.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");
// Take copies one structure onto the other as raw bytes, so their sizes must agree.
static_assert(sizeof(SQL_TIMESTAMP_STRUCT) == sizeof(DBTIMESTAMP));

namespace {

// Room for a numeric's decimal text: sign, 38 digits, point, exponent.
constexpr size_t kDecimalTextSize = 80;

// Zero counts as positive (sign 1). This value stands for NULL, for a cleared column and for text
// that cannot be converted.
DB_NUMERIC ZeroNumeric(const CColumnMap::SColumn& column)
{
    DB_NUMERIC num{};
    num.precision = static_cast<std::uint8_t>(column.nPrecision);
    num.scale = static_cast<std::uint8_t>(column.nScale);
    num.sign = 1;
    return num;
}

// The decimal text a driver gives for a number ("-120.50", "1.5e+3") as the
// DB_NUMERIC of the column's precision and scale, rounded half up to the
// scale. False when the text is not a number or needs more digits than
// the precision allows.
bool ParseNumeric(const char* psz, const CColumnMap::SColumn& column, DB_NUMERIC& num)
{
    // Set before any check, so that each false return below leaves a zero of the column's
    // precision and scale.
    num = ZeroNumeric(column);
    while (*psz == ' ')
        ++psz;
    bool bNegative = false;
    if (*psz == '-' || *psz == '+')
        bNegative = *psz++ == '-';
    // The point is dropped and remembered in the exponent: "-120.50" gives 12050 and -2, while
    // "1.5e+3" gives 15 and -1 + 3 = 2.
    std::string strDigits;
    int nExponent = 0;  // the value is strDigits * 10^nExponent
    bool bAnyDigit = false;
    for (; *psz >= '0' && *psz <= '9'; ++psz)
        strDigits += *psz, bAnyDigit = true;
    if (*psz == '.')
        for (++psz; *psz >= '0' && *psz <= '9'; ++psz)
            strDigits += *psz, --nExponent, bAnyDigit = true;
    if (!bAnyDigit)
        return false;
    if (*psz == 'e' || *psz == 'E')
    {
        ++psz;
        const bool bMinus = *psz == '-';
        if (*psz == '-' || *psz == '+')
            ++psz;
        if (*psz < '0' || *psz > '9')
            return false;
        int nValue = 0;
        // The value stops growing once it has four digits, at most 9999, so a long exponent cannot
        // overflow the int; the remaining digits are still consumed.
        for (; *psz >= '0' && *psz <= '9'; ++psz)
            if (nValue < 1000)
                nValue = nValue * 10 + (*psz - '0');
        nExponent += bMinus ? -nValue : nValue;
    }
    while (*psz == ' ')
        ++psz;
    if (*psz != '\0')
        return false;

    // Scale to an integer count of 10^-scale.
    const int nShift = nExponent + column.nScale;
    // With scale 2, "1.5e+3" has shift 4 and becomes 150000, which is 1500.00. With scale 1,
    // "-120.50" has shift -1, loses its last 0 and becomes 1205.
    bool bRoundUp = false;
    if (nShift >= 0)
    {
        // More than 40 added zeros cannot fit in 38 digits unless the number is zero. Leaving here
        // also bounds the append below.
        if (nShift > 40)
            return strDigits.find_first_not_of('0') == std::string::npos;  // zero with a large exponent
        strDigits.append(static_cast<size_t>(nShift), '0');
    }
    else
    {
        const size_t nCut = static_cast<size_t>(-nShift);
        // Every digit falls below the last kept place. For scale 0, ".5" cuts one digit of one and
        // rounds up to 1, while "5e-2" cuts two places of one digit, so the place that decides is
        // an implied 0 and the result is 0.
        if (nCut >= strDigits.size())
        {
            bRoundUp = nCut == strDigits.size() && strDigits[0] >= '5';
            strDigits.clear();
        }
        else
        {
            bRoundUp = strDigits[strDigits.size() - nCut] >= '5';
            strDigits.resize(strDigits.size() - nCut);
        }
    }
    const size_t nFirst = strDigits.find_first_not_of('0');
    strDigits = nFirst == std::string::npos ? std::string() : strDigits.substr(nFirst);
    // Leading zeros are already gone, so they do not count. 38 digits fit in 128 bits, which keeps
    // the sum below from overflowing.
    if (strDigits.size() > 38)
        return false;
    unsigned __int128 nMagnitude = 0;
    for (char c : strDigits)
        nMagnitude = nMagnitude * 10 + static_cast<unsigned>(c - '0');
    // Rounding comes before the limit check because the carry can add a digit: with precision 3
    // and scale 1, "99.95" becomes 999, then 1000, and is refused.
    if (bRoundUp)
        ++nMagnitude;
    // More digits than the column holds: the value does not fit.
    unsigned __int128 nLimit = 1;
    for (int i = 0; i < column.nPrecision && i < 38; ++i)
        nLimit *= 10;
    if (column.nPrecision > 0 && nMagnitude >= nLimit)
        return false;
    // The lowest byte goes first: 1205 is stored as 181, 4 and then zeros, since 4 * 256 + 181 =
    // 1205.
    for (int i = 0; i < 16; ++i)
        num.val[i] = static_cast<std::uint8_t>(nMagnitude >> (8 * i));
    // A negative number that rounds to zero gets the positive sign, so there is no minus zero.
    num.sign = (bNegative && nMagnitude != 0) ? 0 : 1;
    return true;
}

}  // namespace

// Rebuilds the integer from its highest byte down, then divides by ten once per place of scale:
// 1205 with scale 1 and sign 0 gives -120.5. A precision, scale or sign out of range gives E_FAIL
// and leaves 0 in dValue. A double cannot hold 38 digits, so long values lose their last ones.
HRESULT ConvertNumericToDouble(const DB_NUMERIC& num, double& dValue)
{
    dValue = 0;
    if (num.precision == 0 || num.precision > 38 || num.scale > num.precision || num.sign > 1)
        return E_FAIL;
    long double d = 0;
    for (int i = 15; i >= 0; --i)
        d = d * 256 + num.val[i];
    for (int i = 0; i < num.scale; ++i)
        d /= 10;
    dValue = static_cast<double>(num.sign ? d : -d);
    return S_OK;
}

// ---- CColumnMap ------------------------------------------------------------

struct CColumnMap::SValue
{
    SColumn column;
    // What the driver writes into.
    std::vector<SQLWCHAR> aWide;  // text: nLength characters
    char szDecimal[kDecimalTextSize] = {0};
    SQLINTEGER nI4 = 0;
    SQL_TIMESTAMP_STRUCT ts{};
    // Bytes the driver had for the column, or SQL_NULL_DATA or SQL_NO_TOTAL; Take must look at it
    // before it uses a buffer.
    SQLLEN nIndicator = 0;
    // What the reader sees.
    CText strText;
    DB_NUMERIC num{};
    DBTIMESTAMP stamp{};
    DBSTATUS status = DBSTATUS_S_OK;
    DBLENGTH length = 0;

    explicit SValue(const SColumn& c) : column(c)
    {
        // At least one place, because Take subtracts one from the size for the terminator.
        if (c.wType == DBTYPE_STR)
            aWide.assign(static_cast<size_t>(std::max(c.nLength, 1)), 0);
        num = ZeroNumeric(c);
    }

    void Clear()
    {
        // Filled in place, not reassigned, because the driver holds the address of this buffer
        // while the statement is bound.
        std::fill(aWide.begin(), aWide.end(), 0);
        std::memset(szDecimal, 0, sizeof szDecimal);
        nI4 = 0;
        ts = {};
        nIndicator = 0;
        strText.Empty();
        num = ZeroNumeric(column);
        stamp = {};
        status = DBSTATUS_S_OK;
        length = 0;
    }

    // Turns what the driver wrote for this row into the reader's values.
    void Take()
    {
        // For a NULL the driver sets just the indicator and leaves the buffer as it was, so the
        // values are reset here or the former row's would show through.
        if (nIndicator == SQL_NULL_DATA)
        {
            strText.Empty();
            nI4 = 0;
            num = ZeroNumeric(column);
            stamp = {};
            status = DBSTATUS_S_ISNULL;
            length = 0;
            return;
        }
        status = DBSTATUS_S_OK;
        length = nIndicator >= 0 ? static_cast<DBLENGTH>(nIndicator) : 0;
        switch (column.wType)
        {
        case DBTYPE_STR:
        {
            const size_t nRoom = aWide.size() - 1;
            size_t nChars = 0;
            while (nChars < nRoom && aWide[nChars] != 0)
                ++nChars;
            // The indicator gives the full length even when the text was cut. With nLength 10, a
            // text of 12 characters reports 24 bytes, and 12 is more than the 9 that arrived.
            // SQL_NO_TOTAL is negative and has to be tested before the cast.
            if (nIndicator == SQL_NO_TOTAL || static_cast<size_t>(nIndicator) / sizeof(SQLWCHAR) > nChars)
                status = DBSTATUS_S_TRUNCATED;
            // A cut between the halves of a surrogate pair drops the half.
            if (status == DBSTATUS_S_TRUNCATED && nChars > 0 && aWide[nChars - 1] >= 0xD800 && aWide[nChars - 1] <= 0xDBFF)
                --nChars;
            strText = CCodePage::Utf16ToUtf8(reinterpret_cast<const char16_t*>(aWide.data()), nChars);
            break;
        }
        case DBTYPE_NUMERIC:
            if (!ParseNumeric(szDecimal, column, num))
                status = DBSTATUS_E_CANTCONVERTVALUE;
            break;
        case DBTYPE_DBTIMESTAMP:
            std::memcpy(&stamp, &ts, sizeof stamp);
            break;
        default:
            break;
        }
    }
};

CColumnMap::CColumnMap(std::initializer_list<SColumn> columns)
{
    for (const SColumn& c : columns)
    {
        if (c.nOrdinal < 1)
            throw std::logic_error("a column map binds ordinals from 1");
        // Places between bound ordinals are filled with -1: binding 1 and 4 gives five entries,
        // with 0, 2 and 3 unbound.
        if (static_cast<size_t>(c.nOrdinal) >= m_aByOrdinal.size())
            m_aByOrdinal.resize(static_cast<size_t>(c.nOrdinal) + 1, -1);
        m_aByOrdinal[static_cast<size_t>(c.nOrdinal)] = static_cast<int>(m_aValues.size());
        // Each value has its own allocation, so its address holds when the vector grows; the
        // statement is bound to those addresses.
        m_aValues.push_back(std::make_unique<SValue>(c));
    }
}

CColumnMap::~CColumnMap() = default;

// Shared lookup of the getters. A wType of 0 skips the type check, which is how status and length
// can be asked for on a column of any type.
const CColumnMap::SValue& CColumnMap::Value(int nOrdinal, DBTYPE wType) const
{
    if (nOrdinal < 1 || static_cast<size_t>(nOrdinal) >= m_aByOrdinal.size() ||
        m_aByOrdinal[static_cast<size_t>(nOrdinal)] < 0)
        throw std::logic_error("column " + std::to_string(nOrdinal) + " is not in the column map");
    const SValue& v = *m_aValues[static_cast<size_t>(m_aByOrdinal[static_cast<size_t>(nOrdinal)])];
    if (wType != 0 && v.column.wType != wType)
        throw std::logic_error("column " + std::to_string(nOrdinal) + " is bound with another type");
    return v;
}

const CText& CColumnMap::GetText(int nOrdinal) const { return Value(nOrdinal, DBTYPE_STR).strText; }
std::int32_t CColumnMap::GetI4(int nOrdinal) const { return Value(nOrdinal, DBTYPE_I4).nI4; }
const DB_NUMERIC& CColumnMap::GetNumeric(int nOrdinal) const { return Value(nOrdinal, DBTYPE_NUMERIC).num; }
const DBTIMESTAMP& CColumnMap::GetTimestamp(int nOrdinal) const { return Value(nOrdinal, DBTYPE_DBTIMESTAMP).stamp; }
DBSTATUS CColumnMap::GetStatus(int nOrdinal) const { return Value(nOrdinal, 0).status; }
DBLENGTH CColumnMap::GetLength(int nOrdinal) const { return Value(nOrdinal, 0).length; }

void CColumnMap::Clear()
{
    for (auto& p : m_aValues)
        p->Clear();
}

// ---- CCommand --------------------------------------------------------------

CCommand::CCommand(CColumnMap& map) : m_map(map) {}

CCommand::~CCommand() { Release(); }

// The statement is freed before the connection is let go, since this may be the last reference and
// ODBC wants statements gone before their connection handle. Calling it with nothing held does no
// harm.
void CCommand::Release()
{
    if (m_hStmt)
        sqldb::Odbc().FreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(m_hStmt));
    m_hStmt = nullptr;
    m_bOpen = false;
    m_strPrepared.clear();
    m_pConnection.reset();
}

HRESULT CCommand::Open(const CSession& session, const char* pszCommand)
{
    // A statement is prepared anew for every run: some drivers (SQLite's)
    // do not run a prepared statement a second time from its start.
    Release();
    m_strError.Empty();
    m_nRows = 0;
    if (!session.m_pConnection)
    {
        m_strError = "The session is not open";
        return E_FAIL;
    }
    if (FAILED(Prepare(session.m_pConnection, pszCommand ? pszCommand : "")))
        return E_FAIL;
    // Clears values left from an earlier run, so the getters show empty values until the first row
    // is fetched.
    m_map.Clear();
    const auto hStmt = static_cast<SQLHSTMT>(m_hStmt);
    const SQLRETURN rc = sqldb::Odbc().Execute(hStmt);
    // ODBC 3 drivers answer SQL_NO_DATA for an update or delete that touched no rows, which is not
    // an error.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
    {
        m_strError = sqldb::Diagnostics(SQL_HANDLE_STMT, hStmt);
        sqldb::Odbc().FreeStmt(hStmt, SQL_CLOSE);
        return E_FAIL;
    }
    m_bOpen = true;
    m_bFetched = false;
    return S_OK;
}

HRESULT CCommand::Prepare(const std::shared_ptr<sqldb::SConnection>& pConnection, const std::string& strCommand)
{
    m_pConnection = pConnection;
    SQLHSTMT hStmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(sqldb::Odbc().AllocHandle(SQL_HANDLE_STMT, m_pConnection->hDbc, &hStmt)))
    {
        m_strError = sqldb::Diagnostics(SQL_HANDLE_DBC, m_pConnection->hDbc);
        m_pConnection.reset();
        return E_FAIL;
    }
    // Stored at once, so that Release on the failure paths below finds the handle and frees it.
    m_hStmt = hStmt;
    m_strPrepared = strCommand;
    SQLRETURN rc = sqldb::Odbc().Prepare(hStmt, reinterpret_cast<SQLCHAR*>(m_strPrepared.data()), SQL_NTS);
    // rc carries over from Prepare and from one binding to the next: the first failure ends the
    // loop and is reported after it.
    for (auto& p : m_map.m_aValues)
    {
        if (!SQL_SUCCEEDED(rc))
            break;
        CColumnMap::SValue& v = *p;
        const auto nColumn = static_cast<SQLUSMALLINT>(v.column.nOrdinal);
        switch (v.column.wType)
        {
        case DBTYPE_STR:
            rc = sqldb::Odbc().BindCol(hStmt, nColumn, SQL_C_WCHAR, v.aWide.data(),
                            static_cast<SQLLEN>(v.aWide.size() * sizeof(SQLWCHAR)), &v.nIndicator);
            break;
        case DBTYPE_I4:
            rc = sqldb::Odbc().BindCol(hStmt, nColumn, SQL_C_SLONG, &v.nI4, sizeof v.nI4, &v.nIndicator);
            break;
        case DBTYPE_NUMERIC:
            rc = sqldb::Odbc().BindCol(hStmt, nColumn, SQL_C_CHAR, v.szDecimal, sizeof v.szDecimal, &v.nIndicator);
            break;
        case DBTYPE_DBTIMESTAMP:
            rc = sqldb::Odbc().BindCol(hStmt, nColumn, SQL_C_TYPE_TIMESTAMP, &v.ts, sizeof v.ts, &v.nIndicator);
            break;
        default:
            m_strError = "column " + std::to_string(v.column.nOrdinal) + " has an unknown type";
            Release();
            return E_FAIL;
        }
    }
    if (!SQL_SUCCEEDED(rc))
    {
        // Read before Release, because the messages belong to the handle and go with it.
        m_strError = sqldb::Diagnostics(SQL_HANDLE_STMT, hStmt);
        Release();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CCommand::MoveFirst()
{
    if (!m_bOpen)
    {
        m_strError = "The command is not open";
        return E_FAIL;
    }
    if (m_bFetched)
    {
        // Forward only: the first row again means running the command again.
        const CSession session(m_pConnection);
        // Open begins with Release, which clears m_strPrepared and drops m_pConnection; these two
        // copies keep the text and the connection alive through the call.
        const std::string strCommand = m_strPrepared;
        const HRESULT hr = Open(session, strCommand.c_str());
        if (FAILED(hr))
            return hr;
    }
    return Fetch();
}

HRESULT CCommand::MoveNext()
{
    if (!m_bOpen)
    {
        m_strError = "The command is not open";
        return E_FAIL;
    }
    return Fetch();
}

HRESULT CCommand::Fetch()
{
    // Set before the outcome is known, so MoveFirst runs the command again even after an empty or
    // failed fetch.
    m_bFetched = true;
    auto hStmt = static_cast<SQLHSTMT>(m_hStmt);
    const SQLRETURN rc = sqldb::Odbc().Fetch(hStmt);
    // No conversion happens here, so the map still shows the last row that was read.
    if (rc == SQL_NO_DATA)
        return DB_S_ENDOFROWSET;
    if (!SQL_SUCCEEDED(rc))
    {
        m_strError = sqldb::Diagnostics(SQL_HANDLE_STMT, hStmt);
        if (m_strError.IsEmpty())
            m_strError = "The driver gave no reason";
        return E_FAIL;
    }
    ++m_nRows;
    for (auto& p : m_map.m_aValues)
        p->Take();
    return S_OK;
}

// Closes the cursor but keeps the statement and the connection reference until the next Open or
// the destructor.
void CCommand::Close()
{
    if (m_bOpen && m_hStmt)
        sqldb::Odbc().FreeStmt(static_cast<SQLHSTMT>(m_hStmt), SQL_CLOSE);
    m_bOpen = false;
}
