#include "QORDB32/internal/FieldText.h"

#include "QORDB32/Date.h"
#include "QORDB32/internal/TableFile.h"
#include "QORDB32/internal/TextWidth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <system_error>

namespace qordb::dbview {

std::string AllTrim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\0'))
        --e;
    return s.substr(b, e - b);
}

std::string FormatNumber(double d, int nWidth, int nDecimals)
{
    // As printf's "%*.*f" writes it (to_chars with a precision is defined
    // so), without its cost: a change log formats every number it records.
    char sz[128];
    std::string s;
    const auto [pEnd, ec] = std::to_chars(sz, sz + sizeof sz, d, std::chars_format::fixed, nDecimals < 0 ? 6 : nDecimals);
    if (ec == std::errc())
    {
        const auto nLength = static_cast<size_t>(pEnd - sz);
        s.reserve(std::max<size_t>(nLength, static_cast<size_t>(std::max(nWidth, 0))));
        if (nWidth > 0 && nLength < static_cast<size_t>(nWidth))
            s.assign(static_cast<size_t>(nWidth) - nLength, ' ');
        s.append(sz, nLength);
    }
    else
    {
        char szLong[512];
        std::snprintf(szLong, sizeof szLong, "%*.*f", nWidth, nDecimals, d);
        s = szLong;
    }
    if (static_cast<int>(s.size()) > nWidth && nWidth > 0)
        s.assign(static_cast<size_t>(nWidth), '*');
    return s;
}

// A number rounded to its field's decimals, as RoundTo rounds it: the
// power of ten of a field's few decimals from a table rather than from
// pow (exact either way up to 10^22), as a replace of a number is often
// made again and again.
double RoundToDecimals(double d, int nDecimals)
{
    static constexpr double s_adPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (nDecimals < 0 || nDecimals >= static_cast<int>(std::size(s_adPowers)))
        return RoundTo(d, nDecimals);
    const double f = s_adPowers[nDecimals];
    return std::round(d * f) / f;
}

// Reads a whole number text ("12", " -3.50 "); false when it is not one.
bool ParseNumber(const char* psz, double& d)
{
    while (*psz == ' ')
        ++psz;
    if (!*psz)
    {
        d = 0;
        return true;
    }
    char* pEnd = nullptr;
    d = std::strtod(psz, &pEnd);
    if (pEnd == psz)
        return false;
    while (*pEnd == ' ')
        ++pEnd;
    return *pEnd == '\0' && std::isfinite(d);
}

const char* AssignFieldText(const SFieldInfo& f, SRecord& rec, size_t i, const std::string& v)
{
    switch (f.cType)
    {
    case 'C':
        rec.aText[i] = FitText(v, static_cast<size_t>(f.nWidth));
        break;
    case 'N':
    {
        double d;
        if (!ParseNumber(v.c_str(), d))
            return "a number";
        rec.aNumber[i] = RoundToDecimals(d, f.nDecimals);
        break;
    }
    case 'D':
    {
        const std::string t = AllTrim(v);
        CDate date;
        if (t.empty())
            rec.aText[i].clear();
        else if (t.size() == 8 && date.Import(t.c_str(), -1) && date.IsValid())
            rec.aText[i] = t;
        else
            return "a date (YYYYMMDD or blank)";
        break;
    }
    case 'L':
    {
        const std::string t = Upper(AllTrim(v));
        if (t == "T" || t == ".T." || t == "Y" || t == "1" || t == "TRUE")
            rec.aNumber[i] = 1;
        else if (t == "F" || t == ".F." || t == "N" || t == "0" || t == "FALSE" || t.empty())
            rec.aNumber[i] = 0;
        else
            return "\"T\" or \"F\"";
        break;
    }
    default:
        rec.aText[i] = v;
    }
    return nullptr;
}

}  // namespace qordb::dbview
