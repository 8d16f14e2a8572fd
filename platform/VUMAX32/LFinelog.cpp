/*
 * Records fine changes and can list them by operator. The base view picks no index, and the ledger
 * only appends through it; CFineLogUser selects the index that sorts an operator's rows by day,
 * then time.
 */
#include "VUMAX32/LFinelog.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LReceipt.h"

const STableDef& CLFinelog::Definition()
{
    // TIME sorts correctly as text because the ledger writes it as zero-padded hours, minutes and
    // seconds.
    static const STableDef def{
        "LFinelog",
        {
            {"BORRCODE", 'C', 14},
            {"EVENT", 'C', 1},
            {"AMOUNT", 'N', 19, 2},
            {"DATE", 'D', 8},
            {"USER", 'C', 4},
            {"RECEIPT", 'C', 10},
            {"TIME", 'C', 8},
            {"ORIGEVENT", 'C', 1},
        },
        {
            {"USER+DTOS(DATE)+TIME"},  // 1: CFineLogUser
        },
        {
            {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
            {"Receipt", "RECEIPT", &NewLinkView<CReceiptNo>},
        },
    };
    return def;
}

CLFinelog::CLFinelog() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLFinelog::NewView() { return CopyViewSettings(*this, new CLFinelog); }

CFineLogUser::CFineLogUser() { SetOrderTo(1); }

CDBViewOuter* CFineLogUser::NewView() { return CopyViewSettings(*this, new CFineLogUser); }
