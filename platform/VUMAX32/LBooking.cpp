/*
 * Declares the bookings table, with links from a booking to its borrower and its copy, and adds
 * two things to the plain view. GetString builds the tab-separated list line, reaching the title
 * through the copy. The item view's Key turns a displayed day into the form its index is built on.
 */
#include "VUMAX32/LBooking.h"

#include "QORDB32/Date.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"

#include <strings.h>

#include <string>

const STableDef& CLBooking::Definition()
{
    static const STableDef def{
        "LBooking",
        {
            {"BORRCODE", 'C', 14},
            {"BARCODE", 'C', 14},
            {"BOOKDATE", 'D', 8},
            {"STARTSLOT", 'N', 3},
            {"ENDSLOT", 'N', 3},
            {"PLACED", 'D', 8},
        },
        {
            {"BARCODE+DTOS(BOOKDATE)+STR(STARTSLOT,3)"},  // 1: CBookBarcode
            {"BORRCODE+DTOS(BOOKDATE)+STR(STARTSLOT,3)"},  // 2: CBookBorrower
        },
        {
            {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
            {"CopyBarcode", "BARCODE", &NewLinkView<CCopyBarcode>},
        },
    };
    return def;
}

CLBooking::CLBooking() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLBooking::NewView() { return CopyViewSettings(*this, new CLBooking); }

CText CLBooking::GetString(const char* pszName, int nTrim)
{
    // Null is tested first because strcasecmp does not accept it.
    if (!pszName || strcasecmp(pszName, "BORR_BOOKING") != 0)
        return CDBViewOuter::GetString(pszName, nTrim);
    return CDBViewOuter::GetString("BARCODE") + "\t" + GetDate("BOOKDATE").Export(-2) + "\t" +
           CText(std::to_string(GetLong("STARTSLOT"))) + "\t" + CText(std::to_string(GetLong("ENDSLOT"))) + "\t" +
           CDBViewOuter::GetString("CopyBarcode->ResBRLK->TITLE_GMD");
}

CBookBorrower::CBookBorrower() { SetOrderTo(2); }

CDBViewOuter* CBookBorrower::NewView() { return CopyViewSettings(*this, new CBookBorrower); }

CBookBarcode::CBookBarcode() { SetOrderTo(1); }

CText CBookBarcode::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    CDate date;
    // Only a part with a slash is tried as a displayed date, so one already in index form, such as
    // 20240305, passes unchanged. Text that Import refuses also goes on as given.
    if (pszPart2 && CText(pszPart2).Find('/') >= 0 && date.Import(pszPart2, -2))
        return CLBooking::Key(pszPart1, date.DtoS(), pszPart3, pszPart4);
    return CLBooking::Key(pszPart1, pszPart2, pszPart3, pszPart4);
}

CDBViewOuter* CBookBarcode::NewView() { return CopyViewSettings(*this, new CBookBarcode); }
