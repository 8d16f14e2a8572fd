/*
 * Describes the LPercirc table, keeps its views on the one index and answers two computed names.
 * SetMode can thin the view to one record per list by making part of the key unique.
 */
#include "VUMAX32/LPercirc.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LPeriod.h"

#include <strings.h>

const STableDef& CLPercirc::Definition()
{
    static const STableDef def{
        "LPercirc",
        {
            {"PERCODE", 'C', 6},
            {"LIST", 'N', 10},
            {"SEQUENCE", 'C', 2},
            {"BORRCODE", 'C', 14},
        },
        {
            {"PERCODE+STR(LIST,10)+SEQUENCE"},  // 1: CLPercirc
        },
        {
            {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
            {"PeriodCode", "PERCODE", &NewLinkView<CPeriodCode>},
        },
    };
    return def;
}

CLPercirc::CLPercirc() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLPercirc::NewView()
{
    auto* pView = new CLPercirc;
    CopyViewSettings(*this, pView);
    // The mode is this class's own member, so it is copied here; otherwise GetMode() on the new
    // view would answer 0.
    pView->m_nMode = m_nMode;
    return pView;
}

void CLPercirc::SetMode(int nMode)
{
    // PERCODE (6) and STR(LIST,10) begin the key.
    constexpr int kListKeyChars = 16;
    m_nMode = nMode;
    // The 16 characters stop short of SEQUENCE, so entries of one list count as equal. 0 lifts the
    // restriction.
    SetUnique(nMode == 9 ? kListKeyChars : 0);
}

CText CLPercirc::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "LIST_TEXT") == 0)
    {
        CText strList;
        // LIST counts from 0, so a stored 0 reads "1".
        strList.FromLong(GetLong("LIST") + 1);
        return strList;
    }
    if (pszName && strcasecmp(pszName, "BARCODE_NAME_ROLLCLASS") == 0)
        return CDBViewOuter::GetString("BorrBarcode->BARCODE_NAME_ROLLCLASS");
    return CDBViewOuter::GetString(pszName, nTrim);
}
