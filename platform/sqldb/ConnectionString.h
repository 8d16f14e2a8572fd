// Building an ODBC connection string from values that come from outside
// (what an operator typed), and showing a driver's messages about it.
//
// Drivers differ in how they read a value. FreeTDS (and the driver
// manager) read the standard quoting: a value in braces with every "}"
// doubled is one value whatever it holds. Others (the SQLite driver among
// them) read braces as part of the value and end it at the first ";", so
// there a value holding ";", "{", "}" or "=" could add an attribute of the
// typist's choosing (a library to load, another database file). A typed
// value therefore goes in braces only for a driver known to read them, and
// is refused for any other driver when it holds one of those characters.
//
// A driver is known by the library the driver manager loads for it, never
// by a piece of its name: the DRIVER value is looked up in odbcinst.ini as
// the manager looks it up (the section's Driver64 and Driver entries; a
// name with no section is a library path itself), and only a library file
// named exactly libtdsodbc.so or libtdsodbc.so.0 is FreeTDS.
//
// Append always quotes; it is for text that is known to reach a driver that
// reads braces, and is kept for that. Quote: a value made only of letters,
// digits, characters above 0x7F and ". _ - / \ :" is written as it is; any
// other value (";", "=", "{", "}", blanks, quotes, control bytes, the empty
// text) is written in braces with every "}" doubled.
#pragma once

#include <functional>
#include <string>

class CConnectionString
{
public:
    // strText with ";KEY=value" appended (no leading ";" on an empty text),
    // the value quoted (Quote).
    static void Append(std::string& strText, const char* pszKey, const char* pszValue);
    // The value as it goes into a connection string (see the file header).
    [[nodiscard]] static std::string Quote(const char* pszValue);

    // An entry of odbcinst.ini: the value of key pszKey in section
    // strSection, empty when there is none.
    using FDriverSetting = std::function<std::string(const std::string& strSection, const char* pszKey)>;

    // True when every DRIVER attribute of strAttributes names a driver whose
    // library is FreeTDS's (see the file header); false for a text without
    // one (a DSN). Reads odbcinst.ini through the driver manager's installer
    // library; with fnSetting, through that instead (tests).
    [[nodiscard]] static bool ReadsBraces(const std::string& strAttributes);
    [[nodiscard]] static bool ReadsBraces(const std::string& strAttributes, const FDriverSetting& fnSetting);
    // True when pszValue holds a character that a driver which does not read
    // braces would take as the end of the value or a new attribute.
    [[nodiscard]] static bool HoldsSeparator(const char* pszValue);
    // Appends a typed value as one attribute: quoted where bBraces, bare
    // otherwise. False, with nothing appended, when the value cannot be
    // given without braces (HoldsSeparator) and bBraces is false.
    [[nodiscard]] static bool AppendTyped(std::string& strText, const char* pszKey, const char* pszValue,
                                          bool bBraces);

    // A driver's message fit to show and log: empty (withheld) when it
    // repeats the connection string strConnect or the driver attributes
    // strAttributes it began with; otherwise the message with the password
    // blanked where it repeats the connection string's password attribute
    // ("PWD=" and strPasswordValue, the value as the string holds it) and
    // nowhere else, so that a short password never marks ordinary words.
    [[nodiscard]] static std::string Censor(const std::string& strMessage, const std::string& strConnect,
                                            const std::string& strAttributes, const std::string& strPasswordValue);
};
