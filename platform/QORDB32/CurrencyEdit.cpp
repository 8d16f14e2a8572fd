// CCurrencyEdit: amounts with two decimals, read and written with the C
// locale's '.' whatever the process locale, as every number of the system.
#include "QORDB32/CurrencyEdit.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

CText CCurrencyEdit::Format(double fAmount)
{
    char sz[64];
    double fRounded = std::round(fAmount * 100.0) / 100.0;
    // -0.004 rounds to -0.0, which compares equal to 0.0, so the assignment swaps in positive zero
    // and the text is "0.00".
    if (fRounded == 0.0)
        fRounded = 0.0; // no "-0.00"
    std::snprintf(sz, sizeof sz, "%.2f", fRounded);
    return CText(sz);
}

bool CCurrencyEdit::Parse(const char* pszText, double& fAmount)
{
    std::string str;
    // Dropped wherever they stand: "$1,234.50" is read as 1234.50, and a lone "$" counts as empty,
    // hence zero.
    for (const char* p = pszText ? pszText : ""; *p; ++p)
        if (*p != ' ' && *p != ',' && *p != '$')
            str += *p;
    if (str.empty())
    {
        fAmount = 0;
        return true;
    }
    errno = 0;
    char* pEnd = nullptr;
    double f = std::strtod(str.c_str(), &pEnd);
    // The number must use up the whole string, so "12x" fails; strtod accepts "inf" and "nan",
    // which isfinite turns away. On failure fAmount keeps the caller's value.
    if (errno != 0 || *pEnd != '\0' || !std::isfinite(f))
        return false;
    fAmount = f;
    return true;
}

void CCurrencyEdit::OnAttached()
{
    CEdit::OnAttached();
}

BOOL CCurrencyEdit::GetAmount(double& fAmount) const
{
    double f = 0;
    if (!Parse(GetWindowTextString().c_str(), f))
    {
        fAmount = 0;
        return FALSE;
    }
    fAmount = f;
    return TRUE;
}

double CCurrencyEdit::GetAmount() const
{
    double f = 0;
    // The result can be ignored: for unreadable text the overload sets f to 0.
    GetAmount(f);
    return f;
}

void CCurrencyEdit::SetAmount(double fAmount)
{
    SetWindowText(Format(fAmount).str());
}

BOOL CCurrencyEdit::IsValid() const
{
    double f = 0;
    return Parse(GetWindowTextString().c_str(), f) ? TRUE : FALSE;
}
