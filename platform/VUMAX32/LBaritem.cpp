/*
 * Describes the copies of titles and gives one view per index, plus links to the title, loan,
 * supplier and other tables. Computed names are answered in GetString before the base is asked.
 * The issue view goes further and overrides key building, so that a caller who has fixed BRLK and
 * SCHOOL as prefixes can seek an issue by its code or by a date text.
 */
#include "VUMAX32/LBaritem.h"

#include "QORDB32/Date.h"
#include "QORDB32/LType.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LSupplr.h"

#include <strings.h>

const STableDef& CLBaritem::Definition()
{
    // Constructors select an index by its place in the list, counted from 1, so entries must keep
    // their order. The Site link needs a lambda because its view takes a constructor argument, and
    // its key starts with the same "P".
    static const STableDef def{
        "LBARITEM",
        {
            {"BARCODE", 'C', 14},
            {"BRLK", 'C', 7},
            {"STATUS", 'C', 1},
            {"STATUSDESC", 'C', 30},
            {"DISPMISS", 'D', 8},
            {"PREVMISS", 'D', 8},
            {"STOCKTAKE", 'C', 1},
            {"LOANSTATUS", 'C', 1},
            {"LOANSTATUSDESC", 'C', 30},
            {"OLOANTYPE", 'C', 1},
            {"ISBOOKHIRE", 'L', 1},
            {"ISADVANCEDBOOKING", 'L', 1},
            {"COST", 'N', 19, 2},
            {"COSTALT", 'N', 19, 2},
            {"CALLNO", 'C', 48},
            {"COPYNUM", 'N', 4},
            {"LOCATION", 'C', 3},
            {"DEWCLASS", 'C', 40},
            {"DEWSUFFIX", 'C', 5},
            {"REFNO", 'C', 14},
            {"RECEIVED", 'D', 8},
            {"SCHOOL", 'C', 4},
            {"SITE", 'C', 3},
            {"BINDER", 'L', 1},
            {"TOBIND", 'L', 1},
            {"COMMENT", 'C', 80},
            {"SUPCODE", 'C', 6},
            {"ORDERNO", 'C', 20},
            {"ORDERED", 'D', 8},
            {"INVOICED", 'D', 8},
            {"INVOICE", 'C', 20},
            {"ITEMCODE", 'C', 10},
            {"SELLPRICE", 'N', 19, 2},
            {"FULLPDATE", 'D', 8},
            {"DISSCODE", 'C', 7},
            {"ISLOCAL", 'L', 1},
            {"MISSING", 'N', 4},
            {"BATCHNO", 'C', 5},
            {"BATCHINVNO", 'C', 20},
        },
        {
            {"BARCODE"},  // 1: CCopyBarcode
            {"BRLK+SCHOOL"},  // 2: CCopyBRLK
            {"LOCATION+DEWCLASS+DEWSUFFIX+BRLK"},  // 3: CCopyCall
            {"REFNO"},  // 4: CCopyAccession
            {"BRLK+SCHOOL+\"P\"+DATE3(FULLPDATE)"},  // 5: CIssueToday
        },
        {
            {"ResBRLK", "BRLK", &NewLinkView<CResBRLK>},
            {"LType", "LOANSTATUS", &NewLinkView<CLType>},
            {"LoanBarcode", "BARCODE", &NewLinkView<CLoanBarcode>},
            {"GrOwned", "BARCODE", &NewLinkView<CGrOwned>},
            {"Site", "\"P\"+SITE", []() -> CDBViewOuter* { return new CALUCodes('P'); }},
            {"SuppCode", "SUPCODE", &NewLinkView<CSuppCode>},
        },
    };
    return def;
}

CLBaritem::CLBaritem() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLBaritem::NewView() { return CopyViewSettings(*this, new CLBaritem); }

CCopyBarcode::CCopyBarcode() { SetOrderTo(1); }

CDBViewOuter* CCopyBarcode::NewView() { return CopyViewSettings(*this, new CCopyBarcode); }

CCopyBRLK::CCopyBRLK() { SetOrderTo(2); }

CDBViewOuter* CCopyBRLK::NewView() { return CopyViewSettings(*this, new CCopyBRLK); }

CCopyCall::CCopyCall() { SetOrderTo(3); }

CDBViewOuter* CCopyCall::NewView() { return CopyViewSettings(*this, new CCopyCall); }

CCopyAccession::CCopyAccession() { SetOrderTo(4); }

CDBViewOuter* CCopyAccession::NewView() { return CopyViewSettings(*this, new CCopyAccession); }

CIssueToday::CIssueToday() { SetOrderTo(5); }

CDBViewOuter* CIssueToday::NewView() { return CopyViewSettings(*this, new CIssueToday); }

CText CLBaritem::GetString(const char* pszName, int nTrim)
{
    // Two blanks join the parts even when the comment is empty, and nTrim is not applied.
    if (pszName && strcasecmp(pszName, "BARCODE_COMMENT") == 0)
        return CDBViewOuter::GetString("BARCODE") + "  " + CDBViewOuter::GetString("COMMENT");
    // The copy's supplier's name, through the supplier relation.
    if (pszName && strcasecmp(pszName, "SUPNAME") == 0)
        return CDBViewOuter::GetString("SuppCode->SUPNAME", nTrim);
    return CDBViewOuter::GetString(pszName, nTrim);
}

CText CIssueToday::IssueCode(const CDate& date)
{
    // Both forms are four characters long and start with "P", which is the shape Key recognises as
    // a ready-made code.
    return date.IsEmpty() ? CText("P\x01\x01\x01") : CText("P") + date.AsDate3();
}

CText CIssueToday::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    // The issue handling applies to a single part on top of exactly two prefixes, BRLK and SCHOOL.
    // Other calls, including those with no part, go to the base unchanged.
    if (!pszPart1 || pszPart2 || GetNumKeyPrefix() != 2)
        return CLBaritem::Key(pszPart1, pszPart2, pszPart3, pszPart4);
    CText strIssue = pszPart1;
    CDate date;
    // A four-character text starting with "P" is taken as a code and skips date parsing. Blank
    // text, or text that does not import as a date, stays as the key part it was given.
    if (!(strIssue.GetLength() == 4 && strIssue.Left(1) == "P") && !strIssue.AllTrim().IsEmpty()
        && date.Import(strIssue.c_str(), -2) && !date.IsEmpty())
        strIssue = IssueCode(date);
    // The base call without parts supplies the prefixes. For "15/03/2026" the result is BRLK (7) +
    // SCHOOL (4) + the issue code (4), 15 characters in all.
    CText strKey = CLBaritem::Key() + strIssue;
    // Text that was not turned into a code can be longer than its four places, so the key is cut
    // to the index's width when that width is known.
    const int nLength = GetKeyLength();
    return nLength > 0 && strKey.GetLength() > nLength ? strKey.Left(nLength) : strKey;
}
