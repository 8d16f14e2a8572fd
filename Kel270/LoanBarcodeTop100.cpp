// The current loans seen through the top 100 restrictions.
#include "LoanBarcodeTop100.h"

#include "QORDB32/Tables.h"

CLoanBarcodeTop100::CLoanBarcodeTop100() = default;
CLoanBarcodeTop100::~CLoanBarcodeTop100() = default;

void CLoanBarcodeTop100::SetFilter(int bOn) { m_criteria.bFilter = bOn; }
void CLoanBarcodeTop100::SetDateRange(const CDate& from, const CDate& to) { m_criteria.SetDateRange(from, to); }
void CLoanBarcodeTop100::SetSchYearRange(const CEdit& from, const CEdit& to) { m_criteria.SetSchYearRange(from, to); }
void CLoanBarcodeTop100::SetGMD(const char* pszCode) { m_criteria.strGMD = pszCode ? pszCode : ""; }
void CLoanBarcodeTop100::SetSex(const CComboBox& sex) { m_criteria.SetSex(sex); }
void CLoanBarcodeTop100::SetLimitCategories(const CListBox& list) { m_criteria.SetLimitCategories(list); }
void CLoanBarcodeTop100::SetBorrowerCategories(const CListBox& list) { m_criteria.SetBorrowerCategories(list); }
void CLoanBarcodeTop100::SetResourceCategories(const CListBox& list) { m_criteria.SetResourceCategories(list); }

CText CLoanBarcodeTop100::MakeYearKey(const char* pszValue, int nLength)
{
    return STop100Criteria::MakeYearKey(pszValue, nLength);
}

int CLoanBarcodeTop100::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_criteria.bFilter)
        return 1;
    return m_criteria.Passes(*this, "LENT") ? 1 : 0;
}

CDBViewOuter* CLoanBarcodeTop100::NewView()
{
    return CopyViewSettings(*this, new CLoanBarcodeTop100);
}
