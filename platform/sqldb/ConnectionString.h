// Building an ODBC connection string from values that come from outside
// (what an operator typed). Each value is one attribute whatever it holds:
// a value made only of letters, digits, characters above 0x7F and
// ". _ - / \ :" is written as it is; any other value (";", "=", "{", "}",
// blanks, quotes, control bytes, the empty text) is written in braces with
// every "}" doubled, the standard quoting every driver manager and SQL
// Server driver reads. Plain values stay bare because some drivers (the
// SQLite one of the tests among them) read braces literally.
#pragma once

#include <string>

class CConnectionString
{
public:
    // strText with ";KEY=value" appended (no leading ";" on an empty text).
    static void Append(std::string& strText, const char* pszKey, const char* pszValue);
    // The value as it goes into a connection string (see the file header).
    [[nodiscard]] static std::string Quote(const char* pszValue);
};
