/*
 * Holds pure conversions on load-table values, with no shared state. Issue counts become patterns
 * through a table of exact cases first and whole-number division for the rest; the code functions
 * only cut, pad and join text.
 */
#include "LoadRules.h"

#include <algorithm>

SIssuePattern DeriveIssuePattern(long nIssuesAYear)
{
    const long n = std::min<long>(nIssuesAYear, 365);
    auto Make = [](char cUnit, int nCount, char cKind, std::initializer_list<const char*> days = {}) {
        SIssuePattern pattern;
        pattern.cTimeUnit = cUnit;
        pattern.nCount = nCount;
        pattern.cKind = cKind;
        size_t i = 0;
        // The index is not checked against aDays, so a list may name at most five days.
        for (const char* psz : days)
            pattern.aDays[i++] = psz;
        return pattern;
    };
    // Exact counts come before the ranges below, which would otherwise take them: 24 would become
    // every 52 / 24 = 2 weeks instead of the 1st and 15th.
    switch (n)
    {
    case 1: return Make('Y', 1, 'U');
    case 365: return Make('D', 1, 'U');
    case 12: return Make('M', 1, 'U');
    case 24: return Make('M', 2, 'I', {"1", "15"});
    case 36: return Make('M', 3, 'I', {"10", "20", "30"});
    case 48: return Make('M', 4, 'I', {"7", "14", "21", "28"});
    case 60: return Make('M', 5, 'I', {"6", "12", "18", "24", "30"});
    case 52: return Make('W', 1, 'U');
    case 104: return Make('W', 2, 'I', {"0", "4"});
    case 156: return Make('W', 3, 'I', {"0", "2", "5"});
    case 208: return Make('W', 4, 'I', {"0", "2", "4", "6"});
    case 260: return Make('W', 5, 'I', {"1", "2", "3", "4", "5"});
    case 26: return Make('W', 2, 'U');
    case 6: return Make('M', 2, 'U');
    case 4: return Make('M', 3, 'U');
    case 3: return Make('M', 4, 'U');
    case 2: return Make('M', 6, 'U');
    default: break;
    }
    // Division rounds down, so the interval is never too long: 5 issues give 12 / 5 = 2 months.
    if (n >= 5 && n <= 11)
        return Make('M', static_cast<int>(12 / n), 'U');
    if (n >= 13 && n <= 51)
        return Make('W', static_cast<int>(52 / n), 'U');
    // For example, 100 issues give 365 / 100 = 3 days.
    if (n >= 53 && n <= 364)
        return Make('D', static_cast<int>(365 / n), 'U');
    // Reached only when n is below 1; the zero cTimeUnit and cKind then mean no pattern.
    return {};
}

CText NormaliseItemCode(const CText& strItemCode)
{
    if (strItemCode.IsEmpty())
        return {};
    const std::string& str = strItemCode.str();
    const size_t nDash = str.find('-');
    CText strFirst, strSecond;
    if (nDash == std::string::npos)
        strFirst = str;
    else
    {
        // The first dash stays with the first part and counts towards its three characters: "1-2"
        // gives "01-" and "002".
        strFirst = str.substr(0, nDash + 1);
        for (size_t i = nDash + 1; i < str.size(); ++i)
        {
            // Later dashes move to the first part, so the second is padded without them.
            if (str[i] == '-')
                strFirst.str() += '-';
            else
                strSecond.str() += str[i];
        }
    }
    strFirst.MakeLPad(3, '0');
    strSecond.MakeLPad(3, '0');
    return strFirst + strSecond;
}

CText JoinPublisher(const CText& strPubCode, const CText& strLocation)
{
    return strLocation.IsEmpty() ? strPubCode : strPubCode + " " + strLocation;
}

// Undoes JoinPublisher exactly only when the code itself has no blank. strJoined must not be the
// same object as strPubCode, because it is read again after the code is assigned.
void SplitPublisher(const CText& strJoined, CText& strPubCode, CText& strLocation)
{
    const int nBlank = strJoined.Find(' ');
    if (nBlank < 0)
    {
        strPubCode = strJoined;
        strLocation = CText();
        return;
    }
    strPubCode = strJoined.Left(nBlank);
    strLocation = strJoined.Mid(nBlank + 1);
}
