/*
 * Describes the LLoanhis table and builds the views that read it. Definition() hands one shared
 * description to the CLLoanhis constructor; the base view selects no index, while each derived
 * view picks one by its position in the index list. NewView() makes an object of its own class and
 * carries the settings over through CopyViewSettings. GetString answers the computed loans-list
 * names first and leaves other names to the base class.
 */
#include "VUMAX32/LLoanhis.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"

const STableDef& CLLoanhis::Definition()
{
    // Built on the first call and shared from then on. SetOrderTo takes positions in the index
    // list, counted from 1, so inserting or moving an index changes what the derived views walk.
    static const STableDef def{
        "LLoanhis",
        {
            {"BORRCODE", 'C', 14},
            {"MEMBER", 'C', 14},
            {"BARCODE", 'C', 14},
            {"FOLDER", 'C', 14},
            {"ITEMSLENT", 'N', 4},
            {"DUEDATE", 'D', 8},
            {"SENT", 'D', 8},
            {"ACTUAL", 'D', 8},
            {"RENEWDATE", 'D', 8},
            {"LOANTYPE", 'C', 1},
            {"RLC", 'C', 1},
            {"BLC", 'C', 1},
            {"LIMITCAT", 'C', 1},
            {"GMDCODE", 'C', 2},
            {"SCHYEAR", 'C', 2},
            {"SEX", 'C', 1},
            {"ODNOTICE", 'N', 3},
            {"RENEWED", 'N', 3},
            {"BRLK", 'C', 7},
            {"PLACED", 'D', 8},
            {"STARTSLOT", 'N', 3},
            {"ENDSLOT", 'N', 3},
            {"PERCODE", 'C', 6},
            {"PERLIST", 'N', 10},
        },
        {
            {"BORRCODE+BRLK"},  // 1: CLoanHisBorr
            {"MEMBER+BRLK"},  // 2: CLoanHisMember
            {"BRLK+BARCODE"},  // 3: CLoanHisRes
        },
        {
            {"CopyBarcode", "BARCODE", &NewLinkView<CCopyBarcode>},
            {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
            {"ResBRLK", "BRLK", &NewLinkView<CResBRLK>},
            {"MemberBarcode", "MEMBER", &NewLinkView<CBorrBarcode>},
        },
    };
    return def;
}

CLLoanhis::CLLoanhis() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLLoanhis::NewView() { return CopyViewSettings(*this, new CLLoanhis); }

CText CLLoanhis::GetString(const char* pszName, int nTrim)
{
    // bMember is declared in the condition so that the name test and the line built from it share
    // one value. nTrim plays no part in a computed line.
    if (bool bMember = false; IsLoanListName(pszName, bMember))
        return LoanListLine(*this, "SENT", bMember);
    return CDBViewOuter::GetString(pszName, nTrim);
}

CLoanHisBorr::CLoanHisBorr() { SetOrderTo(1); }

CDBViewOuter* CLoanHisBorr::NewView() { return CopyViewSettings(*this, new CLoanHisBorr); }

CLoanHisMember::CLoanHisMember() { SetOrderTo(2); }

CDBViewOuter* CLoanHisMember::NewView() { return CopyViewSettings(*this, new CLoanHisMember); }

CLoanHisRes::CLoanHisRes() { SetOrderTo(3); }

CDBViewOuter* CLoanHisRes::NewView() { return CopyViewSettings(*this, new CLoanHisRes); }
