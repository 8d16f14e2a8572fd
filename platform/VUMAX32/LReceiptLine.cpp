/*
 * Declares the receipt lines table and puts its views on the RECEIPT index from the start.
 */
#include "VUMAX32/LReceiptLine.h"

#include "QORDB32/Tables.h"

const STableDef& CLReceiptLine::Definition()
{
    static const STableDef def{
        "LReceiptLine",
        {
            {"RECEIPT", 'C', 10},
            {"DATE", 'D', 8},
            {"DESC", 'C', 40},
            {"ORIGINAL", 'N', 19, 2},
            {"OPENING", 'N', 19, 2},
            {"RECEIVED", 'N', 19, 2},
            {"BALANCE", 'N', 19, 2},
            {"ITEM", 'C', 14},
            {"EVENT", 'C', 1},
            {"DUEDATE", 'D', 8},
        },
        {
            {"RECEIPT"},  // 1: CLReceiptLine
        },
        {},
    };
    return def;
}

CLReceiptLine::CLReceiptLine() : CDBViewOuter(Definition())
{
    // RECEIPT alone is the key, so the lines of one receipt share a key value and lie together.
    // The field is 10 wide, the same as RECEIPT in LReceipt.
    SetOrderTo(1);
}

CDBViewOuter* CLReceiptLine::NewView() { return CopyViewSettings(*this, new CLReceiptLine); }
