/*
 * Matches received copies to a periodical's circulation lists and lends them to the borrowers who
 * come next. Circulate drives the work: it walks the lists once to collect borrowers through
 * GetNextOnList, shows the pairs in the dialog, and after OK walks the lists again calling
 * LendToNextOnList. Copies, borrowers and lists are matched by position alone, so both walks must
 * meet the lists in the same order. The two component calls report their own failures and return
 * an empty or false result, which lets the loops carry on.
 */
#include "AutoCirculationListDlg.h"

#include "IssuesIds.h"
#include "Kel201Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LPercirc.h"
#include "outside/CirculationList.h"
#include "win/Wnd.h"

#include <memory>

namespace
{
const DLGITEM s_aItemsAutoCirculationList[] = {
    {.nID = IDC_AUTO_LIST, .nKind = DLG_LISTBOX, .pszTip = "Issues automatically assigned",
     .dwStyle = LBS_USETABSTOPS | WS_VSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Start automatic circulation list",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Cancel automatic circulation list"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_regAutoCirculationList(IDD_AUTO_CIRCULATION, "Automatic circulation list: Periodicals: Kel",
                                               s_aItemsAutoCirculationList);

CText Text(UINT nID)
{
    return CText(nID, true);
}
} // namespace

CAutoCirculationListDlg::CAutoCirculationListDlg() : CQorDlg(IDD_AUTO_CIRCULATION, nullptr) {}

int CAutoCirculationListDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // The view is a member, so showing the same object a second time finds it open and skips Use.
    if (!m_borrowers.IsOpen() && !m_borrowers.Use(0, 1))
        return 0;
    auto* pList = GetDlgItemAs<CListBox>(this, IDC_AUTO_LIST);
    pList->SetHeadings(Text(IDS_201_HEAD_AUTO_CIRC).c_str());
    const int nWidth = m_borrowers.GetFieldLength("BARCODE");
    // Rows stop at the shorter vector: five copies and three borrowers give three rows.
    for (size_t i = 0; i < m_aBarcodes.size() && i < m_aBorrowers.size(); ++i)
    {
        CText strBorrower = m_aBorrowers[i];
        while (strBorrower.GetLength() < nWidth)
            strBorrower += ' ';
        // A borrower that Seek does not find is shown by the bare barcode, padded to the width of
        // the BARCODE field.
        const CText strShown = m_borrowers.Seek(m_borrowers.Key(m_aBorrowers[i].c_str()))
                                   ? m_borrowers.GetString("BORROWER_NAME_ROLLCLASS")
                                   : strBorrower;
        pList->AddString((m_aBarcodes[i] + "\t" + strShown).c_str());
    }
    return 1;
}

// Gets the component, asks it for its interface, fills in the inputs and runs it. Steps that fail
// throw with a message of their own; the handler shows it and control falls through to the empty
// result.
CText CAutoCirculationListDlg::GetNextOnList(const char* pszPerCode, long nList, const char* pszItemBarcode)
{
    std::unique_ptr<CQorComponent> pComponent;
    try
    {
        const CText strTitle = Text(IDS_201_NEXT_ERROR);
        pComponent.reset(CMenuComponents().GetComponent("820"));
        if (!pComponent)
            throw CQorException(4, Text(IDS_201_NEXT_NOT_STARTED).c_str(), strTitle.c_str());
        // pNext points into the object held by pComponent and must not be used after that is
        // released.
        auto* pNext = static_cast<INextOnCircList*>(pComponent->ConvertTo("INextOnCircList"));
        if (!pNext)
            throw CQorException(4, Text(IDS_201_NEXT_NO_INTERFACE).c_str(), strTitle.c_str());
        (void)pNext->SetPerCode(pszPerCode);
        (void)pNext->SetItemBarcode(pszItemBarcode);
        pNext->SetList(nList);
        if (!pComponent->Do(true))
            throw CQorException(4, Text(IDS_201_NEXT_NOT_RUN).c_str(), strTitle.c_str());
        // Do tells whether the component ran, m_bSucceeded whether it reached its goal. Only this
        // second failure has a reason to append to the message.
        if (pComponent->m_bSucceeded != 1)
            throw CQorException(4, (Text(IDS_201_NEXT_FAILED) + "\r\n" + pComponent->GetReason()).c_str(),
                                strTitle.c_str());
        return pNext->GetBorrowerBarcode();
    }
    catch (const CException& e)
    {
        e.ReportError();
    }
    return {};
}

// Follows the same steps as GetNextOnList, with the borrower as a further input. True means that
// the component both ran and reported success.
bool CAutoCirculationListDlg::LendToNextOnList(const char* pszItemBarcode, const char* pszBorrowerBarcode,
                                               const char* pszPerCode, long nList)
{
    std::unique_ptr<CQorComponent> pComponent;
    try
    {
        const CText strTitle = Text(IDS_201_LEND_ERROR);
        pComponent.reset(CMenuComponents().GetComponent("821"));
        if (!pComponent)
            throw CQorException(4, Text(IDS_201_LEND_NOT_STARTED).c_str(), strTitle.c_str());
        auto* pLend = static_cast<ILoanIssue*>(pComponent->ConvertTo("ILoanIssue"));
        if (!pLend)
            throw CQorException(4, Text(IDS_201_LEND_NO_INTERFACE).c_str(), strTitle.c_str());
        (void)pLend->SetPerCode(pszPerCode);
        (void)pLend->SetItemBarcode(pszItemBarcode);
        (void)pLend->SetBorrowerBarcode(pszBorrowerBarcode);
        pLend->SetList(nList);
        if (!pComponent->Do(true))
            throw CQorException(4, Text(IDS_201_LEND_NOT_RUN).c_str(), strTitle.c_str());
        if (pComponent->m_bSucceeded != 1)
            throw CQorException(4, (Text(IDS_201_LEND_FAILED) + "\r\n" + pComponent->GetReason()).c_str(),
                                strTitle.c_str());
        return true;
    }
    catch (const CException& e)
    {
        e.ReportError();
    }
    return false;
}

void CAutoCirculationListDlg::Circulate(const CText& strPerCode, const std::vector<CText>& aBarcodes, CLPercirc& lists)
{
    std::vector<CText> aBorrowers;
    // The size of aBorrowers doubles as the index of the next copy. A failed lookup still adds an
    // empty text, so the later borrowers stay beside their own copies and lists.
    for (int bOn = lists.GoTop(); bOn && aBorrowers.size() < aBarcodes.size(); bOn = lists.Skip(1))
        aBorrowers.push_back(
            GetNextOnList(strPerCode.c_str(), lists.GetLong("LIST"), aBarcodes[aBorrowers.size()].c_str()));
    SetBarcodes(aBarcodes);
    SetBorrowers(aBorrowers);
    // Nothing has been lent up to here; leaving with Cancel only drops the pairs.
    if (DoModal() != IDOK)
        return;
    size_t i = 0;
    // The index advances together with the list. With three lists and two copies, the first two
    // lists get a copy and the third is not reached.
    for (int bOn = lists.GoTop(); bOn && i < aBarcodes.size() && i < aBorrowers.size(); bOn = lists.Skip(1), ++i)
        (void)LendToNextOnList(aBarcodes[i].c_str(), aBorrowers[i].c_str(), strPerCode.c_str(), lists.GetLong("LIST"));
}
