// The date filters of the loan activity worksheet: keyed views of the loan
// table and the loan history that let through only the records of a date
// range (PassFilter, so GoTop and Skip skip the others).
//
// CLoanActivityFilter ("LOANFILTER"): current loans by LENT. Switched on
// with at least one date set; a loan without LENT never passes then.
// CLoanHisActivityFilter ("LOANHISFILTER"): returned loans (ACTUAL set) by
// SENT. CLoanHisRenewalFilter ("LOANHISFILTERRENEWAL"): renewals (ACTUAL
// empty) by RENEWDATE. The history filters switch on only with both dates
// set; switched off they still let through only their kind of record.
// Both ends of a range are included. While the view is aborting nothing
// passes. A copy (NewView) keeps the class; a history filter's copy also
// keeps the switch and the dates, a loan filter's starts switched off.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

class CLoanActivityFilter : public CLoanBarcode
{
public:
    CLoanActivityFilter();

    int PassFilter() override;
    CDBViewOuter* NewView() override;

    virtual void SetFilter(int bOn);
    virtual void SetDateRange(const CDate& from, const CDate& to);

    int GetFilter() const { return m_bFilter; }

private:
    int m_bFilter = 0;
    CDate m_dFrom;
    CDate m_dTo;
};

class CLoanHisActivityFilter : public CLoanHisRes
{
public:
    CLoanHisActivityFilter();

    int PassFilter() override;
    CDBViewOuter* NewView() override;

    // Whether the history record another view stands on would pass, as
    // PassFilter judges the record of this one (aborting aside): a walk of
    // the history that asks each filter sees every record once.
    bool Admits(CDBViewOuter& record);

    virtual void SetFilter(int bOn);
    // bSet 0: both dates empty.
    virtual void SetDateRange(int bSet, const CDate& from, const CDate& to);

    int GetFilter() const { return m_bFilter; }

protected:
    // The rule of the class: which records pass, by the return date, and
    // the date the range is tested on.
    virtual bool IsOwnKind(const CDate& dActual) const { return !dActual.IsEmpty(); }
    virtual const char* RangeField() const { return "SENT"; }
    // A new view of the same class with this one's switch and dates.
    CDBViewOuter* CopyInto(CLoanHisActivityFilter* pNew) const;

private:
    int m_bFilter = 0;
    CDate m_dFrom;
    CDate m_dTo;
};

class CLoanHisRenewalFilter : public CLoanHisActivityFilter
{
public:
    CDBViewOuter* NewView() override;

protected:
    bool IsOwnKind(const CDate& dActual) const override { return dActual.IsEmpty(); }
    const char* RangeField() const override { return "RENEWDATE"; }
};
