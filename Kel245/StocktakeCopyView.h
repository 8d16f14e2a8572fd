// CStocktakeCopyView: the copies in call-number order as the stocktake
// purge walks them. With its purge filter on (SetFilterActive(1)) it lets
// through the copies of this school that went missing before the purge
// date (every missing copy when that date is today) and, when asked, the
// copies marked for disposal. It answers "MISSING_PLUS_1" and, once
// ComputeGroup has run, "LOCATION_RANGE" and the three counts of a group
// (the location and the first letter of the classification). A view made
// to compute groups (SetComputeGroups) runs ComputeGroup on every record
// its GoTop and Skip land on, so that it steps a group at a time.
//
// The purge filter's switch is this view's own; the engine's switch over
// filters (CDBViewFilter::SetFilterActive(bool)), on by default, stays
// reachable and untouched.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LBaritem.h"

class CStocktakeCopyView : public CCopyCall
{
public:
    CStocktakeCopyView();

    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    int PassFilter() override;
    CDBViewOuter* NewView() override;
    int GoTop() override;
    int Skip(long nCount = 1) override;

    virtual void SetPurgeDate(const CDate& date) { m_dtPurgeBefore = date; }
    virtual void SetPurgeDisposed(int bPurge) { m_bPurgeDisposed = bPurge; }
    using CDBViewFilter::SetFilterActive;
    virtual void SetFilterActive(int bActive) { m_bFilterActive = bActive; }
    // Counts the group that starts at the current record and leaves the
    // view on its last record.
    virtual void ComputeGroup();

    [[nodiscard]] int IsPurgeFilterActive() const { return m_bFilterActive; }
    void SetComputeGroups(bool bOn) { m_bComputeGroups = bOn; }

private:
    int m_bFilterActive = 0;
    CText m_sLocationRange;
    int m_nOnHand = 0;
    int m_nMissing = 0;
    int m_nDisposed = 0;
    CDate m_dtPurgeBefore;
    int m_bPurgeDisposed = 0;
    bool m_bComputeGroups = false;
};
