// The reservations page; its states and the hand-over of the worker's
// records are described in ReservationsPanel.h.
#include "desk/ReservationsPanel.h"

#include "CircMessages.h"
#include "CircTexts.h"
#include "ComponentIds.h"
#include "desk/CirculateDlg.h"
#include "dialogs/AddReservationDlg.h"
#include "rules/2095Component.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LClipbd.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LReserve.h"
#include "win/Sync.h"

#include <iterator>
#include <memory>

namespace
{

// The expiry label and box start hidden; ShowExpiry brings them up while a reservation is being
// edited.
const DLGITEM s_itemsReservationsPanel[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "RESERVATIONS", .dwStyle = CTS_HIDDEN},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a new reservation for this borrower"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit",
     .pszTip = "Edit the selected reservation's data:Save the reservation data"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the selected reservation"},
    {.nID = CReservationsPanel::IDC_PUT, .nKind = DLG_BUTTON, .pszText = "&Put",
     .pszTip = "Put: Reserve the item currently in the Grab"},
    {.nID = CReservationsPanel::IDC_EXPIRES_LABEL, .nKind = DLG_STATIC, .pszText = "Expires",
     .pszTip = "The date after which the reservation will be cancelled", .dwStyle = CTS_HIDDEN},
    {.nID = CReservationsPanel::IDC_EXPIRES, .nKind = DLG_DATEEDIT,
     .pszTip = "The date after which the reservation will be cancelled", .dwStyle = CTS_HIDDEN},
    {.nID = CReservationsPanel::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg5716(5716, "Reservations", s_itemsReservationsPanel);
const CDlgTemplateReg s_reg5733(5733, "Reservations", s_itemsReservationsPanel);

const DLGITEM s_listItemsReservationsPanel[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Barcode\tExpires\tAvailable\tTitle"},
    {.nID = CReservationsPanel::IDC_LIST, .nKind = DLG_LISTBOX, .pszTip = "Existing reservations for this borrower",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    // The list scrolls itself; this bar is kept for the id alone.
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg5717(5717, "Reservations", s_listItemsReservationsPanel);
const CDlgTemplateReg s_reg5735(5735, "Reservations", s_listItemsReservationsPanel);

// The key of no borrower: nothing is listed under it.
constexpr const char* kNoBorrowerReservationsPanel = "          ";
// Three stops for the four columns of the list, as the barcode column starts at the left edge.
constexpr int s_anTabStopsReservationsPanel[] = {65, 124, 159};
constexpr int kListLinesReservationsPanel = 11;

CText ReservationsPanelText(unsigned nID) { return CText(nID, true); }

} // namespace

// m_pDesk is null when the parent is not the circulation desk, so every use of it is guarded. The
// views are only created here and are opened in OpenFiles. The WM_CIRC_RESERVE messages mapped
// below reach the page through the window handle that StartWorker gives the worker.
CReservationsPanel::CReservationsPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission)
    : CFileMainDlg(TemplateId(), pParent, 2, nMode, pButton, pPermission),
      m_pDesk(dynamic_cast<CCirculateDlg*>(pParent))
{
    m_pReservations = std::make_unique<CRsvBorrower>();
    m_pReservations2 = std::make_unique<CRsvBorrower>();
    m_pReservationsByResource = std::make_unique<CRsvResource>();
    m_pCopyBarcode = std::make_unique<CCopyBarcode>();
    m_pCopyBRLK = std::make_unique<CCopyBRLK>();
    m_pBorrBarcode = std::make_unique<CBorrBarcode>();
    m_pDueDates = std::make_unique<CLDueDate>();
    m_pOwned = std::make_unique<CGrOwned>();
    m_pLoanBarcode = std::make_unique<CLoanBarcode>();

    MapCommand(IDC_PUT, BN_CLICKED, &CReservationsPanel::OnPut);
    MapCommand(IDC_EXPIRES, EN_UPDATE, &CReservationsPanel::OnExpiresUpdate);
    MapMessage(WM_CIRC_RESERVE_PROMPT, &CReservationsPanel::OnReservePrompt);
    MapMessage(WM_CIRC_RESERVE_NOTICE, &CReservationsPanel::OnReserveNotice);
    MapMessage(WM_CIRC_RESERVE_DONE, &CReservationsPanel::OnReserveDone);
    MapMessage(WM_CIRC_RESERVE_POSITION, &CReservationsPanel::OnReservePosition);
    MapMessage(WM_CIRC_RESERVE_REFRESH, &CReservationsPanel::OnReserveRefresh);
}

CReservationsPanel::~CReservationsPanel() = default;

UINT CReservationsPanel::TemplateId()
{
    return (CQorComponent::m_nCurrentBuild & 2) ? 5733 : 5716;
}

// Tests the same build bit as TemplateId, so page and list stay a pair: 5716 goes with 5717, and
// 5733 with 5735.
UINT CReservationsPanel::ListTemplateId()
{
    return (CQorComponent::m_nCurrentBuild & 2) ? 5735 : 5717;
}

// Keeps a barcode for the next Add: PreAdd copies it as the dialog's starting value, and
// AddReservation clears it once the dialog is cancelled or the worker has started. Null counts as
// empty. The old value is returned.
CText CReservationsPanel::SetPendingBarcode(const char* pszBarcode)
{
    CText strOld = m_sPendingBarcode;
    m_sPendingBarcode = pszBarcode ? pszBarcode : "";
    return strOld;
}

int CReservationsPanel::GetLineCount() const
{
    return m_pFindDlg ? m_pFindDlg->GetLineCount() : 0;
}

CText CReservationsPanel::GetLineText(int nLine) const
{
    return m_pFindDlg ? m_pFindDlg->GetLineText(nLine) : CText();
}

void CReservationsPanel::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXPIRES_LABEL, m_stExpires);
    DDX_Control(pDX, IDC_EXPIRES, m_editExpires);
    DDX_Control(pDX, IDC_PUT, m_btnPut);
}

int CReservationsPanel::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    // -1 stands for no state, so the next SetReserveState passes its test for an unchanged state
    // whatever it asks for, and the desk hears of it.
    m_nReserveState = -1;
    // Self-circulation borrowers get neither Put nor Edit. EnablePut leaves the Put button alone
    // in that mode, so it is not switched on again later.
    if (m_pDesk && m_pDesk->IsSelfCirculation())
    {
        for (int nID : {IDC_PUT, IDC_FM_EDITSAVE})
            if (CWnd* pButton = GetDlgItem(nID))
            {
                pButton->EnableWindow(FALSE);
                pButton->ShowWindow(SW_HIDE);
            }
    }
    else
        m_btnPut.SetIconName("IDI_BAR_PUT");
    return 1;
}

// The first view that cannot be opened throws, which skips the views after it; the error is
// reported and 0 returned before the list is given its index.
int CReservationsPanel::OpenFiles()
{
    try
    {
        m_pReservations->MustUseIfOpen(1, 1);
        m_pReservations2->MustUseIfOpen(1, 1);
        m_pReservationsByResource->MustUseIfOpen(1, 1);
        m_pCopyBarcode->MustUseIfOpen(1, 1);
        m_pCopyBRLK->MustUseIfOpen(1, 1);
        m_pBorrBarcode->MustUseIfOpen(1, 1);
        m_pDueDates->MustUseIfOpen(1, 1);
        m_pOwned->MustUseIfOpen(1, 1);
        m_pLoanBarcode->MustUseIfOpen(1, 1);
    }
    catch (const CException& e)
    {
        e.ReportError();
        return 0;
    }
    // The list starts under the key of ten blanks, so it stays empty until SetBorrower names
    // someone.
    m_pReservations->SetKeyPrefix(0, kNoBorrowerReservationsPanel);
    SetIndex(0, m_pReservations.get());
    return 1;
}

// The list works on the page's own m_pReservations, not on a second view. That is why other
// methods can move this view and then call PositionFindDlg to bring the list to the same record.
CWnd* CReservationsPanel::CreateFindDlg()
{
    auto* pFind = new CFindDlg(ListTemplateId(), this, 0, nullptr);
    pFind->SetIndex(0, m_pReservations.get());
    pFind->SetTabStops(static_cast<int>(std::size(s_anTabStopsReservationsPanel)), s_anTabStopsReservationsPanel);
    pFind->SetNumLines(kListLinesReservationsPanel);
    pFind->SetCommandID(IDC_FM_ADD);
    pFind->SetListField("BORR_RESERVE");
    pFind->Create(this);
    return pFind;
}

void CReservationsPanel::SetBorrower(const char* pszBorrower)
{
    const CText strBorrower = CText(pszBorrower).AllTrim();
    // Kept even when the files are not open, since SetControls and the add dialog read the
    // borrower from here.
    m_sBorrower = strBorrower;
    if (!m_pReservations->IsOpen())
        return;
    // The prefix has to be in place before GoTop, which then lands on this borrower's first
    // reservation. A blank borrower gets the key of ten blanks, so the previous borrower's list
    // does not stay on show.
    m_pReservations->SetKeyPrefix(0, strBorrower.IsEmpty() ? kNoBorrowerReservationsPanel : strBorrower.c_str());
    m_pReservations->GoTop();
    Refresh();
    PositionFindDlg(0);
}

// Matches the page to the base's state: browsing or empty means Put is on, the expiry box is
// hidden and reserve state 0 applies; editing means the opposite and state 1.
void CReservationsPanel::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    if (nState == StateEmpty || nState == StateBrowse)
    {
        EnablePut(1);
        ShowExpiry(0);
        SetReserveState(0, "", "");
    }
    else if (nState == StateEdit)
    {
        SetReserveState(1, "", "");
        EnablePut(0);
        ShowExpiry(1);
    }
    // Comes last because it overrides what the state just allowed: without a borrower there is no
    // one to reserve for, so Add and Put go off.
    if (m_sBorrower.IsEmpty())
    {
        if (CWnd* pAdd = GetDlgItem(IDC_FM_ADD))
            pAdd->EnableWindow(FALSE);
        EnablePut(0);
    }
}

// The satellite check runs whatever bEnable is, so even a call that turns Put on switches Edit and
// Delete off there.
void CReservationsPanel::EnablePut(int bEnable)
{
    if (!(m_pDesk && m_pDesk->IsSelfCirculation()))
        m_btnPut.EnableWindow(bEnable ? TRUE : FALSE);
    // A satellite's reservations change only at the central site.
    if (CQorControl::m_sParams.GetMCMobile())
        for (int nID : {IDC_FM_EDITSAVE, IDC_FM_DELETE})
            if (CWnd* pButton = GetDlgItem(nID))
                pButton->EnableWindow(FALSE);
}

void CReservationsPanel::ShowExpiry(int bShow)
{
    m_stExpires.ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    m_editExpires.ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    m_editExpires.SetReadOnly(bShow ? FALSE : TRUE);
}

void CReservationsPanel::OnExpiresUpdate()
{
    (void)m_editExpires.OnUpdate();
}

// The expiry box is filled from the current record in the edit state alone; in the other states
// the page does not show it.
void CReservationsPanel::Redraw()
{
    if (GetState() == StateEdit)
        m_editExpires.SetWindowText(m_pReservations->GetDate("ENDDATE"));
}

// An expiry date of today is accepted, an empty or earlier one is refused. If today is the 10th,
// the 9th fails and the 10th passes. On refusal the focus goes back to the box for another try.
int CReservationsPanel::ValidRecord()
{
    CDate expiry;
    (void)m_editExpires.GetWindowText(expiry);
    if (expiry.IsEmpty() || expiry < CDate::GetSysDate())
    {
        MessageBoxA(ReservationsPanelText(IDS_ADDRESV_EXPIRY_PASSED).c_str(),
                    ReservationsPanelText(IDS_RESV_CAPTION).c_str(), MB_OK | MB_ICONINFORMATION);
        GotoDlgCtrl(&m_editExpires);
        return 0;
    }
    return 1;
}

// The record is changed only while the log scope is open. The date is read from the box again
// here, the same value that ValidRecord tests. The inner block ends the scope before the wait
// cursor is taken away.
void CReservationsPanel::Save()
{
    BeginWaitCursor();
    {
        CLogFileScope log(*m_pReservations, m_pReservations->GetString("BORRCODE").c_str());
        if (log.IsOpen())
        {
            CDate expiry;
            (void)m_editExpires.GetWindowText(expiry);
            m_pReservations->Replace("ENDDATE", expiry);
            m_pReservations->ReplaceRecord();
            log.Close();
        }
    }
    EndWaitCursor();
}

// State 1 holds while the question is open, and every path then ends in state 0. A declined
// question, a refused lock and a log that does not open all return 0; 1 means that the record was
// deleted.
int CReservationsPanel::PreDelete()
{
    SetReserveState(1, "", "");
    CText strMessage;
    bool bDeleted = false;
    if (AskDelete())
    {
        BeginWaitCursor();
        CRsvBorrower& view = *m_pReservations;
        if (view.Lock(1, -1))
        {
            const CText strTitle =
                view.GetString("BORRCODE") + m_sBorrower + view.GetDate("ENDDATE").Export(-2);
            {
                CLogFileScope log(view, strTitle.c_str());
                if (log.IsOpen())
                {
                    // Must come before the Delete below, as it reads AVAIL and BARCODE from the
                    // record. The text tells the operator which item was being kept for the
                    // reservation and now needs processing.
                    if (view.GetBool("AVAIL"))
                        strMessage = ReservationsPanelText(IDS_RESV_PROCESS_ITEM) + " " + view.GetString("BARCODE") +
                                     " " + ReservationsPanelText(IDS_RESV_IN_RETURNS);
                    view.Delete();
                    bDeleted = true;
                    log.Close();
                }
            }
            // The lock is given back after the log scope has ended, so it covers both the deletion
            // and its logging.
            view.Unlock(-1);
        }
        EndWaitCursor();
    }
    // The state is 1 at this point, so the change to 0 is a real one and carries the message to
    // the desk.
    SetReserveState(0, strMessage.c_str(), "");
    return bDeleted ? 1 : 0;
}

// Returns 0 even when a reservation was added: the dialog and the worker do the adding, so the
// page does not enter an edit state of its own. The three flags are cleared because an earlier Put
// may have set them.
int CReservationsPanel::PreAdd()
{
    m_sItemBarcode = m_sPendingBarcode;
    m_bThisCopy = m_bFuture = m_bGrabMode = 0;
    SetReserveState(2, "", "");
    AddReservation();
    return 0;
}

// Reserves the item held in the Grab, in one of three ways. A NAME there is taken as a barcode and
// that very copy is wanted. Without a NAME, a copy is looked up by BRLK and its barcode used. If
// no copy is found either, m_bFuture is set. An empty Grab ends with a message and no change of
// state.
void CReservationsPanel::OnPut()
{
    m_bFuture = 0;
    CText strName;
    {
        CLClipbd grab;
        // The seek runs only if the view could be opened; either failure is shown to the operator
        // as an empty Grab.
        const bool bFound = grab.Use(1, 1) && grab.Seek(grab.Key("C"));
        if (!bFound)
        {
            MessageBoxA(ReservationsPanelText(IDS_RESV_GRAB_EMPTY).c_str(), ReservationsPanelText(IDS_RESV_ADD).c_str(),
                        MB_OK | MB_ICONINFORMATION);
            return;
        }
        // Both values are copied out because the Grab's view lives only to the end of this block,
        // before the dialog opens.
        m_sBRLK = grab.GetString("BRLK");
        strName = grab.GetString("NAME");
    }
    if (!strName.IsEmpty())
    {
        m_sItemBarcode = strName;
        m_bThisCopy = 1;
    }
    else
    {
        m_bThisCopy = 0;
        if (m_pCopyBRLK->Seek(m_pCopyBRLK->Key(m_sBRLK.c_str())))
            m_sItemBarcode = m_pCopyBRLK->GetString("BARCODE");
        else
            m_bFuture = 1;
    }
    m_sItemBarcode = m_sItemBarcode.Pad(m_pCopyBRLK->GetFieldLength("BARCODE"));
    m_bGrabMode = 1;
    // State 2 is entered before the dialog opens, so the list is locked and the buttons are off
    // from here until the worker has finished or the dialog is cancelled.
    SetReserveState(2, "", "");
    AddReservation();
}

void CReservationsPanel::AddReservation()
{
    try
    {
        {
            // The dialog has a block of its own: its results are copied into members and it is
            // destroyed before the worker starts.
            CAddReservationDlg dlg(this);
            dlg.SetBarcodeLimit(m_pReservations->GetFieldLength("BARCODE"));
            if (!m_sItemBarcode.IsEmpty())
                dlg.SetBarcode(m_sItemBarcode.c_str());
            // After Put the item is already settled by the Grab, so the barcode is hidden; PreAdd
            // leaves it visible.
            dlg.m_bHideBarcode = m_bGrabMode;
            dlg.m_bFuture = m_bFuture;
            dlg.m_bThisCopy = m_bThisCopy;
            dlg.SetBorrower(m_sBorrower.c_str());
            if (CQorControl::m_sParams.GetMCMobile())
                dlg.m_bExpiryEditable = 0;
            // Only details that passed OK's checks start the worker: a dialog
            // that ended any other way (its category disabled, the desk's
            // screen saver) counts as cancelled.
            if (dlg.DoModal() == IDCANCEL || !dlg.IsAccepted())
            {
                SetReserveState(0, "", "");
                SetPendingBarcode("");
                return;
            }
            // Read back from the dialog, because its value may differ from the one that was passed
            // in.
            m_bThisCopy = dlg.IsThisCopy();
            m_sEndDate = dlg.GetExpiry();
            m_sBarcode = dlg.GetBarcode();
        }
        if (m_pDesk)
            m_pDesk->SetBusy(true);
        StartWorker();
        SetPendingBarcode("");
    }
    catch (...)
    {
        // No worker runs that could end this reservation: the page and
        // the desk go back to idle, else Finish and the mode buttons
        // stay disabled for good. The caller reports the failure.
        SetReserveState(0, "", "");
        throw;
    }
}

// Fetches component 2095, hands it the details gathered by AddReservation and starts it. Each
// failure throws, and AddReservation's catch then puts the page back to state 0.
void CReservationsPanel::StartWorker()
{
    const CText strCaption = ReservationsPanelText(IDS_2095_RESERVE_FAILURE);
    CMenuComponents menu;
    // Until Invoke succeeds the component belongs to this method, so each throw below deletes it.
    // pWorker points to the same component and is not deleted separately.
    std::unique_ptr<CQorComponent> pComponent(menu.GetComponent("2095"));
    if (!pComponent)
        throw CQorException(4, (ReservationsPanelText(IDS_UNABLE_TO_CREATE_COMPONENT) + ": 2095").c_str(),
                            strCaption.c_str());
    auto* pWorker = static_cast<IReserveWorker*>(pComponent->ConvertTo("IReserveWorker"));
    if (!pWorker)
        throw CQorException(4, (ReservationsPanelText(IDS_UNABLE_TO_CREATE_INTERFACE) + ": IReserveWorker").c_str(),
                            strCaption.c_str());
    // All the details have to be set before Invoke, since the worker may be running from that call
    // on.
    pWorker->SetAddBarcode(m_sBarcode.c_str());
    pWorker->SetBorrower(m_sBorrower.c_str());
    pWorker->SetEndDate(m_sEndDate.c_str());
    pWorker->SetFuture(m_bFuture != 0);
    pWorker->SetGrabMode(m_bGrabMode != 0);
    // The worker's messages come back to this page, to the handlers mapped in the constructor, and
    // not straight to the desk.
    pWorker->SetHWnd(GetSafeHwnd());
    pWorker->SetRemoteCirc(false);
    pWorker->SetThisCopy(m_bThisCopy != 0);
    // PreAdd and OnPut have set this to 2 before the dialog opened.
    pWorker->SetReserveState(m_nReserveState);
    pWorker->SetBRLK(m_sBRLK.c_str());
    pComponent->UpdateState(nullptr);
    // The release below must wait for this test: released earlier, a component that failed to
    // start would have no owner left to delete it.
    if (!pComponent->Invoke())
        throw CQorException(4, (ReservationsPanelText(IDS_UNABLE_TO_RUN_COMPONENT) + ": 2095").c_str(),
                            strCaption.c_str());
    (void)pComponent.release(); // the worker deletes itself
}

void CReservationsPanel::ResetReserveState()
{
    SetReserveState(0, "", "");
}

// Tells the desk of a change of state and then applies it to the page. A call with the current
// state does nothing at all, so its message is not shown either: text passed with 0 while the
// state is 0 goes nowhere. The third argument is ignored.
void CReservationsPanel::SetReserveState(int nState, const char* pszMessage, const char*)
{
    if (nState == m_nReserveState)
        return;
    // The prompt lives on this method's stack, so the desk may use it only until
    // OnReservationPrompt returns.
    CCirculationPrompt prompt;
    prompt.SetMessage1(pszMessage);
    prompt.m_nAnswer = CCirculationPrompt::ANSWER_NONE;
    prompt.m_nCode = nState;
    prompt.m_pComponent = this;
    if (m_pDesk)
        m_pDesk->OnReservationPrompt(&prompt);
    // Stored before it is applied, which stops a loop: ApplyReserveState(0) calls SetControls,
    // which while browsing asks for state 0 again, and the test at the top ends that second call.
    m_nReserveState = nState;
    ApplyReserveState(nState);
}

// State 0 is idle: the list is free and the buttons follow the base's state. State 1 is an edit or
// a deletion in progress. State 2 is a reservation being added, with the list locked and Add, Put,
// Edit and Delete off. Other values change nothing on the page.
void CReservationsPanel::ApplyReserveState(int nState)
{
    switch (nState)
    {
    case 0:
        UnlockFindDlg();
        SetControls(GetState());
        break;
    case 1:
        GotoDlgCtrl(&m_editExpires);
        break;
    case 2:
        LockFindDlg();
        if (CWnd* pAdd = GetDlgItem(IDC_FM_ADD))
            pAdd->EnableWindow(FALSE);
        EnablePut(0);
        for (int nID : {IDC_FM_EDITSAVE, IDC_FM_DELETE})
            if (CWnd* pButton = GetDlgItem(nID))
                pButton->EnableWindow(FALSE);
        break;
    default:
        break;
    }
}

LRESULT CReservationsPanel::OnReservePrompt(WPARAM, LPARAM lParam)
{
    auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(lParam);
    if (!pPrompt)
        return 0;
    // Copied now because the code is needed after the desk has been given the record, when pPrompt
    // may no longer be read.
    const int nState = pPrompt->m_nCode;
    if (nState == m_nReserveState || !m_pDesk)
    {
        // Shown already: the worker still waits for its answer.
        if (CEvent* pEvent = pPrompt->m_pEvent)
            pEvent->SetEvent();
        return 0;
    }
    // Stored before the desk is called, so a SetReserveState for the same state made during that
    // call has no effect.
    m_nReserveState = nState;
    m_pDesk->OnReservationPrompt(pPrompt); // the record is the desk's to answer from here on
    ApplyReserveState(nState);
    return 0;
}

// Passes the worker's notice on to the desk. With no desk to read it, the event is set here so
// that the sender can go on.
LRESULT CReservationsPanel::OnReserveNotice(WPARAM, LPARAM lParam)
{
    // Sent, not posted: the record is the sender's and must be read before
    // its event lets the sender go on.
    if (m_pDesk)
        m_pDesk->SendMessage(WM_CIRC_NOTICE, 0, lParam);
    else if (auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(lParam); pPrompt && pPrompt->m_pEvent)
        pPrompt->m_pEvent->SetEvent();
    return 0;
}

LRESULT CReservationsPanel::OnReserveDone(WPARAM, LPARAM)
{
    // The new record is there to browse; the controls follow with the
    // worker's final message.
    m_nState = StateBrowse;
    return 0;
}

// Handles a prompt that also names the reservation to select. The key travels in the first
// button's text, so the list can be moved once the prompt has been shown.
LRESULT CReservationsPanel::OnReservePosition(WPARAM wParam, LPARAM lParam)
{
    auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(lParam);
    if (!pPrompt)
        return 0;
    // Both lines must run before OnReservePrompt: the key would be out of reach once the desk has
    // the record, and the button must carry its proper Override text when the desk shows it.
    const CText strKey = pPrompt->GetButton1Text();
    pPrompt->SetButton1Text(ReservationsPanelText(IDS_PROMPT_OVERRIDE).c_str());
    (void)OnReservePrompt(wParam, lParam);
    // If the key is not found, the list goes to the borrower's first reservation instead.
    if (m_pReservations->Seek(m_pReservations->Key(strKey.c_str())))
        PositionFindDlg(0);
    else
    {
        m_pReservations->GoTop();
        PositionFindDlg(0);
    }
    return 0;
}

LRESULT CReservationsPanel::OnReserveRefresh(WPARAM, LPARAM lParam)
{
    // Only the list moves: the state and the controls wait for the final
    // message, which must still find the reservation in progress.
    if (m_pReservations->GoTo(static_cast<long>(lParam)))
        PositionFindDlg(0);
    return 0;
}
