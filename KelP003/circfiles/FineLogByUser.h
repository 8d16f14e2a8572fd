// CFineLogByUser: the daily reconciliation's view of the fines log in user
// order. It lets through the payments only (a receipt number and an amount
// above 0) and, while its range is on, those of the days from the first to
// the last, both included, within the daily time window when one is set
// (times compared as "HH:MM:SS" texts). "Receipt->" names read the
// entry's receipt; an entry whose receipt is gone reads empty (0).
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LFinelog.h"

#include <memory>

class CReceiptNo;

class CFineLogByUser : public CFineLogUser
{
public:
    CFineLogByUser();
    ~CFineLogByUser() override;

    // The days and the daily window; empty times: any time of day.
    void SetRange(const CDate& dateFrom, const char* pszTimeFrom, const CDate& dateTo, const char* pszTimeTo);
    void SetRangeOn(bool bOn) { m_bOn = bOn; }
    bool IsRangeOn() const { return m_bOn; }

    int PassFilter() override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    double GetDouble(const char* pszName) override;
    CDBViewOuter* NewView() override;

private:
    // The receipt view on this entry's receipt; null when there is none.
    CReceiptNo* FindReceipt();

    CDate m_dateFrom;
    CDate m_dateTo;
    CText m_strTimeFrom;
    CText m_strTimeTo;
    bool m_bOn = false;
    std::unique_ptr<CReceiptNo> m_pReceipts;  // opened on first need
};
