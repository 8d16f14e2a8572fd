/*
 * Declares the circulation transaction table, which has neither indexes nor links, and appends
 * loan records to it through one static method.
 */
#include "VUMAX32/LCirtrns.h"

#include "QORDB32/RecordLock.h"
#include "QORDB32/Tables.h"

const STableDef& CLCirtrns::Definition()
{
    static const STableDef def{
        "LCIRTRNS",
        {
            {"COMMAND", 'C', 7},
            {"BORRCODE", 'C', 14},
            {"BARCODE", 'C', 14},
            {"TYPE", 'C', 1},
        },
        {},
        {},
    };
    return def;
}

CLCirtrns::CLCirtrns() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLCirtrns::NewView() { return CopyViewSettings(*this, new CLCirtrns); }

bool CLCirtrns::AppendLoan(const char* pszBorrower, const char* pszBarcode)
{
    // A view of its own, so the call needs no open view and moves nobody's position. The lambda
    // fills the fields of the record AppendLogged adds.
    CLCirtrns transactions;
    transactions.MustUse(1, 1);
    return AppendLogged(transactions, "Mobile Reservation", [&] {
        transactions.Replace("COMMAND", "LOAN");
        transactions.Replace("BORRCODE", pszBorrower);
        transactions.Replace("BARCODE", pszBarcode);
        transactions.Replace("TYPE", " ");
    });
}
