/*
 * Declares the supplier table with its fields and two indexes, and gives a view class for each
 * index: one in code order, which can also append a numbered supplier, and one in name order.
 */
#include "VUMAX32/LSupplr.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/NumberedAdd.h"

const STableDef& CLSupplr::Definition()
{
    // SetOrderTo picks an index by its place in this list, so a swap here would change the order
    // of both keyed views.
    static const STableDef def{
        "LSupplr",
        {
            {"SUPCODE", 'C', 6},
            {"SUPNAME", 'C', 30},
            {"ADDR1", 'C', 30},
            {"ADDR2", 'C', 30},
            {"ADDR3", 'C', 30},
            {"ADDR4", 'C', 30},
            {"POSTCODE", 'C', 10},
            {"PHONE", 'C', 14},
            {"PHONE2", 'C', 12},
            {"FAX", 'C', 14},
            {"CONTACT", 'C', 30},
            {"LEAD", 'N', 3},
            {"COMPANYNUM", 'C', 12},
            {"ACCOUNT", 'C', 12},
            {"EMAIL", 'C', 80},
        },
        {
            {"SUPCODE"},  // 1: CSuppCode
            {"QORORD(SUPNAME)"},  // 2: CSuppName
        },
        {},
    };
    return def;
}

CLSupplr::CLSupplr() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLSupplr::NewView() { return CopyViewSettings(*this, new CLSupplr); }

CSuppCode::CSuppCode() { SetOrderTo(1); }

CDBViewOuter* CSuppCode::NewView() { return CopyViewSettings(*this, new CSuppCode); }

CText CSuppCode::AddItem(const char* pszName)
{
    // The search for a free code runs on this second view, which AppendNumbered opens. SUPCODE is
    // six wide, so 000041 is followed by 000042.
    CSuppCode codes;
    return vumax::AppendNumbered(*this, codes, "SUPCODE", "SUPNAME", pszName);
}

CSuppName::CSuppName() { SetOrderTo(2); }

CDBViewOuter* CSuppName::NewView() { return CopyViewSettings(*this, new CSuppName); }
