#include "VUMAX32/LAdvhist.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"

const STableDef& CLAdvhist::Definition()
{
    static const STableDef def{
        "LAdvhist",
        {
            {"BOOKNUM", 'C', 8},
            {"BRLK", 'C', 7},
            {"BORRCODE", 'C', 14},
            {"MEMBER", 'C', 14},
            {"BARCODE", 'C', 14},
            {"SEND", 'D', 8},
            {"SENT", 'D', 8},
            {"FROM", 'D', 8},
            {"TO", 'D', 8},
            {"RETURN", 'D', 8},
            {"DAYS", 'N', 6},
            {"FEE", 'N', 19, 2},
            {"NORMEXPR", 'C', 60},
            {"INVNUM", 'C', 10},
            {"BOOKED", 'D', 8},
            {"DESPATCHED", 'L', 1},
            {"PICKSLIP", 'L', 1},
            {"DESPATCHM", 'C', 1},
            {"RETURNM", 'C', 1},
            {"REMARKS", 'C', 46},
            {"EXTNFEE", 'N', 19, 2},
            {"EXTNDAYS", 'N', 6},
            {"OPERATOR", 'N', 6},
            {"ACTLRETURN", 'D', 8},
        },
        {
            {"BORRCODE+DTOS(FROM)"},  // 1: CAdvHBorrower
        },
        {
            {"ResBRLK", "BRLK", &NewLinkView<CResBRLK>},
            {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
            {"BorrFullBarcode", "BORRCODE", &NewLinkView<CBorrFBarcode>},
            {"MemberBarcode", "MEMBER", &NewLinkView<CBorrBarcode>},
            {"CopyBarcode", "BARCODE", &NewLinkView<CCopyBarcode>},
        },
    };
    return def;
}

CLAdvhist::CLAdvhist() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLAdvhist::NewView() { return CopyViewSettings(*this, new CLAdvhist); }

CAdvHBorrower::CAdvHBorrower() { SetOrderTo(1); }

CDBViewOuter* CAdvHBorrower::NewView() { return CopyViewSettings(*this, new CAdvHBorrower); }
