#include "VUMAX32/LReserve.h"

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LinkView.h"

const STableDef& CLReserve::Definition()
{
    static const STableDef def{
        "LReserve",
        {
            {"BORRCODE", 'C', 14},
            {"BRLK", 'C', 7},
            {"BARCODE", 'C', 14},
            {"AVAIL", 'L', 1},
            {"PRINTED", 'L', 1},
            {"STARTDATE", 'D', 8},
            {"ENDDATE", 'D', 8},
        },
        {
            {"BORRCODE+BRLK"},  // 1: CRsvBorrower
            {"BRLK+\"N\"+DTOS(STARTDATE)"},  // 2: CRsvResource
        },
        {
            {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
            {"CopyBarcode", "BARCODE", &NewLinkView<CCopyBarcode>},
            {"ResBRLK", "BRLK", &NewLinkView<CResBRLK>},
        },
    };
    return def;
}

CLReserve::CLReserve() : CDBViewOuter(Definition()) {}

CRsvBorrower::CRsvBorrower() { SetOrderTo(1); }

CRsvResource::CRsvResource() { SetOrderTo(2); }
