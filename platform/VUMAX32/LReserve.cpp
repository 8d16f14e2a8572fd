/*
 * Declares the reservations table with links to the borrower, the copy and the title, and composes
 * tab-separated list lines from them. GetString answers two computed names itself and leaves the
 * rest to the base view, which also supplies the "Link->FIELD" values used in those lines. Two
 * derived views select the two indexes.
 */
#include "VUMAX32/LReserve.h"

#include "QORDB32/Date.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"

#include <strings.h>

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

CDBViewOuter* CLReserve::NewView() { return CopyViewSettings(*this, new CLReserve); }

CText CLReserve::GetString(const char* pszName, int nTrim)
{
    // Names are compared without regard to case, and a null name goes on to the base view.
    const bool bList = pszName && strcasecmp(pszName, "BORR_RESERVE") == 0;
    const bool bAvail = pszName && strcasecmp(pszName, "BORR_RESERVE_AVAIL") == 0;
    if (!bList && !bAvail)
        return CDBViewOuter::GetString(pszName, nTrim);
    // Both lines share the first, second and fourth columns. The tab after the third is written
    // even when that column is empty, so the title stays in place.
    CText strLine = CDBViewOuter::GetString("BARCODE") + "\t" + GetDate("ENDDATE").Export(-2) + "\t";
    // A reservation without a barcode names no copy, so the copy link is not followed and the call
    // number stays empty.
    if (bList)
        strLine += GetBool("AVAIL") ? "Yes" : "";
    else if (!CDBViewOuter::GetString("BARCODE").IsEmpty())
        strLine += CDBViewOuter::GetString("CopyBarcode->CALLNO");
    return strLine + "\t" + CDBViewOuter::GetString("ResBRLK->TITLE_GMD");
}

CRsvBorrower::CRsvBorrower() { SetOrderTo(1); }

CDBViewOuter* CRsvBorrower::NewView() { return CopyViewSettings(*this, new CRsvBorrower); }

// A key built for this index needs the constant "N" between title and date, as in BRLK, N,
// 20240305.
CRsvResource::CRsvResource() { SetOrderTo(2); }

CDBViewOuter* CRsvResource::NewView() { return CopyViewSettings(*this, new CRsvResource); }
