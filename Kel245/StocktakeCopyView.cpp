// The stocktake purge's copy view; see the header.
#include "StocktakeCopyView.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/Tables.h"

#include <cstring>

CStocktakeCopyView::CStocktakeCopyView() { m_dtPurgeBefore.Import(-1); }

CText CStocktakeCopyView::GetString(const char* pszName, int nTrim)
{
    // The range text comes back as ComputeGroup last built it; nTrim has no effect on it.
    if (pszName && std::strcmp(pszName, "LOCATION_RANGE") == 0)
        return m_sLocationRange;
    // The layouts read every name as text: the counts too.
    for (const char* pszCount : {"ONHAND_COUNT", "MISSING_COUNT", "DISPOSED_COUNT", "MISSING_PLUS_1"})
        if (pszName && std::strcmp(pszName, pszCount) == 0)
            return CText().FromLong(GetLong(pszName));
    return CCopyCall::GetString(pszName, nTrim);
}

long CStocktakeCopyView::GetLong(const char* pszName)
{
    if (pszName)
    {
        if (std::strcmp(pszName, "ONHAND_COUNT") == 0)
            return m_nOnHand;
        if (std::strcmp(pszName, "MISSING_COUNT") == 0)
            return m_nMissing;
        if (std::strcmp(pszName, "DISPOSED_COUNT") == 0)
            return m_nDisposed;
        // Read from the current record at each call, while the three counts above stay those of
        // the last computed group.
        if (std::strcmp(pszName, "MISSING_PLUS_1") == 0)
            return CLBaritem::GetLong("MISSING") + 1;
    }
    return CLBaritem::GetLong(pszName);
}

int CStocktakeCopyView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilterActive)
        return 1;
    if (GetString("SCHOOL", 1) != CQorControl::m_sParams.GetSchoolNum().AllTrim())
        return 0;
    // An empty purge date rejects disposed copies too, not just missing ones.
    if (m_dtPurgeBefore.IsEmpty())
        return 0;
    const CText strStatus = GetString("STATUS", 1);
    const char cStatus = strStatus.IsEmpty() ? '\0' : strStatus.c_str()[0];
    if (cStatus == 'M')
    {
        // Today takes every missing copy, whenever it went missing.
        if (m_dtPurgeBefore == CDate::GetSysDate())
            return 1;
        // The comparison is strict: with 15 April as the purge date, a copy missing since 15 April
        // stays.
        return GetDate("DISPMISS") < m_dtPurgeBefore ? 1 : 0;
    }
    if (cStatus == 'D')
        return m_bPurgeDisposed == 1 ? 1 : 0;
    return 0;
}

CDBViewOuter* CStocktakeCopyView::NewView() { return CopyViewSettings(*this, new CStocktakeCopyView); }

// ComputeGroup leaves the view on the group's last record, so the next Skip(1) lands on the first
// record of the following group.
int CStocktakeCopyView::GoTop()
{
    const int bOn = CCopyCall::GoTop();
    if (bOn && m_bComputeGroups)
        ComputeGroup();
    return bOn;
}

int CStocktakeCopyView::Skip(long nCount)
{
    const int bOn = CCopyCall::Skip(nCount);
    if (bOn && m_bComputeGroups)
        ComputeGroup();
    return bOn;
}

void CStocktakeCopyView::ComputeGroup()
{
    // Classes 599 and 510 at one location share the key letter 5 and fall into one group; 600
    // starts another.
    auto groupKey = [this]() { return GetString("LOCATION", 0) + GetString("DEWCLASS", 0).Left(1); };
    const CText strGroup = groupKey();
    m_sLocationRange = GetString("LOCATION", 1) + " " + GetString("DEWCLASS", 1) + " - ";
    m_nOnHand = m_nMissing = m_nDisposed = 0;
    long nLast = RecNo();
    CText strLastClass;
    // Steps with the base's Skip: this class's own would call ComputeGroup again for each record.
    for (int bOn = 1; bOn && groupKey() == strGroup; bOn = CCopyCall::Skip(1))
    {
        nLast = RecNo();
        strLastClass = GetString("DEWCLASS", 1);
        const CText strStatus = GetString("STATUS", 1);
        const CText strStocktake = GetString("STOCKTAKE", 1);
        const char cStatus = strStatus.IsEmpty() ? '\0' : strStatus.c_str()[0];
        const char cStocktake = strStocktake.IsEmpty() ? '\0' : strStocktake.c_str()[0];
        // Status D is tested first, so a disposed copy that also has a stocktake mark of P or M
        // counts once, as disposed.
        if (cStatus == 'D')
            ++m_nDisposed;
        else if (cStocktake == 'P' || cStocktake == 'M' || cStatus == 'M')
            ++m_nMissing;
        else
            ++m_nOnHand;
    }
    // The loop stops one record past the group or at the end of the view; going back to nLast
    // keeps the next Skip from missing a record.
    GoTo(nLast);
    m_sLocationRange += strLastClass;
}
