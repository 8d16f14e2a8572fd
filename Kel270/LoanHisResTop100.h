// CLoanHisResTop100: the loan history (CLoanHisRes, by title and copy) as
// the top 100 report counts it ("LOANHISRES"): with its filter on, only the
// records of returned loans (ACTUAL set) that meet the report's
// restrictions (Top100Criteria.h; the loan date is SENT). The dialog sets
// the criteria and switches the filter on before a run, off after it.
// One thread at a time (the dialog's).
#pragma once

#include "Top100Criteria.h"

#include "VUMAX32/LLoanhis.h"

class CLoanHisResTop100 : public CLoanHisRes
{
public:
    CLoanHisResTop100();
    ~CLoanHisResTop100() override;

    virtual void SetFilter(int bOn);
    virtual void SetDateRange(const CDate& from, const CDate& to);
    virtual void SetSchYearRange(const CEdit& from, const CEdit& to);
    virtual void SetGMD(const char* pszCode);
    // "Male and Female" or no choice: no restriction; "Male" "M"; else "F".
    virtual void SetSex(const CComboBox& sex);
    // The selected items' numbers, at most the first 5.
    virtual void SetLimitCategories(const CListBox& list);
    // The BORRCAT (LOANTYPE) of the records the selected items' numbers
    // name, at most the first 50.
    virtual void SetBorrowerCategories(const CListBox& list);
    virtual void SetResourceCategories(const CListBox& list);
    virtual CText MakeYearKey(const char* pszValue, int nLength);

    // Nonzero when the record counts; none while the report is aborted.
    int PassFilter() override;
    // A new history view of the same table settings, without criteria.
    CDBViewOuter* NewView() override;

    int GetFilter() const { return m_criteria.bFilter; }

private:
    STop100Criteria m_criteria;
};
