// The membership charge: what a borrower pays for a new membership (fine
// event "N") or a renewal (event "M"), found through the fine rules, and
// its entry in the fines ledger. Shared by the desk's renewal and the
// borrower file's Renew, Edit and new membership, which differ only in the
// event, the ledger CONTEXT ("M" new membership, "R" renewal) and the texts.
//
// The entry is booked to the payer, the head of the borrower's group (his
// MASTER) or the borrower himself, with the borrower as MEMBER, under the
// ledger view's own change log titled "<payer> <barcode>", so that the log
// applier replays it. Its fields are written only once the append has
// succeeded: after a refused append the view still stands on whatever
// entry it stood on, and writing then would overwrite that entry.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

class CLFineled;
class CWnd;

struct SMembershipCharge
{
    const char* pszEvent = "M";   // fine rule event: "N" new membership, "M" renewal
    const char* pszContext = "R"; // ledger CONTEXT: "M" new membership, "R" renewal
    CText strItem;                // ledger ITEM ("New member", "Member renewal")
    CText strDesc;                // ledger DESC; also the caption of the messages
    CText strCharged;             // "An amount has been charged ..." (empty: no message)
    CText strNotRecorded;         // said when the entry could not be written
};

// Amounts at or below half a cent are no charge.
constexpr double kNoMembershipCharge = 0.005;

// The minimum fine of the schedule of the borrower's fine rule for
// pszEvent; 0 when no rule applies or the amount is no charge.
double MembershipChargeAmount(const char* pszEvent, const CText& strBarcode);

// Books dAmount for the borrower strBarcode (untrimmed, as stored) whose
// master is strMaster (trimmed; blank: none). False, with nothing written,
// when the log cannot be opened or the append is refused. Throws what the
// engine throws on a failed write (the caller's transaction rolls back).
bool BookMembershipCharge(CLFineled& ledger, const SMembershipCharge& charge, const CText& strBarcode,
                          const CText& strMaster, const CDate& today, double dAmount);

// The amount with two decimals, as the messages show it.
CText MembershipChargeText(double dAmount);

// Tells the operator of the charge: recorded, the charged message with the
// amount (when the charge has one); not recorded, strNotRecorded as a
// warning. Both with strDesc as caption.
void ReportMembershipCharge(CWnd* pOwner, const SMembershipCharge& charge, bool bRecorded, double dAmount);
