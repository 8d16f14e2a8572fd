// CPendingFine: the overdue fine that the return's fine rule (2101) has
// settled with the operator, held for the worker that moves the loan to the
// history (2102), which writes it in the same engine transaction as the
// move: a return is charged only when it happens, and once. Held by return
// detail; the head of the return chain (2100) drops whatever an earlier
// chain on the same detail left.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <optional>

class CReturnDetail;

struct SPendingFine
{
    CText strMaster;   // the borrower's family master, at full width (blank: none)
    CText strBorrower; // the loan's borrower
    CText strItem;
    CDate dReturn;
    CDate dDue;
    double dAmount = 0;
};

class CPendingFine
{
public:
    static void Put(const CReturnDetail* pDetail, const SPendingFine& fine);
    static std::optional<SPendingFine> Take(const CReturnDetail* pDetail);
    static void Drop(const CReturnDetail* pDetail) { (void)Take(pDetail); }
    // Writes the fine to the fines ledger under its change log; false when
    // the log or the record could not be written.
    static bool Write(const SPendingFine& fine);
};
