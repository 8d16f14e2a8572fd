// The membership charge; see MembershipCharge.h.
#include "circulation/MembershipCharge.h"

#include "KELCPNT/FineRule.h"
#include "QORDB32/DBView.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LFineled.h"
#include "win/User.h"
#include "win/Wnd.h"

#include <cstdio>

// Answers 0 for each reason not to charge, so callers need only test for an amount above 0.
double MembershipChargeAmount(const char* pszEvent, const CText& strBarcode)
{
    CFineRule fineRule(pszEvent, strBarcode.c_str());
    CDBViewOuter* pRule = fineRule.FindFineRule();
    // A view standing on record -1 counts as no match, just like no view at all; no amount is read
    // from it.
    if (!pRule || pRule->RecNo() == -1)
        return 0;
    const double dCharge = pRule->GetDouble("LFinesch->FINEMIN");
    // An amount of 0.005 or less, negative ones included, becomes exactly 0, while 0.01 passes
    // unchanged.
    return dCharge <= kNoMembershipCharge ? 0 : dCharge;
}

bool BookMembershipCharge(CLFineled& ledger, const SMembershipCharge& charge, const CText& strBarcode,
                          const CText& strMaster, const CDate& today, double dAmount)
{
    const CText strMember = strBarcode;
    // With a blank master the borrower pays for himself: barcode "123  " gives payer "123", while
    // MEMBER keeps the padded form.
    const CText strPayer = strMaster.IsEmpty() ? CText(strBarcode).AllTrim() : strMaster;
    // CONTEXT is set on the new entry: set before the append it would land
    // in the entry the view stood on, which the append writes first.
    return AppendLogged(ledger, (strPayer + " " + CText(strBarcode).AllTrim()).c_str(), [&] {
        ledger.Replace("CONTEXT", charge.pszContext);
        ledger.Replace("BORRCODE", strPayer);
        ledger.Replace("MEMBER", strMember);
        ledger.Replace("DATE", today);
        ledger.Replace("ITEM", charge.strItem);
        ledger.Replace("DEBIT", dAmount);
        ledger.Replace("DESC", charge.strDesc);
    });
}

CText MembershipChargeText(double dAmount)
{
    char szBuffer[64];
    // 12.5 becomes "12.50"; the size limit cuts a huge amount short instead of overrunning the
    // buffer.
    std::snprintf(szBuffer, sizeof szBuffer, "%.2f", dAmount);
    return CText(szBuffer);
}

void ReportMembershipCharge(CWnd* pOwner, const SMembershipCharge& charge, bool bRecorded, double dAmount)
{
    const HWND hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    // A failed entry is reported whatever the amount; a recorded one stays silent when the amount
    // is 0 or strCharged is empty.
    if (!bRecorded)
        MessageBoxA(hOwner, charge.strNotRecorded.c_str(), charge.strDesc.c_str(), MB_OK | MB_ICONEXCLAMATION);
    else if (dAmount > 0 && !charge.strCharged.IsEmpty())
        MessageBoxA(hOwner, (charge.strCharged + ": " + MembershipChargeText(dAmount)).c_str(),
                    charge.strDesc.c_str(), MB_OK | MB_ICONINFORMATION);
}
