// The accession register's copies; see the header.
#include "AccessionRegisterView.h"

#include "QORDB32/Tables.h"

void CAccessionRegisterView::SetDateRange(bool bOn) { m_bDateRange = bOn && m_bDatesUsable; }

bool CAccessionRegisterView::SetDates(const CDate& from, const CDate& to)
{
    m_dateFrom = from;
    m_dateTo = to;
    m_bDatesUsable = !from.IsEmpty();
    return m_bDatesUsable;
}

bool CAccessionRegisterView::SetBarcodeRange(bool bOn)
{
    m_bBarcodeRange = bOn && !m_strBarcodeFrom.IsEmpty() && !m_strBarcodeTo.IsEmpty();
    return m_bBarcodeRange;
}

void CAccessionRegisterView::SetBarcodes(const CText& strFrom, const CText& strTo)
{
    m_strBarcodeFrom = strFrom;
    m_strBarcodeTo = strTo;
}

int CAccessionRegisterView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (m_bDateRange)
    {
        const CDate received = GetDate("RECEIVED");
        if (received.IsEmpty() || received < m_dateFrom || m_dateTo < received)
            return 0;
    }
    if (m_bBarcodeRange)
    {
        const CText strBarcode = GetString("BARCODE", 1);
        if (strBarcode.IsEmpty() || strBarcode < m_strBarcodeFrom || m_strBarcodeTo < strBarcode)
            return 0;
    }
    return 1;
}

CDBViewOuter* CAccessionRegisterView::NewView() { return CopyViewSettings(*this, new CAccessionRegisterView); }
