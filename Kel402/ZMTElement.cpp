// The tokenizer and the parsing helpers every layout element shares.
#include "ZMTElement.h"

#include "KelRept/LayoutText.h"
#include "ZMTFile.h"
#include "ZMTFormatError.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

void CZMTElement::Parse(CZMTFile&, CText&) {}

bool CZMTElement::GetToken(CZMTFile& file, CText& strToken, bool bUpper)
{
    std::string& str = strToken.str();
    str.clear();
    int c = file.ReadByte();
    while (c >= 0 && IsBlank(c))
        c = file.ReadByte();
    if (c < 0)
        return false;
    file.MarkToken();
    str += static_cast<char>(c);
    if (c == '"')
    {
        // The closing quote ends the token; what follows it starts the next.
        while ((c = file.ReadByte()) >= 0)
        {
            str += static_cast<char>(c);
            if (c == '"')
                break;
        }
    }
    else
    {
        // The white space that ends a word is consumed with it.
        while ((c = file.ReadByte()) >= 0 && !IsBlank(c))
            str += static_cast<char>(c);
    }
    // Delimiters are ASCII, so a token never splits a character: the text
    // is decoded token by token, as the format list decodes the title.
    if (std::any_of(str.begin(), str.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
        strToken = LayoutText(str);
    if (bUpper)
        strToken.MakeUpper();
    return true;
}

void CZMTElement::NextToken(CZMTFile& file, CText& strToken, bool bUpper)
{
    if (!GetToken(file, strToken, bUpper))
        ThrowFormatError(kTextUnexpectedEnd);
}

void CZMTElement::ThrowFormatError(unsigned nFaultID, const char* pszToken)
{
    CText strFault(nFaultID, true);
    if (pszToken)
    {
        strFault += "\r\n";
        strFault += pszToken;
    }
    throw new CZMTFormatError(strFault);
}

int CZMTElement::ReadNumber(const CText& strText)
{
    if (!strText.IsNumeric())
        ThrowFormatError(kTextNumberExpected);
    const double d = std::trunc(strText.Val());
    if (d >= 2147483647.0)
        return 2147483647;
    if (d <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(d);
}

int CZMTElement::ReadPositive(const CText& strText)
{
    const int n = ReadNumber(strText);
    if (n < 1)
        ThrowFormatError(kTextNumberPositive);
    return n;
}

int CZMTElement::ReadIndent(const CText& strToken)
{
    if (strToken.GetLength() == 6)  // "INDENT" alone
        return 4;
    return ReadPositive(strToken.Mid(7));
}

bool CZMTElement::StartsWith(const CText& strText, const char* pszPrefix)
{
    return std::strncmp(strText.c_str(), pszPrefix, std::strlen(pszPrefix)) == 0;
}
