#include "QORDB32/internal/FieldText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    char sz[128];
    std::snprintf(sz, sizeof sz, "%*.*f", nWidth, nDecimals, d);
    std::string s(sz);
    if (static_cast<int>(s.size()) > nWidth && nWidth > 0)
        s.assign(static_cast<size_t>(nWidth), '*');
    return s;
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

}  // namespace qordb::dbview
