#include "VUMAX32/LReceipt.h"

#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LinkView.h"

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

CReceiptNo::CReceiptNo() { SetOrderTo(1); }

CReceiptDate::CReceiptDate() { SetOrderTo(2); }

CReceiptBorr::CReceiptBorr() { SetOrderTo(3); }
