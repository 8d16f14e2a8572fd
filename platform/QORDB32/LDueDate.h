// Loan rules: the loan period per borrower category and resource loan category.
// Data file "LDuedate", key BORRCAT+LOANTYPE; fields, indexes and links are declared in LDueDate.cpp.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/DBView.h"

class CLDueDate : public CDBViewOuter
{
public:
    CLDueDate();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // LOANTYPE_DESC: the resource loan category and its description.
    // PERIODDAYS_FROM_TODAY: the days from today to the end of the rule's
    // period (AddPeriod of PERIODDAYS in UNIT), as number or text.
    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    double GetDouble(const char* pszName) override;

    // from plus nLength units: "W" weeks of 7 days, "M" months, "Y" years,
    // anything else days. The empty date stays empty.
    static CDate AddPeriod(const CDate& from, long nLength, const char* pszUnit);

private:
    long PeriodDaysFromToday();
};
