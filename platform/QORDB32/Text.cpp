// CText's operations. Pure byte work over std::string with C-locale rules;
// the translation table is the only shared state and has its own lock.
#include "QORDB32/Text.h"

#include "QORDB32/Language.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// The four characters that count as blank for number reading, trimming and SoftEquals. NUL is not
// among them; MakeDBTrim tests for it itself.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Bytes outside a to z, those from 0x80 up included, pass through unchanged whatever locale the
// process has set.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The translation table of MakeXLat, guarded by its mutex.
struct XLatTable
{
    std::mutex mutex;
    std::string strFrom;
    std::string strTo;
};

// The table is built on the first call, which the language makes safe between threads, so it does
// not depend on the order in which static objects start up.
XLatTable& GetXLatTable()
{
    static XLatTable table;
    return table;
}

// Reads a decimal integer the way AsInt/AsLong promise: blanks, sign,
// digits; saturates at the limits of long long.
long long ReadInteger(const std::string& str)
{
    size_t i = 0;
    while (i < str.size() && IsBlank(str[i]))
        ++i;
    bool bNegative = false;
    // One sign at most is taken: "--5" stops at the second minus and reads as 0.
    if (i < str.size() && (str[i] == '+' || str[i] == '-'))
        bNegative = str[i++] == '-';
    long long nValue = 0;
    for (; i < str.size() && IsAsciiDigit(str[i]); ++i)
    {
        int nDigit = str[i] - '0';
        // Tested before the multiplication, because signed overflow is undefined.
        // 922337203685477580 followed by 7 still fits and gives exactly LLONG_MAX; followed by 8
        // it saturates, which for a negative number is LLONG_MIN, its true value.
        if (nValue > (LLONG_MAX - nDigit) / 10)
            return bNegative ? LLONG_MIN : LLONG_MAX;
        nValue = nValue * 10 + nDigit;
    }
    return bNegative ? -nValue : nValue;
}

// Right-aligns by putting blanks in front. A text already as wide as nWidth or wider is not cut,
// and a width of 0 or less adds nothing.
CText Widen(std::string str, int nWidth)
{
    if (nWidth > 0 && static_cast<int>(str.size()) < nWidth)
        str.insert(0, static_cast<size_t>(nWidth) - str.size(), ' ');
    return CText(std::move(str));
}

} // namespace

// Copies up to the first NUL or nLength bytes, whichever comes first, so a full fixed-width buffer
// needs no terminator.
CText::CText(const char* psz, int nLength)
{
    if (psz && nLength > 0)
        m_str.assign(psz, strnlen(psz, static_cast<size_t>(nLength)));
}

// The answer tells whether the table holds nID, not whether a translation exists: an untranslated
// text is taken as it stands and still answers true. With no table or an unknown number the text
// becomes empty.
bool CText::LoadString(unsigned nID, const CStringTable* pTable)
{
    const char* pszText = pTable ? pTable->Find(nID) : nullptr;
    // The texts a string table gives are shown: in the current language.
    if (!pszText || !CLanguage::Translate(pszText, m_str))
        m_str = pszText ? pszText : "";
    return pszText != nullptr;
}

char CText::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetLength() ? m_str[static_cast<size_t>(nIndex)] : '\0';
}

// An index outside the text is ignored; the text does not grow.
void CText::SetAt(int nIndex, char c)
{
    if (nIndex >= 0 && nIndex < GetLength())
        m_str[static_cast<size_t>(nIndex)] = c;
}

// nStart may equal the length: an empty pszSub is then found at the end, while other texts give
// -1.
int CText::Find(const char* pszSub, int nStart) const
{
    if (!pszSub || nStart < 0 || nStart > GetLength())
        return -1;
    size_t nPos = m_str.find(pszSub, static_cast<size_t>(nStart));
    return nPos == std::string::npos ? -1 : static_cast<int>(nPos);
}

int CText::Find(char c, int nStart) const
{
    if (nStart < 0 || nStart > GetLength())
        return -1;
    size_t nPos = m_str.find(c, static_cast<size_t>(nStart));
    return nPos == std::string::npos ? -1 : static_cast<int>(nPos);
}

int CText::ReverseFind(char c) const
{
    size_t nPos = m_str.rfind(c);
    return nPos == std::string::npos ? -1 : static_cast<int>(nPos);
}

// Compares byte values, with null taken as the empty text, and narrows strcmp's result to exactly
// -1, 0 or 1.
int CText::Compare(const char* psz) const
{
    int n = std::strcmp(m_str.c_str(), psz ? psz : "");
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

// Both sides are folded to upper case, which also settles the order against punctuation: "_" sorts
// after the letters, so "a_" comes after "ab".
int CText::CompareNoCase(const char* psz) const
{
    return Upper().Compare(CText(psz).Upper());
}

// Equal when the texts differ only in ASCII case and in blanks: " the  Cat " equals "THE CAT", but
// "theCat" does not, since a run of blanks still counts as one.
bool CText::SoftEquals(const char* psz) const
{
    auto normalise = [](const std::string& str) {
        std::string strOut;
        bool bPendingBlank = false;
        for (char c : str)
        {
            if (IsBlank(c))
            {
                // A blank is only remembered here and written when another character follows,
                // which drops trailing blanks; leading ones are dropped because strOut is still
                // empty.
                bPendingBlank = !strOut.empty();
                continue;
            }
            if (bPendingBlank)
                strOut += ' ';
            bPendingBlank = false;
            strOut += AsciiUpper(c);
        }
        return strOut;
    };
    return normalise(m_str) == normalise(psz ? psz : "");
}

int CText::AsInt() const
{
    long long n = ReadInteger(m_str);
    // Out-of-range numbers stop at the limits instead of wrapping. Text after the digits is
    // ignored, so "12abc" is 12, and a text with no leading number is 0.
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

long CText::AsLong() const
{
    long long n = ReadInteger(m_str);
    return static_cast<long>(std::clamp<long long>(n, LONG_MIN, LONG_MAX));
}

double CText::AsDouble() const
{
    // strtod alone would also read hex, "inf" and "nan"; only plain decimal
    // numbers are numbers here.
    size_t i = 0;
    while (i < m_str.size() && IsBlank(m_str[i]))
        ++i;
    size_t nStart = i;
    if (i < m_str.size() && (m_str[i] == '+' || m_str[i] == '-'))
        ++i;
    // Set by a digit on either side of the point, so ".5" and "5." are numbers while "-" and "."
    // give 0.
    bool bDigits = false;
    while (i < m_str.size() && IsAsciiDigit(m_str[i]))
        ++i, bDigits = true;
    if (i < m_str.size() && m_str[i] == '.')
    {
        ++i;
        while (i < m_str.size() && IsAsciiDigit(m_str[i]))
            ++i, bDigits = true;
    }
    if (!bDigits)
        return 0.0;
    // Only the scanned part goes to strtod, which keeps an exponent out: "1e5" reads as 1.
    std::string strNumber = m_str.substr(nStart, i - nStart);
    double d = std::strtod(strNumber.c_str(), nullptr);
    // A run of digits too large for a double becomes 0, unlike the integer readers, which
    // saturate.
    return std::isfinite(d) ? d : 0.0;
}

// The whole text must be a number, apart from blanks at the ends. "12a" fails here although
// AsDouble reads 12 from it.
bool CText::IsNumeric() const
{
    CText strTrimmed = AllTrim();
    const std::string& s = strTrimmed.m_str;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool bDigits = false;
    bool bPoint = false;
    for (; i < s.size(); ++i)
    {
        if (IsAsciiDigit(s[i]))
            bDigits = true;
        else if (s[i] == '.' && !bPoint)
            bPoint = true;
        else
            return false;
    }
    return bDigits;
}

bool CText::IsDigit() const
{
    return !m_str.empty() && std::all_of(m_str.begin(), m_str.end(), IsAsciiDigit);
}

// Blanks are refused, so a padded field has to be trimmed before it is tested.
bool CText::IsValidBarcodeString() const
{
    return !m_str.empty() && std::all_of(m_str.begin(), m_str.end(), [](char c) {
        return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' || c == '/';
    });
}

CText& CText::FromInt(int nValue, int nWidth)
{
    return *this = Widen(std::to_string(nValue), nWidth);
}

CText& CText::FromLong(long nValue, int nWidth)
{
    return *this = Widen(std::to_string(nValue), nWidth);
}

CText& CText::FromDouble(double dValue, int nDecimals, int nWidth)
{
    if (!std::isfinite(dValue))
        dValue = 0.0;
    // The largest double has 309 digits before the point; with a sign, the point and the 20
    // decimals allowed below that is 331 characters, so the buffer holds every finite value.
    char szBuffer[400];
    if (nDecimals >= 0)
    {
        std::snprintf(szBuffer, sizeof szBuffer, "%.*f", std::min(nDecimals, 20), dValue);
    }
    else
    {
        // As many decimals as the value needs: print with ten and drop the
        // trailing zeros, so 2.5 is "2.5" and 3.0 is "3".
        std::snprintf(szBuffer, sizeof szBuffer, "%.10f", dValue);
        std::string s(szBuffer);
        size_t nPoint = s.find('.');
        if (nPoint != std::string::npos)
        {
            // The search stops at the point, so zeros before it are kept: 100 gives "100". When
            // the point itself is the last character left, it is erased too.
            size_t nEnd = s.find_last_not_of('0');
            s.erase(nEnd == nPoint ? nPoint : nEnd + 1);
        }
        std::snprintf(szBuffer, sizeof szBuffer, "%s", s.c_str());
    }
    std::string s(szBuffer);
    // A small negative value can round to minus zero: -0.004 with two decimals prints as "-0.00"
    // and becomes "0.00".
    if (s == "-0" || (s.rfind("-0.", 0) == 0 && s.find_first_not_of("-0.") == std::string::npos))
        s.erase(0, 1);
    return *this = Widen(std::move(s), nWidth);
}

CText CText::Trim() const
{
    CText r(*this);
    return r.MakeTrim();
}

CText CText::AllTrim() const
{
    CText r(*this);
    return r.MakeAllTrim();
}

CText& CText::MakeTrim()
{
    size_t n = m_str.size();
    while (n > 0 && IsBlank(m_str[n - 1]))
        --n;
    m_str.erase(n);
    return *this;
}

CText& CText::MakeAllTrim()
{
    MakeTrim();
    size_t n = 0;
    while (n < m_str.size() && IsBlank(m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

// Strips only the blanks and NULs that pad a field. Tabs and line ends at the end of the text
// stay, where MakeTrim would remove them.
CText& CText::MakeDBTrim()
{
    size_t n = m_str.size();
    while (n > 0 && (m_str[n - 1] == ' ' || m_str[n - 1] == '\0'))
        --n;
    m_str.erase(n);
    return *this;
}

CText CText::Left(int nCount) const
{
    if (nCount <= 0)
        return CText();
    return CText(m_str.substr(0, static_cast<size_t>(nCount)));
}

CText CText::Mid(int nFirst) const
{
    return Mid(nFirst, INT_MAX);
}

CText CText::Mid(int nFirst, int nCount) const
{
    // Mid(-2, 5) of "ABCDEF" has its count cut to 3 and gives "ABC". INT_MAX means "to the end"
    // and is not shortened, so Mid(-2) gives the whole text.
    if (nFirst < 0)
    {
        // A start before the text shortens the count as though the text
        // began there, as a window sliding off the left edge would.
        if (nCount != INT_MAX)
            nCount += nFirst;
        nFirst = 0;
    }
    if (nCount <= 0 || nFirst >= GetLength())
        return CText();
    return CText(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CText CText::Right(int nCount) const
{
    if (nCount <= 0)
        return CText();
    // Also keeps the unsigned subtraction below from wrapping when more is asked for than the text
    // has.
    if (nCount >= GetLength())
        return *this;
    return CText(m_str.substr(m_str.size() - static_cast<size_t>(nCount)));
}

CText CText::Pad(int nLength, char c) const
{
    CText r(*this);
    return r.MakePad(nLength, c);
}

CText CText::LPad(int nLength, char c) const
{
    CText r(*this);
    return r.MakeLPad(nLength, c);
}

// Lengthens only: a text longer than nLength is kept whole. The length counts bytes.
CText& CText::MakePad(int nLength, char c)
{
    if (nLength > GetLength())
        m_str.append(static_cast<size_t>(nLength) - m_str.size(), c);
    return *this;
}

CText& CText::MakeLPad(int nLength, char c)
{
    if (nLength > GetLength())
        m_str.insert(0, static_cast<size_t>(nLength) - m_str.size(), c);
    return *this;
}

CText CText::Upper() const
{
    CText r(*this);
    return r.MakeUpper();
}

CText CText::Lower() const
{
    CText r(*this);
    return r.MakeLower();
}

CText& CText::MakeUpper()
{
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), AsciiUpper);
    return *this;
}

CText& CText::MakeLower()
{
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), AsciiLower);
    return *this;
}

// Takes the first line off the front and returns it without its line end; the three arguments are
// not used. "A\n\nB" gives "A", then an empty line, then "B", so an empty result does not mean the
// text is used up: test what remains.
CText CText::BreakIt(int, int, int)
{
    size_t nBreak = m_str.find_first_of("\r\n");
    if (nBreak == std::string::npos)
    {
        CText strLine(std::move(m_str));
        // A moved-from string has no guaranteed content, so it is emptied explicitly.
        m_str.clear();
        return strLine;
    }
    CText strLine(m_str.substr(0, nBreak));
    // "\r\n" counts as one line end; a lone "\r" or "\n" also ends a line.
    size_t nSkip = (m_str[nBreak] == '\r' && nBreak + 1 < m_str.size() && m_str[nBreak + 1] == '\n') ? 2 : 1;
    m_str.erase(0, nBreak + nSkip);
    return strLine;
}

CText& CText::MakeStrTran(const char* pszFrom, const char* pszTo)
{
    // An empty pszFrom would match at every position without moving on, and the loop would not
    // end.
    if (!pszFrom || !*pszFrom)
        return *this;
    const std::string strFrom(pszFrom);
    const std::string strTo(pszTo ? pszTo : "");
    std::string strOut;
    size_t nPos = 0;
    // The search resumes behind each match in the old text, so replacements are not searched
    // again: "a" to "aa" ends normally, and "aa" to "b" turns "aaa" into "ba".
    for (size_t nHit; (nHit = m_str.find(strFrom, nPos)) != std::string::npos; nPos = nHit + strFrom.size())
        strOut.append(m_str, nPos, nHit - nPos).append(strTo);
    strOut.append(m_str, nPos, std::string::npos);
    m_str = std::move(strOut);
    return *this;
}

CText& CText::MakeXLat(int)
{
    XLatTable& table = GetXLatTable();
    // Held through the whole loop, so that one text is not translated half by an old table and
    // half by a new one.
    std::lock_guard<std::mutex> lock(table.mutex);
    if (table.strFrom.empty())
        return *this;
    for (char& c : m_str)
    {
        // Each character is translated once, by its first place in strFrom, so a table from "ab"
        // to "ba" swaps the two letters.
        size_t n = table.strFrom.find(c);
        if (n != std::string::npos)
            c = table.strTo[n];
    }
    return *this;
}

void CText::SetXLatTable(const char* pszFrom, const char* pszTo)
{
    XLatTable& table = GetXLatTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    std::string strFrom(pszFrom ? pszFrom : "");
    std::string strTo(pszTo ? pszTo : "");
    // MakeXLat uses a position in strFrom as an index into strTo, so the lengths must match. An
    // unequal pair empties both, which switches translation off.
    if (strFrom.size() != strTo.size())
        strFrom.clear(), strTo.clear();
    table.strFrom = std::move(strFrom);
    table.strTo = std::move(strTo);
}

// Adds nStep to the number at the end of the text and keeps what stands before it. "A099" stepped
// by 1 becomes "A100"; "A999" becomes "A1000", growing rather than losing a digit. With no digits
// at the end the number starts from 0, so "ABC" becomes "ABC1".
CText& CText::Inc(int nLength, int nStep)
{
    if (nLength <= 0)
        nLength = GetLength();
    size_t nDigitsStart = m_str.size();
    while (nDigitsStart > 0 && IsAsciiDigit(m_str[nDigitsStart - 1]))
        --nDigitsStart;
    // Only the last 18 digits count, so the sum fits a long long.
    size_t nFrom = std::max(nDigitsStart, m_str.size() > 18 ? m_str.size() - 18 : 0);
    long long nValue = nFrom < m_str.size() ? std::atoll(m_str.c_str() + nFrom) : 0;
    // A negative step stops at 0, because a minus sign would end up inside the text.
    nValue = std::max(0LL, nValue + nStep);
    std::string strPrefix = m_str.substr(0, nFrom);
    std::string strNumber = std::to_string(nValue);
    // Zeros fill up to nLength, counted over prefix and number together; a prefix that already
    // fills it leaves no room and gets no zeros.
    size_t nRoom = static_cast<size_t>(nLength) > strPrefix.size() ? static_cast<size_t>(nLength) - strPrefix.size() : 0;
    if (strNumber.size() < nRoom)
        strNumber.insert(0, nRoom - strNumber.size(), '0');
    m_str = strPrefix + strNumber;
    return *this;
}

CText& CText::Format(const char* pszFormat, ...)
{
    if (!pszFormat)
    {
        m_str.clear();
        return *this;
    }
    va_list args;
    va_start(args, pszFormat);
    va_list argsCopy;
    // The measuring call uses up args, so the writing call needs its own copy.
    va_copy(argsCopy, args);
    int nNeeded = std::vsnprintf(nullptr, 0, pszFormat, args);
    va_end(args);
    if (nNeeded < 0)
    {
        va_end(argsCopy);
        m_str.clear();
        return *this;
    }
    // One byte more than the text for the NUL that vsnprintf writes; the resize below removes it
    // again.
    std::string strOut(static_cast<size_t>(nNeeded) + 1, '\0');
    std::vsnprintf(strOut.data(), strOut.size(), pszFormat, argsCopy);
    va_end(argsCopy);
    strOut.resize(static_cast<size_t>(nNeeded));
    // Replaced only after formatting is done, so an argument may point into this text's own
    // characters.
    m_str = std::move(strOut);
    return *this;
}
