/*
 * Lets through the copies of status "D", narrowed on request by a range of disposal dates and one
 * of barcodes. The two setters keep the bounds and a flag for each test, and PassFilter checks one
 * row against them. Turning a test off clears its flag alone, so old bounds stay behind unread.
 */
#include "DisposedCopyAccession.h"

#include "QORDB32/Tables.h"

CDisposedCopyAccession::CDisposedCopyAccession() = default;

void CDisposedCopyAccession::SetDateRange(CDate from, CDate to)
{
    m_bDateTest = from.IsEmpty() ? 0 : 1;
    if (m_bDateTest)
    {
        m_dateFrom = from;
        m_dateTo = to;
    }
}

void CDisposedCopyAccession::SetBarcodeRange(const char* pszFrom, const char* pszTo)
{
    m_bBarcodeTest = pszFrom && *pszFrom ? 1 : 0;
    if (m_bBarcodeTest)
    {
        m_strBarcodeFrom = pszFrom;
        m_strBarcodeTo = pszTo ? pszTo : "";
    }
}

int CDisposedCopyAccession::PassFilter()
{
    // Once aborting, no row passes, so a walk finds nothing more.
    if (IsAborting())
        return 0;
    if (GetString("STATUS", 1) != "D")
        return 0;
    if (m_bDateTest)
    {
        const CDate disposed = GetDate("DISPMISS");
        // Both bounds are inclusive.
        if (!(disposed >= m_dateFrom) || (!m_dateTo.IsEmpty() && !(disposed <= m_dateTo)))
            return 0;
    }
    if (m_bBarcodeTest)
    {
        const CText strBarcode = GetString("BARCODE", 1);
        if (!(strBarcode >= m_strBarcodeFrom) || (!m_strBarcodeTo.IsEmpty() && !(strBarcode <= m_strBarcodeTo)))
            return 0;
    }
    return 1;
}

CDBViewOuter* CDisposedCopyAccession::NewView()
{
    // The settings of the view (order, range) go across; the tests do not.
    return CopyViewSettings(*this, new CDisposedCopyAccession);
}
