// The desk's commands and messages that start no transaction of their own:
// finding a borrower by name, the returned item's status, the message line,
// the screen saver and closing of a self-circulation desk, the desk's own
// prompts, the states through which the bookings and fines panels drive the
// desk's buttons, the catalogue inquiry and the library security device.
// UI thread only; the workers reach these through the desk's window
// messages (see CirculateDlg.h).
#include "desk/CirculateDlg.h"

#include "CircMessages.h"
#include "CircTexts.h"
#include "desk/OverrideBar.h"
#include "desk/ReturnPanel.h"
#include "dialogs/ItemStatusDlg.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "win/ScreenSaver.h"
#include "win/SerialPort.h"
#include "win/User.h"

#include <memory>
#include <string>

namespace
{
constexpr int ICON_COMMANDS_ERROR = CCirculationPrompt::ICON_STOP;
constexpr int ICON_COMMANDS_WARNING = CCirculationPrompt::ICON_EXCLAMATION;
constexpr int ICON_COMMANDS_INFORMATION = CCirculationPrompt::ICON_INFORMATION;

// The find list of borrowers by name: a list, OK and Cancel.
const DLGITEM s_aFindNameItems[] = {
    {.nID = 1000, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL, .cx = 240},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Take this borrower", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_regFindName(CCirculateDlg::IDD_FIND_NAME, "Name: Circulate: Circulation: Kel",
                                    s_aFindNameItems);
constexpr int kFindNameLines = 11;

constexpr const char* kInquiryComponent = "148";
constexpr const char* kBookingFailSound = "BookingFail.wav";
// The security device's line: 1200 baud, no parity, 8 data bits, 1 stop bit.
constexpr const char* kSecurityLine = "1200,n,8,1";
constexpr const char* kDefaultSecurityPort = "COM2:";
constexpr const char* kNoSecurityDevice = "NUL:";
// The catalogue status codes that mark an item gone, and found again.
bool IsGoneStatus(const CText& s) { return s == "D" || s == "M"; }
bool IsFoundStatus(const CText& s) { return s == "F" || s == "R"; }

} // namespace

// ---- commands ------------------------------------------------------------------------

void CCirculateDlg::OnName()
{
    BeforeCommand();
    ShowMessage("", 0);
    m_editEntry.SetFocus();
    SetBorrower("");
    CBorrName names;
    if (!names.Use(0, 1))
        return;
    CFindDlg find(IDD_FIND_NAME, this, 1, nullptr);
    find.SetIndex(0, &names);
    find.SetField("BORROWER_NAME_ROLLCLASS");
    find.SetNumLines(kFindNameLines);
    if (find.DoModal() != IDOK || names.RecNo() < 0)
        return;
    // The list leaves the name view on the chosen record.
    SetBorrower(names.GetString("BARCODE").c_str());
}

void CCirculateDlg::OnClearMessage()
{
    BeforeCommand();
    ShowMessage("", 0);
    m_editEntry.SetFocus();
}

// The catalogue status of the item just returned. The copy stays locked
// while the operator chooses, so that no other desk changes it meanwhile.
// A copy another desk holds is left alone, with a warning: its status must
// not be written over a change in progress there.
void CCirculateDlg::OnItemStatus()
{
    BeforeCommand();
    ShowMessage("", 0);
    m_editEntry.SetFocus();
    const CDate today = CDate::GetSysDate();
    const CText strBarcode = m_sReturnBarcode.AllTrim();
    CCopyBarcode& copy = *m_pCopy;
    if (strBarcode.IsEmpty() || !copy.IsOpen() || !copy.Seek(copy.Key(strBarcode.c_str())))
        return;
    const long nRecNo = copy.RecNo();
    const CRecordLock lock(copy, 1);
    if (!lock.IsLocked())
    {
        ShowMessage(CText(IDS_ITEM_STATUS_IN_USE, true).c_str(), ICON_COMMANDS_WARNING);
        return;
    }

    const CText strOld = copy.GetString("STATUS");
    CItemStatusDlg dlg(this);
    dlg.SetStatus(strOld.c_str());
    (void)dlg.DoModal();
    if (!dlg.IsAccepted())
        return;
    copy.GoTo(nRecNo);
    const CText strNew = dlg.GetStatus().AllTrim();
    // The copy and its log record are one change; a library busy at another
    // workstation is said, not silently passed over.
    if (strNew != strOld)
    try
    {
        CDBTransaction transaction("change the item's status");
        CLogFileScope log(copy, strBarcode.c_str());
        if (log.IsOpen())
        {
            if (IsGoneStatus(strNew))
                copy.Replace("DISPMISS", today);
            else if (IsFoundStatus(strNew))
            {
                copy.Replace("PREVMISS", copy.GetDate("DISPMISS"));
                copy.Replace("DISPMISS", "");
            }
            else if (!copy.GetDate("DISPMISS").IsEmpty())
                copy.Replace("DISPMISS", "");
            copy.Replace("STATUS", strNew);
            copy.Replace("STATUSDESC", CCirculationHelper::StatusDescription(strNew));
            copy.ReplaceRecord();
            log.Close();
        }
        transaction.Commit();
    }
    catch (CException* pEx)
    {
        copy.GoTo(nRecNo);
        pEx->ReportError();
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        copy.GoTo(nRecNo);
        ex.ReportError();
    }
    if (m_pReturnPanel && m_pReturnPanel->IsOpen())
    {
        const CText strDesc = copy.GetString("STATUSDESC");
        m_pReturnPanel->m_editStatus.SetWindowText(
            (strDesc.AllTrim().IsEmpty() ? copy.GetString("STATUS") : strDesc).c_str());
    }
}

// ---- window messages ---------------------------------------------------------------------

// The screen saver starting at a self-circulation desk means the borrower
// walked away: a desk-started wait is let go; otherwise the borrower is
// finished and a return desk starts afresh.
LRESULT CCirculateDlg::OnSysCommand(WPARAM wParam, LPARAM lParam)
{
    (void)CWnd::DefWindowProc(WM_SYSCOMMAND, wParam, lParam);
    if ((wParam & 0xFFF0) != SC_SCREENSAVE || !m_bSelfCirculation)
        return 0;
    if (m_bWaitingForDeskLoan)
    {
        m_bWaitingForDeskLoan = false;
        return 0;
    }
    // Three, as the borrower's loans list sends them: each one answers the
    // prompt or borrower state that the one before left behind.
    for (int i = 0; i < 3; ++i)
        PostMessage(WM_CIRC_FINISH);
    if (m_nMode == MODE_RETURNS)
    {
        m_nMode = MODE_LOANS;
        OnModeButton(MODE_RETURNS);
    }
    return 0;
}

LRESULT CCirculateDlg::OnDestroyMessage(WPARAM, LPARAM)
{
    // A window that goes without the desk's DestroyWindow (a loop ended
    // from outside) still has its handle here: the chain ends while it can
    // report its end.
    if (m_pLoanDetail || m_pReturnDetail || !m_arrPrompts.empty())
        EndChainForClosing();
    // The borrower leaves with the desk; a desk-started wait ends with it.
    UnwatchScreenSaver(GetSafeHwnd());
    m_bWaitingForDeskLoan = false;
    SetBorrower("");
    return 0;
}

// ---- the desk's own prompts and the panels' states ----------------------------------------

CCirculationPrompt* CCirculateDlg::RaisePrompt(const char* pszMessage1, int nIcon, const char* pszMessage2,
                                               const char* pszSound1, const char* pszSound2, CEvent* pEvent)
{
    std::unique_ptr<CCirculationPrompt> pPrompt(NewDeskPrompt(nIcon));
    pPrompt->m_pEvent = pEvent;
    pPrompt->m_nAnswer = CCirculationPrompt::ANSWER_NONE;
    pPrompt->SetMessage1(pszMessage1 ? pszMessage1 : "");
    pPrompt->SetMessage2(pszMessage2 ? pszMessage2 : "");
    pPrompt->SetSound1(pszSound1 ? pszSound1 : "");
    pPrompt->SetSound2(pszSound2 ? pszSound2 : "");
    CCirculationPrompt* pQueued = pPrompt.release();
    QueuePrompt(pQueued);
    return pQueued;
}

void CCirculateDlg::SetBookingState(int nState, const char* pszMessage, const char* pszInformation)
{
    if (!m_bInitialised)
        return;
    if (nState != m_nBookingState)
    {
        if (m_nBookingState == 0)
            m_btnBorrower.EnableWindow(FALSE);
        else if (m_nBookingState == 1)
            EnableModeButtons(1);
    }
    m_nBookingState = nState;
    EnableNameButton(nState == 0 ? 1 : 0);
    switch (nState)
    {
    case 0:
        m_editEntry.SetFocus();
        if (m_nBorrowerState == 7 || m_nBorrowerState == 6)
        {
            m_btnBorrower.EnableWindow(TRUE);
            m_btnFinish.EnableWindow(TRUE);
        }
        break;
    case 1:
        ShowMessage("", 0);
        EnableModeButtons(0);
        m_btnFinish.EnableWindow(FALSE);
        break;
    case 2:
    {
        const CText strInformation(pszInformation);
        if (!strInformation.AllTrim().IsEmpty())
            ShowMessage(strInformation.c_str(), ICON_COMMANDS_INFORMATION);
        const CText strMessage(pszMessage);
        if (!strMessage.AllTrim().IsEmpty())
        {
            // A failed booking can only be finished: the prompt offers no
            // Override, also when it is shown after a prompt queued before.
            CCirculationPrompt* pPrompt = RaisePrompt(strMessage.c_str(), ICON_COMMANDS_ERROR, "", kBookingFailSound,
                                                      "", nullptr);
            pPrompt->m_bButton1Shown = false;
            if (m_pOverrideBar && m_pCurrentPrompt == pPrompt)
            {
                m_pOverrideBar->m_btnOverride.EnableWindow(FALSE);
                m_pOverrideBar->m_btnOverride.ShowWindow(SW_HIDE);
                m_btnOverride.EnableWindow(FALSE);
            }
        }
        // Finish ends the failed booking (the bookings panel resets), so it
        // is offered also when there was nothing to prompt.
        m_btnFinish.EnableWindow(TRUE);
        break;
    }
    default:
        break;
    }
}

void CCirculateDlg::SetFineEditState(int nState)
{
    if (!m_bInitialised)
        return;
    if (nState != m_nFineEditState)
    {
        if (m_nFineEditState == 0)
        {
            m_btnBorrower.EnableWindow(FALSE);
            m_btnFinish.EnableWindow(FALSE);
        }
        else if (m_nFineEditState == 1)
            EnableModeButtons(1);
    }
    m_nFineEditState = nState;
    EnableNameButton(nState == 0 ? 1 : 0);
    if (nState == 1)
    {
        if (m_stMessage.GetSafeHwnd())
            m_stMessage.SetWindowText("");
        EnableModeButtons(0);
    }
    else if (nState == 0)
    {
        m_editEntry.SetFocus();
        if (m_nBorrowerState == 7 || m_nBorrowerState == 6)
        {
            m_btnBorrower.EnableWindow(TRUE);
            m_btnFinish.EnableWindow(TRUE);
        }
    }
}

// ---- the catalogue inquiry ----------------------------------------------------------------

// Only a self-circulation desk offers the inquiry, and the person at it is a
// borrower: the inquiry gets no right to change anything, and the right to
// print only when the library allows enquiry printing.
void CCirculateDlg::RunInquiry()
{
    std::unique_ptr<CQorComponent> pInquiry(CMenuComponents().GetComponent(kInquiryComponent));
    if (!pInquiry)
        throw CQorException(4, CText(IDS_INQUIRY_NOT_CREATED, true).c_str(), "");
    const unsigned nRights = CQorControl::m_sParams.GetEnquiryPr() ? CPermission::RightPrint : 0u;
    pInquiry->m_Permission.SetRights(nRights);
    pInquiry->m_DlgPermission.SetRights(nRights);
    if (!pInquiry->Do(true))
        throw CQorException(4, CText(IDS_INQUIRY_NOT_RUN, true).c_str(), "");
    pInquiry.reset();
    SetFocus();
}

// ---- the library security device ----------------------------------------------------------

// Opened, set and closed for every command, so that nothing holds the port
// between loans. The port name's device comes from the settings file
// (win/SerialPort.h). The line is set from the device name, so that a port
// written without its colon ("COM2") still gets 1200,n,8,1.
int CCirculateDlg::SendSecurityCommand(char cRequest)
{
    CText strPort = CQorControl::m_sParams.GetPlesconPort().AllTrim();
    if (strPort.str() == kNoSecurityDevice)
        return 1;
    if (strPort.IsEmpty())
        strPort = kDefaultSecurityPort;
    const std::string strDevice = strPort.str().substr(0, strPort.str().find(':'));
    CSerialPort port;
    if (!port.Open(strDevice.c_str()))
    {
        MessageBeep(MB_SIMPLEBEEP);
        return 0;
    }
    // Settings and write may fail unseen: the device is an aid, the loan or
    // return goes on whatever it does.
    (void)port.SetLine((strDevice + ":" + kSecurityLine).c_str());
    const char cByte = cRequest == '+' ? 'R' : 'I';
    (void)port.Write(&cByte, 1);
    port.Close();
    return 1;
}
