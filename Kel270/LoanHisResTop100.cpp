// The loan history seen through the top 100 restrictions.
#include "LoanHisResTop100.h"

#include "QORDB32/Tables.h"

CLoanHisResTop100::CLoanHisResTop100() = default;
CLoanHisResTop100::~CLoanHisResTop100() = default;

void CLoanHisResTop100::SetFilter(int bOn) { m_criteria.bFilter = bOn; }
void CLoanHisResTop100::SetDateRange(const CDate& from, const CDate& to) { m_criteria.SetDateRange(from, to); }
void CLoanHisResTop100::SetSchYearRange(const CEdit& from, const CEdit& to) { m_criteria.SetSchYearRange(from, to); }
void CLoanHisResTop100::SetGMD(const char* pszCode) { m_criteria.strGMD = pszCode ? pszCode : ""; }
void CLoanHisResTop100::SetSex(const CComboBox& sex) { m_criteria.SetSex(sex); }
void CLoanHisResTop100::SetLimitCategories(const CListBox& list) { m_criteria.SetLimitCategories(list); }
void CLoanHisResTop100::SetBorrowerCategories(const CListBox& list) { m_criteria.SetBorrowerCategories(list); }
void CLoanHisResTop100::SetResourceCategories(const CListBox& list) { m_criteria.SetResourceCategories(list); }

CText CLoanHisResTop100::MakeYearKey(const char* pszValue, int nLength)
{
    return STop100Criteria::MakeYearKey(pszValue, nLength);
}

int CLoanHisResTop100::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_criteria.bFilter)
        return 1;
    // Only returned loans count; a renewal record has no ACTUAL.
    if (GetDate("ACTUAL").IsEmpty())
        return 0;
    return m_criteria.Passes(*this, "SENT") ? 1 : 0;
}

CDBViewOuter* CLoanHisResTop100::NewView()
{
    return CopyViewSettings(*this, new CLoanHisResTop100);
}
