// CReservationFilterView: reservations keyed by borrower that can also pass
// only those of one availability, those ending on or after a date, and those
// of one item barcode. The desk keeps one as its available-reservations view
// (the borrower checks ask it whether reservations wait for collection).
// Used by one thread at a time, as every view.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LReserve.h"

class CReservationFilterView : public CRsvBorrower
{
public:
    CReservationFilterView();

    // 0: every record passes whatever the filters say.
    virtual void SetFiltering(int bFiltering) { m_bFiltering = bFiltering; }
    virtual void ClearEndDateFilter() { m_bEndDateFilter = 0; }
    // Reservations whose ENDDATE is earlier than date are skipped.
    virtual void SetEndDateFilter(const CDate& date);
    virtual void ClearAvailFilter() { m_bAvailFilter = 0; }
    // Only reservations whose AVAIL is bWanted pass.
    virtual void SetAvailFilter(int bWanted);
    virtual void ClearBarcodeFilter() { m_bBarcodeFilter = 0; }
    // Only reservations of this item barcode pass (never a blank one).
    virtual void SetBarcodeFilter(const char* pszBarcode);

    // A new view with the same availability, end-date and barcode filters.
    CDBViewOuter* NewView() override;

protected:
    int PassFilter() override;

private:
    int m_bFiltering = 1;
    int m_bAvailFilter = 0;
    int m_bAvailWanted = 0;
    int m_bBarcodeFilter = 0;
    CText m_sBarcode;
    int m_bEndDateFilter = 0;
    CDate m_dEndDate;
};
