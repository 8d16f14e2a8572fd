// CTop100View: what the top 100 report's two loan views (CLoanBarcodeTop100,
// CLoanHisResTop100) share over their own loan table: the restrictions the
// dialog sets before a run (Top100Criteria.h) and the filter switch. Each
// view decides in its PassFilter which record counts, by its own loan date.
// One thread at a time (the dialog's).
#pragma once

#include "Top100Criteria.h"

template <class TTable>
class CTop100View : public TTable
{
public:
    virtual void SetFilter(int bOn) { m_criteria.bFilter = bOn; }
    virtual void SetDateRange(const CDate& from, const CDate& to) { m_criteria.SetDateRange(from, to); }
    virtual void SetSchYearRange(const CEdit& from, const CEdit& to) { m_criteria.SetSchYearRange(from, to); }
    virtual void SetGMD(const char* pszCode) { m_criteria.strGMD = pszCode ? pszCode : ""; }
    // "Male and Female" or no choice: no restriction; "Male" "M"; else "F".
    virtual void SetSex(const CComboBox& sex) { m_criteria.SetSex(sex); }
    // The selected items' numbers, at most the first 5.
    virtual void SetLimitCategories(const CListBox& list) { m_criteria.SetLimitCategories(list); }
    // The BORRCAT (LOANTYPE) of the records the selected items' numbers
    // name, at most the first 50.
    virtual void SetBorrowerCategories(const CListBox& list) { m_criteria.SetBorrowerCategories(list); }
    virtual void SetResourceCategories(const CListBox& list) { m_criteria.SetResourceCategories(list); }
    virtual CText MakeYearKey(const char* pszValue, int nLength)
    {
        return STop100Criteria::MakeYearKey(pszValue, nLength);
    }

    int GetFilter() const { return m_criteria.bFilter; }

protected:
    STop100Criteria m_criteria;
};
