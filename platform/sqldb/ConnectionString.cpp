/*
 * Writes values into ODBC connection strings and keeps those values out of the messages shown
 * later. Whether a typed value may be quoted depends on the driver: the DRIVER attributes are
 * parsed out of the string, each is resolved to its library files, and the file names decide. That
 * answer is passed to the typed append, which then quotes the value, writes it bare or refuses it.
 * Nothing is kept between calls.
 */
#include "sqldb/ConnectionString.h"

#include "sqldb/internal/Odbc.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

// Takes an unsigned char so that bytes of UTF-8 sequences compare as 0x80 and above instead of as
// negative numbers.
bool IsPlain(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80 ||
           std::strchr("._-/\\:", c) != nullptr;
}

// Works byte by byte and keeps the length, which Censor needs: it searches the lowered text and
// cuts the original at the same offsets.
std::string Lower(std::string str)
{
    std::transform(str.begin(), str.end(), str.begin(), [](unsigned char c) { return std::tolower(c); });
    return str;
}

// The values of every attribute named strKey (any case), their braces
// taken off, in the order they come.
std::vector<std::string> AttributeValues(const std::string& strText, const std::string& strKey)
{
    std::vector<std::string> vecValues;
    size_t i = 0;
    while (i < strText.size())
    {
        const size_t nEquals = strText.find('=', i);
        if (nEquals == std::string::npos)
            break;
        const std::string strName = strText.substr(i, nEquals - i);
        std::string strValue;
        i = nEquals + 1;
        if (i < strText.size() && strText[i] == '{')
        {
            for (++i; i < strText.size(); ++i)
            {
                // A doubled brace is one literal brace and a single one ends the value, so
                // "{a}}b;c}" reads as "a}b;c". This undoes what Quote writes.
                if (strText[i] == '}' && i + 1 < strText.size() && strText[i + 1] == '}')
                    strValue += '}', ++i;
                else if (strText[i] == '}')
                    break;
                else
                    strValue += strText[i];
            }
            ++i;
        }
        else
        {
            const size_t nEnd = std::min(strText.find(';', i), strText.size());
            strValue = strText.substr(i, nEnd - i);
            i = nEnd;
        }
        if (Lower(strName) == Lower(strKey))
            vecValues.push_back(strValue);
        while (i < strText.size() && strText[i] == ';')
            ++i;
    }
    return vecValues;
}

// True when the library path's file name is FreeTDS's ODBC driver.
bool IsFreeTdsLibrary(const std::string& strLibrary)
{
    const size_t nSlash = strLibrary.rfind('/');
    const std::string strName = nSlash == std::string::npos ? strLibrary : strLibrary.substr(nSlash + 1);
    // The whole file name is compared, so "/usr/lib/libtdsodbc.so" matches and "libtdsodbc.so.0.1"
    // does not.
    return strName == "libtdsodbc.so" || strName == "libtdsodbc.so.0";
}

}  // namespace

std::string CConnectionString::Quote(const char* pszValue)
{
    const std::string strValue = pszValue ? pszValue : "";
    // The empty text starts as not plain and is therefore written as "{}".
    bool bPlain = !strValue.empty();
    for (unsigned char c : strValue)
        bPlain = bPlain && IsPlain(c);
    if (bPlain)
        return strValue;
    std::string strOut = "{";
    for (char c : strValue)
    {
        strOut += c;
        if (c == '}')
            strOut += '}';
    }
    strOut += '}';
    return strOut;
}

void CConnectionString::Append(std::string& strText, const char* pszKey, const char* pszValue)
{
    if (!strText.empty() && strText.back() != ';')
        strText += ';';
    strText += pszKey;
    strText += '=';
    strText += Quote(pszValue);
}

bool CConnectionString::ReadsBraces(const std::string& strAttributes)
{
    return ReadsBraces(strAttributes, &sqldb::DriverSetting);
}

bool CConnectionString::ReadsBraces(const std::string& strAttributes, const FDriverSetting& fnSetting)
{
    const std::vector<std::string> vecDrivers = AttributeValues(strAttributes, "DRIVER");
    if (vecDrivers.empty())
        return false;
    // One driver that does not match is enough for false, since a string may carry several DRIVER
    // attributes and nothing here settles which one the manager takes.
    for (const std::string& strDriver : vecDrivers)
    {
        // The manager may take either entry (Driver64 on some builds): each
        // that is set must be FreeTDS's. A name with neither is the library.
        std::vector<std::string> vecLibraries;
        for (const char* pszKey : {"Driver64", "Driver"})
            if (std::string strLibrary = fnSetting(strDriver, pszKey); !strLibrary.empty())
                vecLibraries.push_back(std::move(strLibrary));
        if (vecLibraries.empty())
            vecLibraries.push_back(strDriver);
        for (const std::string& strLibrary : vecLibraries)
            if (!IsFreeTdsLibrary(strLibrary))
                return false;
    }
    return true;
}

bool CConnectionString::HoldsSeparator(const char* pszValue)
{
    return pszValue && std::strpbrk(pszValue, ";{}=") != nullptr;
}

bool CConnectionString::AppendTyped(std::string& strText, const char* pszKey, const char* pszValue, bool bBraces)
{
    if (bBraces)
    {
        Append(strText, pszKey, pszValue);
        return true;
    }
    // Checked before strText is touched, so a refusal leaves it as it was: "a;b" is refused here,
    // but written as "{a;b}" where braces are read.
    if (HoldsSeparator(pszValue))
        return false;
    if (!strText.empty() && strText.back() != ';')
        strText += ';';
    strText += pszKey;
    strText += '=';
    strText += pszValue ? pszValue : "";
    return true;
}

std::string CConnectionString::Censor(const std::string& strMessage, const std::string& strConnect,
                                      const std::string& strAttributes, const std::string& strPasswordValue)
{
    // Both sides are lowered because a driver may repeat the string in another case.
    const std::string strLower = Lower(strMessage);
    if ((!strConnect.empty() && strLower.find(Lower(strConnect)) != std::string::npos) ||
        (!strAttributes.empty() && strLower.find(Lower(strAttributes)) != std::string::npos))
        return std::string();
    if (strPasswordValue.empty())
        return strMessage;
    // The attribute as the string holds it, its key in any case.
    std::string strOut;
    const std::string strNeedle = "pwd=" + Lower(strPasswordValue);
    size_t nFrom = 0;
    for (size_t n = strLower.find(strNeedle); n != std::string::npos; n = strLower.find(strNeedle, nFrom))
    {
        // Keeps the text up to and including the four characters of the key. In "Login PWD=abc
        // failed" the match is at 6, so "Login PWD=" is copied, "***" follows, and the copy goes
        // on from 13.
        strOut += strMessage.substr(nFrom, n + 4 - nFrom);
        strOut += "***";
        nFrom = n + strNeedle.size();
    }
    strOut += strMessage.substr(nFrom);
    return strOut;
}
