/*
 * Stores loans and builds the text shown for them. Three derived views read the table by item,
 * borrower or member, while links lead from a loan to the copy, both people and the loan type.
 * GetString first tries the loans-list names, then two special fields, and leaves the rest to the
 * base class. The list line is a free function over any view, so other tables with matching fields
 * and links can share it.
 */
#include "VUMAX32/LLoan.h"

#include "QORDB32/Date.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"

#include <strings.h>

const STableDef& CLLoan::Definition()
{
    // BorrBarcode and MemberBarcode open the same kind of view through different fields, so the
    // borrower and the member of one loan are found independently.
    static const STableDef def{
        "LLoan",
        {
            {"BORRCODE", 'C', 14},
            {"MEMBER", 'C', 14},
            {"BARCODE", 'C', 14},
            {"LENT", 'D', 8},
            {"DUEDATE", 'D', 8},
            {"ACTUAL", 'D', 8},
            {"LOANTYPE", 'C', 1},
            {"RLC", 'C', 1},
            {"BLC", 'C', 1},
            {"LIMITCAT", 'C', 1},
            {"GMDCODE", 'C', 2},
            {"SCHYEAR", 'C', 2},
            {"SEX", 'C', 1},
            {"ODNOTICE", 'N', 3},
            {"UPDATED", 'C', 1},
            {"ADVBOOK", 'L', 1},
            {"RENEWED", 'N', 3},
            {"CONTAINER", 'C', 14},
            {"ITEMSLENT", 'N', 4},
            {"ITEMSRETN", 'N', 4},
            {"FOLDER", 'C', 14},
            {"PLACED", 'D', 8},
            {"STARTSLOT", 'N', 3},
            {"ENDSLOT", 'N', 3},
            {"PERCODE", 'C', 6},
            {"PERLIST", 'N', 10},
            {"ISBOOKHIRE", 'L', 1},
        },
        {
            {"BARCODE+BORRCODE"},  // 1: CLoanBarcode
            {"BORRCODE+DTOS(DUEDATE)"},  // 2: CLoanBorrower
            {"MEMBER+DTOS(DUEDATE)"},  // 3: CLoanMember
        },
        {
            {"CopyBarcode", "BARCODE", &NewLinkView<CCopyBarcode>},
            {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
            {"MemberBarcode", "MEMBER", &NewLinkView<CBorrBarcode>},
            {"LType", "LOANTYPE", &NewLinkView<CLType>},
        },
    };
    return def;
}

CLLoan::CLLoan() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLLoan::NewView() { return CopyViewSettings(*this, new CLLoan); }

CLoanBarcode::CLoanBarcode() { SetOrderTo(1); }

CDBViewOuter* CLoanBarcode::NewView() { return CopyViewSettings(*this, new CLoanBarcode); }

CLoanBorrower::CLoanBorrower() { SetOrderTo(2); }

CDBViewOuter* CLoanBorrower::NewView() { return CopyViewSettings(*this, new CLoanBorrower); }

CLoanMember::CLoanMember() { SetOrderTo(3); }

CDBViewOuter* CLoanMember::NewView() { return CopyViewSettings(*this, new CLoanMember); }

// Sets bMemberName on every call, to false for a null or unrelated name, so the caller need not
// reset it.
bool IsLoanListName(const char* pszName, bool& bMemberName)
{
    bMemberName = pszName && strcasecmp(pszName, "BORR_LOAN_COPYNUM_MEMBER_NAME") == 0;
    return bMemberName || (pszName && strcasecmp(pszName, "BORR_LOAN_COPYNUM_RLC") == 0);
}

// Reads only by field and link name, so the view passed in must know all the names used here as
// well as pszLentField.
CText LoanListLine(CDBViewOuter& view, const char* pszLentField, bool bMemberName)
{
    const long nCopy = view.GetLong("CopyBarcode->COPYNUM");
    const bool bLent = CQorControl::m_sParams.GetDisplayLent();
    CText strTitle = view.GetString("CopyBarcode->ResBRLK->TITLE_GMD");
    // The name is looked up only when the record has a member. A member whose name comes back
    // blank adds nothing, which avoids empty brackets.
    if (bMemberName && !view.GetString("MEMBER").IsEmpty())
    {
        const CText strName = view.GetString("MemberBarcode->BORROWER_NAME");
        if (!strName.IsEmpty())
            strTitle += " ( " + strName + " )";
    }
    // An empty part keeps its tab, so the columns stay in place: copy number 0 gives two tabs in a
    // row after the barcode.
    return view.GetString("BARCODE") + "\t" + (nCopy ? CText().FromLong(nCopy) : CText()) + "\t" +
           view.GetDate(bLent ? pszLentField : "DUEDATE").Export(-2) + "\t" + view.GetString("CopyBarcode->CALLNO") +
           "\t" + view.GetString("RLC") + "\t" + strTitle;
}

CText CLLoan::GetString(const char* pszName, int nTrim)
{
    if (bool bMember = false; IsLoanListName(pszName, bMember))
        return LoanListLine(*this, "LENT", bMember);
    if (pszName && strcasecmp(pszName, "DUEDATE_ENDSLOT") == 0)
    {
        CText strDue = GetDate("DUEDATE").Export(-2);
        const long nSlot = GetLong("ENDSLOT");
        // A loan without a slot shows the date alone, and a slot is never shown without a date.
        if (nSlot <= 0 || GetDate("DUEDATE").IsEmpty())
            return strDue;
        return strDue + " " + CQorControl::m_sParams.GetSlotName(static_cast<int>(nSlot));
    }
    if (pszName && strcasecmp(pszName, "ADVBOOK") == 0)
        return GetBool("ADVBOOK") ? "Y" : "N";
    return CDBViewOuter::GetString(pszName, nTrim);
}
