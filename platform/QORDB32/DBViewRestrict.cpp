// Key prefixes and key ranges (CDBViewRestrict). The bounds are only stored
// here (and the navigation's made form of them dropped); the navigation in
// DBView.cpp applies them, so setting one never moves the current record.
#include "QORDB32/DBView.h"

#include "QORDB32/internal/ViewState.h"

namespace
{

// Null, "" and the view's key of an empty text leave a bound open.
bool IsOpenBound(CDBViewRestrict& view, const char* pszBound)
{
    if (!pszBound || !*pszBound)
        return true;
    return view.Key("") == CText(pszBound);
}

} // namespace

void CDBViewRestrict::SetKeyPrefix(int nPart, const char* pszPrefix)
{
    State().InvalidateBounds();
    auto& a = State().aPrefix;
    if (nPart < 0 || nPart >= static_cast<int>(a.size()))
        return;
    if (pszPrefix)
        a[static_cast<size_t>(nPart)] = std::string(pszPrefix);
    else
        a[static_cast<size_t>(nPart)].reset();
}

void CDBViewRestrict::ClearKeyPrefixes()
{
    State().InvalidateBounds();
    for (auto& p : State().aPrefix)
        p.reset();
}

int CDBViewRestrict::GetNumKeyPrefix() const
{
    int n = 0;
    for (const auto& p : State().aPrefix)
        if (p)
            ++n;
    return n;
}

void CDBViewRestrict::SetRestrictTo(const char* pszFrom, const char* pszTo)
{
    qordb::SViewState& s = State();
    s.InvalidateBounds();
    const std::string strFrom = pszFrom ? pszFrom : "";
    if (!pszTo)
    {
        if (IsOpenBound(*this, pszFrom))
        {
            s.strLower.reset();
            s.strUpper.reset();
        }
        else
        {
            s.strLower = strFrom;
            s.strUpper = strFrom;
        }
        return;
    }
    SetRestrictLower(pszFrom);
    SetRestrictUpper(pszTo);
}

void CDBViewRestrict::SetRestrictLower(const char* pszLower)
{
    State().InvalidateBounds();
    if (!IsOpenBound(*this, pszLower))
        State().strLower = std::string(pszLower);
    else
        State().strLower.reset();
}

void CDBViewRestrict::SetRestrictUpper(const char* pszUpper)
{
    State().InvalidateBounds();
    if (!IsOpenBound(*this, pszUpper))
        State().strUpper = std::string(pszUpper);
    else
        State().strUpper.reset();
}

CText CDBViewRestrict::GetRestrictLower() const { return CText(State().strLower.value_or(std::string())); }

CText CDBViewRestrict::GetRestrictUpper() const { return CText(State().strUpper.value_or(std::string())); }
