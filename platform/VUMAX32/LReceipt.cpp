/*
 * Declares the receipts table with a link to the borrower, and three views that differ in the
 * index their constructors select. A plain CLReceipt selects none.
 */
#include "VUMAX32/LReceipt.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBorrow.h"

const STableDef& CLReceipt::Definition()
{
    static const STableDef def{
        "LReceipt",
        {
            {"RECEIPT", 'C', 10},
            {"DATE", 'D', 8},
            {"TIME", 'C', 8},
            {"BORRCODE", 'C', 14},
            {"PAYMETHOD", 'C', 3},
            {"PAYMENT", 'N', 19, 2},
            {"BLC", 'C', 1},
        },
        {
            {"RECEIPT"},  // 1: CReceiptNo
            {"DTOS(DATE)+RECEIPT"},  // 2: CReceiptDate
            {"BORRCODE+DTOS(DATE)"},  // 3: CReceiptBorr
        },
        {
            {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
        },
    };
    return def;
}

CLReceipt::CLReceipt() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLReceipt::NewView() { return CopyViewSettings(*this, new CLReceipt); }

CReceiptNo::CReceiptNo() { SetOrderTo(1); }

CDBViewOuter* CReceiptNo::NewView() { return CopyViewSettings(*this, new CReceiptNo); }

// DTOS writes a date as YYYYMMDD, so text order is date order; RECEIPT then orders the receipts of
// one day.
CReceiptDate::CReceiptDate() { SetOrderTo(2); }

CDBViewOuter* CReceiptDate::NewView() { return CopyViewSettings(*this, new CReceiptDate); }

// The borrower code leads the key, so one borrower's receipts lie together; one of 5 March 2024
// has the code followed by 20240305.
CReceiptBorr::CReceiptBorr() { SetOrderTo(3); }

CDBViewOuter* CReceiptBorr::NewView() { return CopyViewSettings(*this, new CReceiptBorr); }
