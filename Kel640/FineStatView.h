// CFineStatView: the fines ledger as the fine statistics report sees it
// ("FINESTAT"): with its filter on, only the entries whose borrower's roll
// class, fine date, borrower barcode and borrower name lie within the
// bounds set here. The dialog sets the bounds and switches the filter on
// before each report and off after it; with the filter off the view shows
// the whole ledger.
//
// Comparisons: roll class and name compare prefixes (a value passes when
// its first n characters, n the bound's length, are at least the from-bound,
// and likewise at most the to-bound); the barcode compares whole texts with
// the bounds exactly as typed; dates include both ends. An empty bound does
// not restrict, but a set bound refuses an entry whose value is empty.
// Used on one thread at a time (the dialog's, then the report's).
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LFineled.h"

class CFineStatView : public CLFineled
{
public:
    CFineStatView();

    // Stores bOn; a filter switched on with every bound empty is stored off.
    virtual void SetFilter(int bOn);
    // The bounds are kept without blanks at either end.
    virtual void SetRollClassRange(const char* pszFrom, const char* pszTo);
    virtual void SetDateRange(CDate from, CDate to);
    // The bounds are kept as typed.
    virtual void SetBarcodeRange(const char* pszFrom, const char* pszTo);
    // The bounds are kept without blanks at either end.
    virtual void SetNameRange(const char* pszFrom, const char* pszTo);

    // Nonzero when the current entry belongs in the report.
    int PassFilter() override;
    // A new view of the ledger with the filter off and no bounds.
    CDBViewOuter* NewView() override;

    int GetFilter() const { return m_bFilter; }

private:
    bool AllBoundsEmpty() const;

    int m_bFilter = 0;
    CDate m_dateFrom;
    CDate m_dateTo;
    CText m_strBarcodeFrom;
    CText m_strBarcodeTo;
    CText m_strNameFrom;
    CText m_strNameTo;
    CText m_strRollFrom;
    CText m_strRollTo;
};
