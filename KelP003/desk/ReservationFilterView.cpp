/*
 * Narrows a borrower's reservations record by record: each setter stores a value and switches its
 * filter on, PassFilter accepts a record that meets every filter switched on, and NewView hands
 * the same filters to another view.
 */
#include "desk/ReservationFilterView.h"

CReservationFilterView::CReservationFilterView() = default;

void CReservationFilterView::SetEndDateFilter(const CDate& date)
{
    m_bEndDateFilter = 1;
    m_dEndDate = date;
}

void CReservationFilterView::SetAvailFilter(int bWanted)
{
    m_bAvailFilter = 1;
    m_bAvailWanted = bWanted;
}

void CReservationFilterView::SetBarcodeFilter(const char* pszBarcode)
{
    m_bBarcodeFilter = 1;
    m_sBarcode = pszBarcode;
}

CDBViewOuter* CReservationFilterView::NewView()
{
    auto* pView = new CReservationFilterView;
    if (m_bAvailFilter)
        pView->SetAvailFilter(m_bAvailWanted);
    if (m_bEndDateFilter)
        pView->SetEndDateFilter(m_dEndDate);
    if (m_bBarcodeFilter)
        pView->SetBarcodeFilter(m_sBarcode.c_str());
    return pView;
}

int CReservationFilterView::PassFilter()
{
    if (!m_bFiltering)
        return 1;
    // Both sides are reduced to 0 or 1, so a wanted value of 5 still matches a true AVAIL.
    if (m_bAvailFilter && (GetBool("AVAIL") ? 1 : 0) != (m_bAvailWanted ? 1 : 0))
        return 0;
    if (m_bEndDateFilter && GetDate("ENDDATE") < m_dEndDate)
        return 0;
    if (m_bBarcodeFilter)
    {
        // The record's barcode is trimmed but the wanted one is not, so callers pass it without
        // padding.
        const CText strBarcode = GetString("BARCODE").AllTrim();
        return !strBarcode.IsEmpty() && strBarcode == m_sBarcode ? 1 : 0;
    }
    return 1;
}
