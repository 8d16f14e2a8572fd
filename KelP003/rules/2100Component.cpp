/*
 * Starts the return of one scanned barcode. Its state travels in the shared CReturnDetail: values
 * left by the item before are cleared, the circulation helper classifies the barcode and looks for
 * its loan, and the container count, panel snapshot and messages are built from what was found.
 * The result leaves through strNext, the number of the next worker, and bGoesOn, which is cleared
 * when the return stops here. Order matters: the copy is read again only after the classification,
 * and the loan must be known before a path is picked.
 */
#include "rules/2100Component.h"

#include "CircMessages.h"
#include "circulation/CirculationHelper.h"
#include "desk/ReturnDetail.h"
#include "desk/ReturnShown.h"
#include "dialogs/ContainerReturnDlg.h"
#include "rules/PendingFine.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LLoan.h"
#include "win/DeferredPost.h"
#include "win/Wnd.h"

namespace {

constexpr unsigned IDS_ITEM = 9800;
constexpr unsigned IDS_PREVIOUSLY = 9801;
constexpr unsigned IDS_MARKED_AS = 9802;
constexpr unsigned IDS_MISSING = 9803;
constexpr unsigned IDS_ON = 9804;
constexpr unsigned IDS_BELONGS_TO_SITE = 9805;
constexpr unsigned IDS_NOT_IN_COLLECTION = 9806;
constexpr unsigned IDS_BORROWER_BARCODE = 9807;
constexpr unsigned IDS_BORROWER_REJECTED = 9808;
constexpr unsigned IDS_BARCODE = 9809;
constexpr unsigned IDS_IS_INVALID = 9810;
constexpr unsigned IDS_NOT_LOANED = 9811;
constexpr unsigned IDS_SAME_DAY = 9812;
constexpr const char* kSeparator = ".  ";
constexpr WPARAM kPrintButton = 1066;

} // namespace

C2100Component::C2100Component() : CReturnWorker("2100") {}

C2100Component::~C2100Component() = default;

// nReturned is written only after OK, so a cancel leaves the caller's value alone. ApplyRule
// passes the scanned barcode as strFolder and the loan's CONTAINER field as strContainer.
bool C2100Component::AskItemsReturned(const CText& strFolder, const CText& strContainer, int nOutstanding,
                                      int& nReturned)
{
    CContainerReturnDlg dlg(CWnd::FromHandle(GetReturnDetail()->GetHWnd()));
    dlg.SetFolderBarcode(strFolder.c_str());
    dlg.SetContainerBarcode(strContainer.c_str());
    dlg.SetItemsOutstanding(nOutstanding);
    if (dlg.DoModal() != IDOK)
        return false;
    nReturned = dlg.GetItemsReturned();
    return true;
}

void C2100Component::ApplyRule(bool& bGoesOn, CText& strNext)
{
    CReturnDetail& detail = *GetReturnDetail();
    CSystemParameters& params = CQorControl::m_sParams;
    // Gates the panel and the security command, which an import run skips even when it has a
    // window.
    const bool bDesk = HasWindow() && !detail.IsImport();
    const CText strBarcode = detail.GetBarcode();

    CPendingFine::Drop(&detail); // an earlier chain's, never charged
    // The detail is used for return after return, so the flags start clean. SetContainer() is
    // called again only when a loan is found: an old true would ask for a container count on an
    // ordinary item.
    detail.SetIllCode("");
    detail.SetTempItem(false);
    detail.SetOnFile(false);
    detail.SetContainer(false);
    detail.SetReturnCount(detail.GetReturnCount() + 1);
    // The panel gives the return date at the desk; elsewhere it is today.
    if (detail.GetReturnDate().IsEmpty())
        detail.SetReturnDate(CDate::GetSysDate());

    // Told with the chain's next message to the desk: no wake-up of its own.
    if (HasWindow())
        ::PostMessageDeferred(detail.GetHWnd(), WM_CIRC_ENABLE_CONTROL, kPrintButton, 0);

    CCirculationHelper* pHelper = detail.GetHelper();
    // Without a helper the item stays neither on file, temporary nor on loan, and the run ends
    // below with the invalid barcode message.
    if (pHelper)
        pHelper->ClassifyBarcode(strBarcode.c_str(), CCirculationHelper::MODE_RETURNS, &detail);
    const CText strLoanBorrower =
        pHelper ? pHelper->FindLoanBorrower(strBarcode.c_str(), CCirculationHelper::MODE_RETURNS, &detail) : CText();
    detail.SetLoanBorrower(strLoanBorrower.c_str());
    const bool bOnLoan = !strLoanBorrower.IsEmpty();
    detail.SetOnLoan(bOnLoan ? 1 : 0);

    // The classification may just have marked a missing copy found through
    // its own view: read the copy again, so that the panel and the status
    // message below see the record as it now stands.
    if (CLBaritem* pClassified = detail.IsOnFile() ? detail.GetCopyView() : nullptr;
        pClassified && pClassified->RecNo() != -1)
        pClassified->GoTo(pClassified->RecNo());

    CLLoan* pLoan = detail.GetLoanView();
    long nItemsLent = 0;
    long nItemsBack = 0;
    // The counts stay 0 and the container flag false unless there is a loan and a view to read it
    // from.
    if (bOnLoan && pLoan)
    {
        detail.SetContainer(!pLoan->GetString("CONTAINER").IsEmpty());
        nItemsLent = pLoan->GetLong("ITEMSLENT");
        nItemsBack = pLoan->GetLong("ITEMSRETN");
    }

    bool bCancelled = false;
    if (detail.IsContainer())
    {
        // With 10 items lent and 4 back earlier, 6 are outstanding.
        const int nOutstanding = static_cast<int>(nItemsLent - nItemsBack);
        // With nobody to ask, all outstanding items count as returned. The total then equals the
        // number lent, so such a container goes to 2101, not to 2108.
        if (!HasWindow())
            detail.SetItemsReturned(nOutstanding);
        else
        {
            int nReturned = 0;
            if (AskItemsReturned(strBarcode, pLoan ? pLoan->GetString("CONTAINER") : CText(), nOutstanding, nReturned))
                detail.SetItemsReturned(nReturned);
            else
            {
                // A cancel does not leave the method: the panel and messages below still follow.
                // bCancelled keeps the container branch from naming a next worker.
                bCancelled = true;
                bGoesOn = false;
            }
        }
    }

    // The panel shows the item with the chain's next message to the desk,
    // as taken here while the views stand on it; the chain does not wait for
    // it. A desk without a return panel still returns.
    if (const HWND hPanel = detail.GetPanelHWnd(); bDesk && ::IsWindow(hPanel))
    {
        detail.SetShown(TakeReturnShown(detail));
        // The clear has to be posted ahead of the show, or it would wipe what the show has just
        // put up.
        if (!detail.IsOnFile())
            PostToPanel(hPanel, WM_CIRC_SHOW_RETURN, CCirculationWait::KIND_CLEAR);
        PostToPanel(hPanel, WM_CIRC_SHOW_RETURN, CCirculationWait::KIND_SHOW);
    }

    const CText strStatus = detail.GetStatus();
    CLBaritem* pCopy = detail.IsOnFile() ? detail.GetCopyView() : nullptr;
    if (strStatus == "D" || strStatus == "M")
    {
        CText strMessage = CText(IDS_ITEM, true) + " ";
        // "Previously" is added when the copy's record no longer carries the status held in the
        // detail, as when a missing copy has just been marked found. This relies on the copy
        // having been read again above.
        if (pCopy && pCopy->GetString("STATUS") != strStatus)
            strMessage = strMessage + CText(IDS_PREVIOUSLY, true) + " ";
        const CText strDesc = detail.GetStatusDesc();
        strMessage = strMessage + CText(IDS_MARKED_AS, true) + " " + (strDesc.IsEmpty() ? CText(IDS_MISSING, true) : strDesc);
        const CDate dStatus = detail.GetStatusDate();
        if (!dStatus.IsEmpty())
            strMessage = strMessage + " " + CText(IDS_ON, true) + " " + dStatus.Export(-2);
        detail.AddMessage((strMessage + kSeparator).c_str(), CReturnDetail::MSG_INFO);
    }

    // Sent on with the chain's next message: the gate's command needs no
    // answer, and the desk hears it in its place all the same.
    if (bDesk)
        ::PostMessageDeferred(detail.GetHWnd(), WM_CIRC_SECURITY_COMMAND, '+', 0);

    // Checked only when the BadSite flag is on. A copy of another site gives an error message, but
    // the return goes on.
    if (pCopy && pCopy->GetString("SITE") != params.GetSchoolNum() && params.GetFlag("BadSite"))
        detail.AddMessage((CText(IDS_BELONGS_TO_SITE, true) + " " + pCopy->GetString("Site->DESC") + kSeparator).c_str(),
                          CReturnDetail::MSG_ERROR);

    if (bOnLoan)
    {
        if (!detail.IsOnFile() && !detail.IsTempItem() && !detail.IsContainer())
            detail.AddMessage((CText(IDS_NOT_IN_COLLECTION, true) + kSeparator).c_str(), CReturnDetail::MSG_INFO);
        // A container is finished only when this return completes the count. With 10 lent and 4
        // back, 6 returned now make 10 and lead to 2101; 2 returned now make 6 and lead to 2108.
        if (!detail.IsContainer())
            strNext = "2101";
        else if (!bCancelled)
            strNext = detail.GetItemsReturned() + nItemsBack == nItemsLent ? "2101" : "2108";
    }
    else if (!detail.IsOnFile() && !detail.IsTempItem())
    {
        bGoesOn = false;
        // The lookup only chooses the wording: a borrower's card scanned by mistake gets its own
        // message instead of "invalid". The return has stopped in both cases.
        if (pHelper && pHelper->FindBorrower(strBarcode.c_str(), CCirculationHelper::MODE_RETURNS, nullptr))
            detail.AddMessage((CText(IDS_BORROWER_BARCODE, true) + " " + strBarcode + " " +
                               CText(IDS_BORROWER_REJECTED, true)).c_str(),
                              CReturnDetail::MSG_WARNING);
        else
            detail.AddMessage((CText(IDS_BARCODE, true) + "  " + strBarcode.AllTrim() + "  " +
                               CText(IDS_IS_INVALID, true) + kSeparator).c_str(),
                              CReturnDetail::MSG_WARNING);
        return;
    }
    else
    {
        // A known item without a loan has no fine to settle and no loan to move to the history, so
        // the chain skips to the reservations.
        detail.AddMessage((CText(IDS_NOT_LOANED, true) + kSeparator).c_str(), CReturnDetail::MSG_INFO);
        strNext = "2105";
    }

    // Comes last because it overrides the path picked above: strNext is emptied as well as bGoesOn
    // cleared. The loan date is compared with the system date, not with the return date given by
    // the panel.
    if (bGoesOn && params.GetPreventSameDayReturn() && bOnLoan && pLoan &&
        pLoan->GetDate("LENT") == CDate::GetSysDate())
    {
        strNext = CText();
        bGoesOn = false;
        detail.AddMessage(CText(IDS_SAME_DAY, true).c_str(), CReturnDetail::MSG_WARNING);
    }
}
