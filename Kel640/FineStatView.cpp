// The fines ledger seen through the fine statistics restrictions.
#include "FineStatView.h"

#include "QORDB32/Tables.h"

namespace
{

CText Trimmed(const char* psz)
{
    CText str(psz);
    str.MakeAllTrim();
    return str;
}

// A prefix range: the value's first characters, as many as each bound has,
// against that bound. Empty bounds do not restrict.
bool InPrefixRange(const CText& strValue, const CText& strFrom, const CText& strTo)
{
    // A value shorter than the bound is compared whole: "M" does not reach a lower bound of "MA".
    if (!strFrom.IsEmpty() && !(strValue.Left(strFrom.GetLength()) >= strFrom))
        return false;
    // Cutting the value makes the upper bound take in all that begins with it: "MCLEAN" passes
    // "MC" because only "MC" is compared. A plain comparison would refuse it.
    if (!strTo.IsEmpty() && !(strValue.Left(strTo.GetLength()) <= strTo))
        return false;
    return true;
}

} // namespace

CFineStatView::CFineStatView() = default;

void CFineStatView::SetFilter(int bOn)
{
    // Decided once, from the bounds as they are now, so the setters must be called first; bounds
    // set later do not switch the filter on.
    m_bFilter = bOn && !AllBoundsEmpty() ? bOn : 0;
}

void CFineStatView::SetRollClassRange(const char* pszFrom, const char* pszTo)
{
    m_strRollFrom = Trimmed(pszFrom);
    m_strRollTo = Trimmed(pszTo);
}

void CFineStatView::SetDateRange(CDate from, CDate to)
{
    m_dateFrom = from;
    m_dateTo = to;
}

void CFineStatView::SetBarcodeRange(const char* pszFrom, const char* pszTo)
{
    // Kept as typed, without trimming, unlike the roll class and name bounds.
    m_strBarcodeFrom = pszFrom ? pszFrom : "";
    m_strBarcodeTo = pszTo ? pszTo : "";
}

void CFineStatView::SetNameRange(const char* pszFrom, const char* pszTo)
{
    m_strNameFrom = Trimmed(pszFrom);
    m_strNameTo = Trimmed(pszTo);
}

bool CFineStatView::AllBoundsEmpty() const
{
    return m_dateFrom.IsEmpty() && m_dateTo.IsEmpty() && m_strBarcodeFrom.IsEmpty() && m_strBarcodeTo.IsEmpty() &&
           m_strNameFrom.IsEmpty() && m_strNameTo.IsEmpty() && m_strRollFrom.IsEmpty() && m_strRollTo.IsEmpty();
}

// Each restriction with at least one bound must pass, and an entry whose value is empty fails it.
// Restrictions without bounds are skipped, which also saves following the links to the borrower
// and the roll class.
int CFineStatView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilter)
        return 1;
    if (!m_strRollFrom.IsEmpty() || !m_strRollTo.IsEmpty())
    {
        CText strDesc = GetString("BorrBarcode->LRoll->DESC", 1);
        // Only the value is put in upper case, so the bounds have to arrive in upper case to
        // match.
        strDesc.MakeUpper();
        if (strDesc.IsEmpty() || !InPrefixRange(strDesc, m_strRollFrom, m_strRollTo))
            return 0;
    }
    if (!m_dateFrom.IsEmpty() || !m_dateTo.IsEmpty())
    {
        const CDate date = GetDate("DATE");
        // Both end days belong to the range.
        if (date.IsEmpty() || (!m_dateFrom.IsEmpty() && date < m_dateFrom) || (!m_dateTo.IsEmpty() && date > m_dateTo))
            return 0;
    }
    if (!m_strBarcodeFrom.IsEmpty() || !m_strBarcodeTo.IsEmpty())
    {
        const CText strBarcode = GetString("BORRCODE", 1);
        // Barcodes are compared whole, not by prefix: an upper bound of "B1" refuses "B10".
        if (strBarcode.IsEmpty() || (!m_strBarcodeFrom.IsEmpty() && !(strBarcode >= m_strBarcodeFrom)) ||
            (!m_strBarcodeTo.IsEmpty() && !(strBarcode <= m_strBarcodeTo)))
            return 0;
    }
    if (!m_strNameFrom.IsEmpty() || !m_strNameTo.IsEmpty())
    {
        CText strName = GetString("BorrBarcode->BORROWER_NAME", 1);
        strName.MakeUpper();
        if (strName.IsEmpty() || !InPrefixRange(strName, m_strNameFrom, m_strNameTo))
            return 0;
    }
    return 1;
}

CDBViewOuter* CFineStatView::NewView()
{
    // The new view must be of this class too; one of the base class would not apply PassFilter's
    // restrictions.
    return CopyViewSettings(*this, new CFineStatView);
}
