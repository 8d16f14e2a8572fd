// The subscriptions the ordering list is generated from.
#include "SubRenewalView.h"

#include "QORDB32/Tables.h"

int CSubRenewalView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilter)
        return 1;
    bool bPass = true;
    if (!m_bAllSuppliers && GetString("PeriodCode->SUPCODE") != m_strSupplier)
        bPass = false;
    else if (m_bDateRange)
    {
        const CDate start = GetDate("START");
        // Both limits are inclusive, and an empty limit leaves its side open.
        if (start.IsEmpty() || (!m_from.IsEmpty() && start < m_from) || (!m_to.IsEmpty() && start > m_to))
            bPass = false;
    }
    if (!bPass || (m_bMagazines && m_bNewspapers))
        return bPass ? 1 : 0;
    // Read untrimmed so that the type comes from the first two column positions even when the code
    // starts with a blank.
    const CText strType = GetString("PeriodCode->ITEMCODE", 0).Left(2);
    if (CText(strType).Trim().IsEmpty())
        return 0;
    const int nType = strType.AsInt();
    // "12" passes here and "07" below; "00" gives 0, which counts as even and so as a magazine.
    if (m_bMagazines && nType % 2 == 0)
        return 1;
    if (m_bNewspapers && nType > 0 && nType % 2 == 1)
        return 1;
    return 0;
}

CDBViewOuter* CSubRenewalView::NewView()
{
    return CopyViewSettings(*this, new CSubRenewalView);
}
