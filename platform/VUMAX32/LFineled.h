// The fine ledger: charges against a borrower's account and what was paid.
// Data file "LFineled", key BORRCODE+DTOS(DATE); fields, indexes and links are declared in LFineled.cpp.
//
// The ledger keeps the fines log (CLFinelog) itself: every change of an
// amount appends one log entry, in the same transaction as the change, so
// the ledger and the log always agree. The entry's EVENT says what changed:
//   "O", "M", "R"  a charge: a fine without a debit given one under that
//                  CONTEXT (overdue fine, membership charge, renewal
//                  charge), as a new fine is: its DEBIT
//   "+"            the debit edited: new DEBIT - old DEBIT
//   "-"            the credit edited: old CREDIT - new CREDIT (what the
//                  edit takes off what is owed, so negative when it credits)
//   "P"            a payment (CREDIT raised under CONTEXT "P"): the amount
//                  credited, with the fine's RECEIPT
//   "D"            a fine deleted: what it still owed
// so that what is owed is always the charges and edits less the deleted
// amounts and the payments. Each entry carries the account (BORRCODE), the
// operator's initials (USER), today's DATE and TIME, and the fine's own
// EVENT (its charge type) as ORIGEVENT. The entry is written under the
// ledger's change-log title when the ledger's change is logged, and not
// logged when the change is not; a log entry that cannot be written fails
// the ledger's change.
#pragma once

#include "QORDB32/DBView.h"

class CLFineled : public CDBViewOuter
{
public:
    CLFineled();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // List line BORR_FINES, tab-separated: the date (display format), the
    // amount outstanding (DEBIT - CREDIT, 2 decimals) and the description;
    // the desk's fines list.
    CText GetString(const char* pszName, int nTrim = 1) override;

protected:
    void OnRecordWritten(bool bAppended) override;
    void OnRecordDeleted() override;

private:
    struct SLogEntry
    {
        char cEvent;
        double dAmount;
    };
    void WriteFinesLog(const SLogEntry* pEntries, int nCount);
};
