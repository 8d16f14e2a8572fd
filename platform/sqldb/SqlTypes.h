// The value types of the SQL access layer (DataSource.h, Command.h), with
// the numbers and layouts the foreign-system readers are written with: a
// column map binds each column as one of four value types and keeps a
// status word and a length word beside each value.
//
//   DBTYPE_STR          text; fetched from the driver as UTF-16 and held as
//                       the program's UTF-8 (CText)
//   DBTYPE_I4           32-bit signed integer
//   DBTYPE_NUMERIC      DB_NUMERIC: precision, scale, sign (1 positive,
//                       0 negative) and a 16-byte little-endian magnitude;
//                       the value is magnitude / 10^scale
//   DBTYPE_DBTIMESTAMP  DBTIMESTAMP: year, month, day, hour, minute, second
//                       and billionths of a second
//
// Results of opening and moving (HRESULT): S_OK, DB_S_ENDOFROWSET (the
// driver's "no more rows", the only normal end of a query) or E_FAIL.
#pragma once

#include <cstdint>

using DBTYPE = std::uint16_t;
constexpr DBTYPE DBTYPE_I4 = 3;
constexpr DBTYPE DBTYPE_STR = 129;
constexpr DBTYPE DBTYPE_NUMERIC = 131;
constexpr DBTYPE DBTYPE_DBTIMESTAMP = 135;

// The status word of a value after a row has been read.
using DBSTATUS = std::uint32_t;
constexpr DBSTATUS DBSTATUS_S_OK = 0;
constexpr DBSTATUS DBSTATUS_E_CANTCONVERTVALUE = 2;  // the driver's value has no form in the column's type
constexpr DBSTATUS DBSTATUS_S_ISNULL = 3;            // NULL: empty text, 0, or an all-zero timestamp
constexpr DBSTATUS DBSTATUS_S_TRUNCATED = 4;         // a text longer than its column was cut

// The length word: bytes of the value as the driver gave it (for a text,
// of its UTF-16 form before any cut).
using DBLENGTH = std::uint64_t;

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT DB_S_ENDOFROWSET = 0x00040EC6;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
[[nodiscard]] constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
[[nodiscard]] constexpr bool FAILED(HRESULT hr) { return hr < 0; }

struct DB_NUMERIC
{
    std::uint8_t precision;  // decimal digits, 1 to 38
    std::uint8_t scale;      // digits after the point
    std::uint8_t sign;       // 1 positive, 0 negative
    std::uint8_t val[16];    // magnitude, least significant byte first
};
static_assert(sizeof(DB_NUMERIC) == 19);

struct DBTIMESTAMP
{
    std::int16_t year;
    std::uint16_t month;
    std::uint16_t day;
    std::uint16_t hour;
    std::uint16_t minute;
    std::uint16_t second;
    std::uint32_t fraction;  // billionths of a second
};

// The conversion service's NUMERIC to R8: the value of a DB_NUMERIC as a
// double. E_FAIL (dValue 0) when the structure holds no valid number (a
// precision of 0 or above 38, a scale above the precision, a sign other
// than 0 or 1).
[[nodiscard]] HRESULT ConvertNumericToDouble(const DB_NUMERIC& num, double& dValue);
