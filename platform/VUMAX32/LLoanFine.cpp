// The overdue fine of a loan, from the fine rule that applies to its
// borrower and item and that rule's schedule:
//   surcharge + daily rate x days, where the days beyond the schedule's
//   switch day (when it has one) go at the second daily rate;
//   a fine below the schedule's minimum is no fine.
// No rule, or no schedule behind it, means no fine.
#include "VUMAX32/LLoan.h"

#include "KELCPNT/FineRule.h"
#include "QORDB32/Date.h"

double CLLoan::CalculateFine(const CDate& dDate, CDBViewOuter* pBorrower)
{
    if (RecNo() == -1)
        return 0;
    const CDate dDue = GetDate("DUEDATE");
    if (dDue.IsEmpty() || dDate.IsEmpty())
        return 0;
    const long nDays = dDate - dDue;
    if (nDays <= 0)
        return 0;

    // A loan to a family's master is charged by the member's own rule.
    CText strBorrower = pBorrower && pBorrower->RecNo() != -1 ? pBorrower->GetString("BARCODE") : CText();
    if (strBorrower.IsEmpty())
        strBorrower = GetString("MEMBER").IsEmpty() ? GetString("BORRCODE") : GetString("MEMBER");
    CFineRule finder("O", strBorrower.c_str());
    if (pBorrower && pBorrower->RecNo() != -1)
    {
        finder.SetBorrowerCategory(pBorrower->GetString("BORRCAT", 0).c_str());
        finder.SetMembershipType(pBorrower->GetString("MEMTYPE", 0).c_str());
    }
    const CText strRLC = GetString("LOANTYPE", 0);
    if (!strRLC.AllTrim().IsEmpty())
        finder.SetLoanCategory(strRLC.c_str());
    else
        finder.SetItemBarcode(GetString("BARCODE").c_str());
    CDBViewOuter* pRule = finder.FindFineRule();
    if (!pRule || pRule->RecNo() == -1)
        return 0;
    if (pRule->GetString("LFinesch->FINECODE").IsEmpty())
        return 0; // the rule names a schedule that is not on file

    const double dSurcharge = pRule->GetDouble("LFinesch->FINELATE");
    const double dDaily = pRule->GetDouble("LFinesch->FINEDAILY");
    const double dDaily2 = pRule->GetDouble("LFinesch->FINEDAILY2");
    const long nSwitch = pRule->GetLong("LFinesch->SWITCHDAYS");
    const double dMinimum = pRule->GetDouble("LFinesch->FINEMIN");

    double dFine = dSurcharge;
    if (nSwitch > 0 && nDays > nSwitch)
        dFine += dDaily * static_cast<double>(nSwitch) + dDaily2 * static_cast<double>(nDays - nSwitch);
    else
        dFine += dDaily * static_cast<double>(nDays);
    if (dFine < dMinimum)
        return 0;
    // Money: whole cents.
    return static_cast<double>(static_cast<long long>(dFine * 100.0 + 0.5)) / 100.0;
}
