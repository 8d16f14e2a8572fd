// Titles seen through the GMD and year criteria of a circulation report.
#include "ResBRLKActivity.h"

#include "QORDB32/Tables.h"

CResBRLKActivity::CResBRLKActivity() = default;

void CResBRLKActivity::SetFilter(int bOn)
{
    // One year alone does not count as a criterion. This is tested only here, so the criteria must
    // be set before the filter is switched on.
    const bool bCriteria = !m_strGMD.IsEmpty() || (!m_strYearFrom.IsEmpty() && !m_strYearTo.IsEmpty());
    m_bFilter = bOn && bCriteria ? bOn : 0;
}

void CResBRLKActivity::SetGMD(const char* pszCode)
{
    m_strGMD = pszCode ? pszCode : "";
}

void CResBRLKActivity::SetYearRange(const char* pszFrom, const char* pszTo)
{
    m_strYearFrom = pszFrom ? pszFrom : "";
    m_strYearTo = pszTo ? pszTo : "";
}

int CResBRLKActivity::PassFilter()
{
    // Tested before the filter, so an abort stops titles even with the filter off.
    if (IsAborting())
        return 0;
    if (!m_bFilter)
        return 1;
    if (!m_strGMD.IsEmpty() && GetString("GMDCODE", 1) != m_strGMD)
        return 0;
    if (m_strYearFrom.IsEmpty())
        return 1;
    // Compared as text: 2005 lies within 2000 to 2010, while an empty year sorts before 2000 and
    // fails.
    const CText strYear = GetString("PUBYEAR_NUM", 1);
    return strYear >= m_strYearFrom && strYear <= m_strYearTo ? 1 : 0;
}

CDBViewOuter* CResBRLKActivity::NewView()
{
    return CopyViewSettings(*this, new CResBRLKActivity);
}
