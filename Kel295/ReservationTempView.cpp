/*
 * Fills the reservation list's scratch table and lets its records be read through to the copy,
 * borrower and title tables. CreateAndIndex builds the table and leaves it open in order 1. The
 * typed getters split a name at its first "->", have LinkRecord position the linked view by a key
 * of the current record, and read the rest of the name there. Both borrower links share one view,
 * so a read through one moves the record the other found.
 */
#include "ReservationTempView.h"

#include "Kel295Ids.h"
#include "OpenLinkView.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"

#include <strings.h>

CReservationTempView::CReservationTempView()
{
    SetNumberOfIndices(0);
    SetName(kReservationFile);
    SetViewIndex(0);
    SetLogFile(0);
}

CReservationTempView::~CReservationTempView() = default;

bool CReservationTempView::OpenCopyView()
{
    return OpenLinkViewAs<CCopyBarcode>(m_pCopies);
}

bool CReservationTempView::OpenBorrowerView()
{
    return OpenLinkViewAs<CBorrBarcode>(m_pBorrowers);
}

bool CReservationTempView::OpenTitleView()
{
    return OpenLinkViewAs<CResBRLK>(m_pTitles);
}

bool CReservationTempView::CreateAndIndex()
{
    const std::vector<CDBField> aFields = {
        CDBField("BORRCODE", 'C', 14), CDBField("BORRNAME", 'C', 20), CDBField("BARCODE", 'C', 14),
        CDBField("BRLK", 'C', 7),      CDBField("LOANCODE", 'C', 14), CDBField("LOANNAME", 'C', 20),
        CDBField("STATUS", 'C', 1),    CDBField("RESERVDATE", 'D', 8), CDBField("DUEDATE", 'D', 8),
        CDBField("EXPIRY", 'D', 8),    CDBField("RANK", 'N', 8, 0),
    };
    // The place in this array is the order number SetOrderTo takes, so entries must not be moved.
    // Each length is the sum of the field widths in its expression, a DTOS date counting 8: order
    // 2 is 8 + 14 + 7 + 8 = 37. Widening a field above means changing the lengths here too.
    const struct
    {
        const char* pszFile;
        const char* pszExpression;
        int nLength;
    } aIndexes[] = {
        {"TEMPRSVN.X1", "DTOS(RESERVDATE)+BORRCODE", 22},
        {"TEMPRSVN.X2", "DTOS(EXPIRY)+BORRCODE+BRLK+DTOS(DUEDATE)", 37},
        {"TEMPRSVN.X3", "LOANNAME+LOANCODE", 34},
        {"TEMPRSVN.X4", "BRLK+DTOS(DUEDATE)", 15},
    };
    // Every step must succeed: a list run in a missing order would be
    // wrong without a word. The engine throws where it fails; the dialog
    // wants a plain answer. Opened shared: the dialog's second view of the
    // table is opened beside it.
    try
    {
        if (!CreateTable(aFields))
            return false;
        Close();
        if (!Use(1, 1))
            return false;
        for (const auto& index : aIndexes)
            if (!CreateIndex(GetPath() + index.pszFile, 'C', index.pszExpression, index.nLength))
                return false;
        ReIndex(-1, nullptr);
        SetOrderTo(1);
        return true;
    }
    catch (const CException&)
    {
        return false;
    }
    catch (CException* pEx)
    {
        // An exception caught by pointer must be released through its own Delete, not the delete
        // operator.
        pEx->Delete();
        return false;
    }
}

CDBViewOuter* CReservationTempView::LinkRecord(const CText& strLink)
{
    CDBViewOuter* pView = nullptr;
    const char* pszKeyField = nullptr;
    // The name is compared before the view is opened, so a link that is not used opens nothing. If
    // opening fails, the later names do not match either and pView stays null.
    if (strLink.CompareNoCase("CopyBarcode") == 0 && OpenCopyView())
        pView = m_pCopies.get(), pszKeyField = "BARCODE";
    else if (strLink.CompareNoCase("BorrBarcode") == 0 && OpenBorrowerView())
        pView = m_pBorrowers.get(), pszKeyField = "BORRCODE";
    else if (strLink.CompareNoCase("ResBRLK") == 0 && OpenTitleView())
        pView = m_pTitles.get(), pszKeyField = "BRLK";
    else if (strLink.CompareNoCase("BorrLoanBarcode") == 0 && OpenBorrowerView())
        pView = m_pBorrowers.get(), pszKeyField = "LOANCODE";
    if (!pView || RecNo() == -1)
        return nullptr;
    // A blank key is never sought: a copy on the shelf has no LOANCODE, so BorrLoanBarcode-> gives
    // null here.
    const CText strValue = CTempView::GetString(pszKeyField, 1);
    return !strValue.IsEmpty() && pView->Seek(pView->Key(strValue)) ? pView : nullptr;
}

CText CReservationTempView::GetString(const char* pszName, int nTrim)
{
    const CText strName(pszName);
    const int nArrow = strName.Find("->");
    if (nArrow < 0)
        return CTempView::GetString(pszName, nTrim);
    // For "CopyBarcode->ResBRLK->TITLE" the arrow is at 11: Left gives "CopyBarcode" and Mid(13)
    // gives "ResBRLK->TITLE", which the copy view resolves in turn.
    CDBViewOuter* pView = LinkRecord(strName.Left(nArrow));
    return pView ? pView->GetString(strName.Mid(nArrow + 2), 1) : CText();
}

CDate CReservationTempView::GetDate(const char* pszName)
{
    const CText strName(pszName);
    const int nArrow = strName.Find("->");
    if (nArrow < 0)
        return CTempView::GetDate(pszName);
    CDBViewOuter* pView = LinkRecord(strName.Left(nArrow));
    return pView ? pView->GetDate(strName.Mid(nArrow + 2)) : CDate();
}

long CReservationTempView::GetLong(const char* pszName)
{
    const CText strName(pszName);
    const int nArrow = strName.Find("->");
    if (nArrow < 0)
        return CTempView::GetLong(pszName);
    CDBViewOuter* pView = LinkRecord(strName.Left(nArrow));
    return pView ? pView->GetLong(strName.Mid(nArrow + 2)) : 0;
}

// The switches add up: with first rank and loan code both on, a record of rank 1 with an empty
// LOANCODE is still dropped.
int CReservationTempView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (m_bFirstRank && CTempView::GetLong("RANK") != 1)
        return 0;
    if (m_bBarcode && CTempView::GetString("BARCODE", 1).IsEmpty())
        return 0;
    if (m_bLoanCode && CTempView::GetString("LOANCODE", 1).IsEmpty())
        return 0;
    return 1;
}

// The new view starts with its switches off and no link views open; nothing is carried over from
// this one.
CDBViewOuter* CReservationTempView::NewView()
{
    return new CReservationTempView;
}
