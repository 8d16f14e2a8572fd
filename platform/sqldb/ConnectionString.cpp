#include "sqldb/ConnectionString.h"

#include <cstring>

namespace {

bool IsPlain(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80 ||
           std::strchr("._-/\\:", c) != nullptr;
}

}  // namespace

std::string CConnectionString::Quote(const char* pszValue)
{
    const std::string strValue = pszValue ? pszValue : "";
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
