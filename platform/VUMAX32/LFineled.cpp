#include "VUMAX32/LFineled.h"

#include "QORDB32/Date.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBorrow.h"

#include <strings.h>

const STableDef& CLFineled::Definition()
{
    static const STableDef def{
        "LFineled",
        {
            {"BORRCODE", 'C', 14},
            {"MEMBER", 'C', 14},
            {"DATE", 'D', 8},
            {"DUEDATE", 'D', 8},
            {"DEBIT", 'N', 19, 2},
            {"CREDIT", 'N', 19, 2},
            {"DESC", 'C', 40},
            {"CONTEXT", 'C', 1},
            {"RECEIPT", 'C', 10},
            {"ITEM", 'C', 14},
            {"EVENT", 'C', 1},
        },
        {
            {"BORRCODE+DTOS(DATE)"},  // 1: CLFineled
        },
        {
            {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
            {"MemberBarcode", "MEMBER", &NewLinkView<CBorrBarcode>},
        },
    };
    return def;
}

CLFineled::CLFineled() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLFineled::NewView() { return CopyViewSettings(*this, new CLFineled); }

CText CLFineled::GetString(const char* pszName, int nTrim)
{
    if (!pszName || strcasecmp(pszName, "BORR_FINES") != 0)
        return CDBViewOuter::GetString(pszName, nTrim);
    CText strAmount;
    strAmount.Format("%.2f", GetDouble("DEBIT") - GetDouble("CREDIT"));
    return GetDate("DATE").Export(-2) + "\t" + strAmount + "\t" + CDBViewOuter::GetString("DESC");
}
