// Borrowers in a range of routes; see RouteRangeBorrBarcode.h.
#include "RouteRangeBorrBarcode.h"

namespace
{
// Each setter stores a new value and hands back the one before it, so a caller can restore it
// later; a null bound is stored as empty text.
CText Replaced(CText& strMember, const char* pszNew)
{
    CText strOld = strMember;
    strMember = pszNew ? pszNew : "";
    return strOld;
}
} // namespace

CText CRouteRangeBorrBarcode::SetFrom(const char* pszFrom) { return Replaced(m_strFrom, pszFrom); }
CText CRouteRangeBorrBarcode::SetTo(const char* pszTo) { return Replaced(m_strTo, pszTo); }

bool CRouteRangeBorrBarcode::SetFilterOn(bool bOn)
{
    const bool bOld = m_bFilterOn;
    m_bFilterOn = bOn;
    return bOld;
}

int CRouteRangeBorrBarcode::PassFilter()
{
    if (!m_bFilterOn)
        return 1;
    if (m_strFrom.IsEmpty() || m_strTo.IsEmpty())
        return 0;
    const CText strRoute = GetString("ROUTE");
    // Both ends count: from "A" to "C" keeps "C", but "C1" sorts after it and fails.
    return m_strFrom <= strRoute && strRoute <= m_strTo ? 1 : 0;
}
