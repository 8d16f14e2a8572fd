// The desk itself: its two layouts, construction, the views and panels it
// owns, the due-date cache, and closing while a chain may still run. See
// CirculateDlg.h for how the pieces meet.
#include "desk/CirculateDlg.h"

#include "CircMessages.h"
#include "circulation/DueDateCache.h"
#include "desk/AvailableReservationsPanel.h"
#include "desk/BookingsPanel.h"
#include "desk/BorrowerLoansList.h"
#include "desk/DispatchPanel.h"
#include "desk/FinesPanel.h"
#include "desk/LoanDetail.h"
#include "desk/LoansPanel.h"
#include "desk/OverrideBar.h"
#include "desk/ReservationFilterView.h"
#include "desk/ReservationsPanel.h"
#include "desk/ReturnDetail.h"
#include "desk/ReturnPanel.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "outside/ControlFactory.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/L2Appl.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/LType.h"
#include "QORDB32/Language.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "win/RedrawHold.h"
#include "win/ScreenSaver.h"
#include "win/Sync.h"
#include "win/Wnd.h"

namespace
{
// Both layouts carry the same controls at the same places; 5730 is the
// larger one, which shows the launcher buttons and leaves out Booking, Fine
// and Disk. EX and EY are the larger layout's extra width and height, given
// to the message area, the borrower box and the mode pages; LY is the row of
// the launcher buttons. Left: the borrower; right: the mode buttons over the
// page area the mode panels share; at the top the message area (where the
// prompt bar shows) and the data entry; the command buttons at the bottom.
#define DESK_ITEMS(LAUNCHER, SMALLONLY, EX, EY, LY)                                                           \
    {.nID = CCirculateDlg::IDC_MESSAGE_ICON, .nKind = DLG_ICON, .x = 4, .y = 4, .cx = 22, .cy = 19},           \
    {.nID = CCirculateDlg::IDC_MESSAGE, .nKind = DLG_STATIC, .pszText = "", .x = 28, .y = 4,                   \
     .cx = 258 + (EX), .cy = 28},                                                                              \
    {.nID = CCirculateDlg::IDC_PROMPT_LABEL, .nKind = DLG_STATIC, .pszText = "Enter borrower barcode",         \
     .x = 294 + (EX), .y = 4, .cx = 128, .cy = 9},                                                             \
    {.nID = CCirculateDlg::IDC_ENTRY, .nKind = DLG_EDIT, .pszText = "", .dwStyle = ES_UPPERCASE | ES_AUTOHSCROLL, \
     .x = 294 + (EX), .y = 15, .cx = 76, .cy = 13},                                                            \
    {.nID = CCirculateDlg::IDC_SEARCH, .nKind = DLG_BUTTON, .pszText = "Search", .pszTip = "Process the barcode", \
     .dwStyle = BS_DEFPUSHBUTTON, .x = 372 + (EX), .y = 14, .cx = 50, .cy = 15},                               \
    {.nID = CCirculateDlg::IDC_BORROWER_BOX, .nKind = DLG_GROUPBOX, .pszText = "Borrower", .x = 4, .y = 36,    \
     .cx = 136, .cy = 188 + (EY)},                                                                             \
    {.nID = CCirculateDlg::IDC_PHOTO, .nKind = DLG_CUSTOM, .x = 10, .y = 48, .cx = 44, .cy = 54},              \
    {.nID = CCirculateDlg::IDC_BORROWER_NAME, .nKind = DLG_EDIT, .pszText = "Name", .dwStyle = ES_READONLY | ES_MULTILINE, \
     .x = 58, .y = 57, .cx = 78, .cy = 22},                                                                    \
    {.nID = CCirculateDlg::IDC_BARCODE, .nKind = DLG_EDIT, .pszText = "Barcode", .dwStyle = ES_READONLY,       \
     .x = 58, .y = 90, .cx = 78, .cy = 13},                                                                    \
    {.nID = CCirculateDlg::IDC_LOCATION, .nKind = DLG_EDIT, .pszText = "Location", .dwStyle = ES_READONLY,     \
     .x = 48, .y = 107, .cx = 88, .cy = 13, .nLabelCx = 38},                                                   \
    {.nID = CCirculateDlg::IDC_CATEGORY, .nKind = DLG_EDIT, .pszText = "Category", .dwStyle = ES_READONLY,     \
     .x = 48, .y = 122, .cx = 88, .cy = 13, .nLabelCx = 38},                                                   \
    {.nID = CCirculateDlg::IDC_STUDENT_LABEL, .nKind = DLG_STATIC, .pszText = "Student code",                  \
     .dwStyle = CTS_HIDDEN, .x = 10, .y = 139, .cx = 56, .cy = 9},                                             \
    {.nID = CCirculateDlg::IDC_STUDENT_CODE, .nKind = DLG_EDIT, .pszText = "", .dwStyle = ES_READONLY | CTS_HIDDEN, \
     .x = 68, .y = 137, .cx = 68, .cy = 13},                                                                   \
    {.nID = CCirculateDlg::IDC_HOUSEBOUND, .nKind = DLG_STATIC, .pszText = "(Housebound)", .dwStyle = CTS_HIDDEN, \
     .x = 10, .y = 152, .cx = 126, .cy = 9},                                                                   \
    {.nID = CCirculateDlg::IDC_INFO, .nKind = DLG_EDIT, .pszText = "Information", .dwStyle = ES_READONLY | ES_MULTILINE, \
     .x = 10, .y = 173, .cx = 126, .cy = 46 + (EY)},                                                          \
    {.nID = CCirculateDlg::MODE_LOANS, .nKind = DLG_BUTTON, .pszText = "Loan", .pszTip = "Lend items",         \
     .x = 144, .y = 36, .cx = 44, .cy = 15},                                                                   \
    {.nID = CCirculateDlg::MODE_BOOKINGS, .nKind = DLG_BUTTON, .pszText = "Booking", .pszTip = "Book items",   \
     .dwStyle = SMALLONLY, .x = 190, .y = 36, .cx = 44, .cy = 15},                                             \
    {.nID = CCirculateDlg::MODE_RESERVATIONS, .nKind = DLG_BUTTON, .pszText = "Reserve", .pszTip = "Reserve titles", \
     .x = 236, .y = 36, .cx = 44, .cy = 15},                                                                   \
    {.nID = CCirculateDlg::MODE_FINES, .nKind = DLG_BUTTON, .pszText = "Fine", .pszTip = "Charge and pay fines", \
     .dwStyle = SMALLONLY, .x = 282, .y = 36, .cx = 44, .cy = 15},                                             \
    {.nID = CCirculateDlg::MODE_RETURNS, .nKind = DLG_BUTTON, .pszText = "Return", .pszTip = "Return items",   \
     .x = 328, .y = 36, .cx = 44, .cy = 15},                                                                   \
    {.nID = CCirculateDlg::MODE_DISPATCH, .nKind = DLG_BUTTON, .pszText = "Dispatch", .pszTip = "Dispatch booked items", \
     .x = 374, .y = 36, .cx = 48, .cy = 15},                                                                   \
    {.nKind = DLG_PAGES, .x = 144, .y = 54, .cx = 278 + (EX), .cy = 170 + (EY)},                               \
    {.nID = CCirculateDlg::IDC_NAME, .nKind = DLG_BUTTON, .pszText = "Name", .pszTip = "Find a borrower by name", \
     .x = 4, .y = 228 + (EY), .cx = 60, .cy = 15},                                                             \
    {.nID = CCirculateDlg::IDC_OVERRIDE, .nKind = DLG_BUTTON, .pszText = "Override", .pszTip = "Allow privilege", \
     .dwStyle = WS_DISABLED, .x = 66, .y = 228 + (EY), .cx = 60, .cy = 15},                                    \
    {.nID = CCirculateDlg::IDC_FINISH, .nKind = DLG_BUTTON, .pszText = "Finish", .pszTip = "Finish with this borrower", \
     .x = 128, .y = 228 + (EY), .cx = 60, .cy = 15},                                                           \
    {.nID = CCirculateDlg::IDC_BORROWER, .nKind = DLG_BUTTON, .pszText = "Borrower", .pszTip = "All loans of the borrower", \
     .dwStyle = WS_DISABLED, .x = 190, .y = 228 + (EY), .cx = 60, .cy = 15},                                   \
    {.nID = CCirculateDlg::IDC_ITEM, .nKind = DLG_BUTTON, .pszText = "Item", .pszTip = "Lend an item not in the catalogue", \
     .dwStyle = WS_DISABLED, .x = 252, .y = 228 + (EY), .cx = 60, .cy = 15},                                   \
    {.nID = CCirculateDlg::IDC_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print the loan slip", \
     .dwStyle = WS_DISABLED, .x = 314, .y = 228 + (EY), .cx = 60, .cy = 15},                                   \
    {.nID = CCirculateDlg::IDC_DISK_TIP, .nKind = DLG_STATIC, .pszText = "{Tip}\nWrite the loans to disk",     \
     .dwStyle = CTS_HIDDEN},                                                                                   \
    {.nID = CCirculateDlg::IDC_DISK, .nKind = DLG_BUTTON, .pszText = "Disk", .dwStyle = WS_DISABLED | CTS_HIDDEN, \
     .x = 4, .y = 245 + (EY), .cx = 60, .cy = 15},                                                             \
    {.nID = 2026, .nKind = DLG_BUTTON, .pszText = "Quick search", .dwStyle = LAUNCHER, .x = 4, .y = LY, .cx = 66, .cy = 15}, \
    {.nID = 2027, .nKind = DLG_BUTTON, .pszText = "Two-term search", .dwStyle = LAUNCHER, .x = 72, .y = LY,    \
     .cx = 78, .cy = 15},                                                                                      \
    {.nID = 2029, .nKind = DLG_BUTTON, .pszText = "Cataloguing", .dwStyle = LAUNCHER, .x = 152, .y = LY,       \
     .cx = 66, .cy = 15},                                                                                      \
    {.nID = 2030, .nKind = DLG_BUTTON, .pszText = "Menu", .dwStyle = LAUNCHER, .x = 220, .y = LY, .cx = 66, .cy = 15}, \
    {.nID = 2028, .nKind = DLG_BUTTON, .pszText = "Circulation", .dwStyle = LAUNCHER, .x = 288, .y = LY,       \
     .cx = 66, .cy = 15},                                                                                      \
    {.nID = 2031, .nKind = DLG_BUTTON, .pszText = "Navigate", .dwStyle = LAUNCHER, .x = 356, .y = LY, .cx = 66, .cy = 15}, \
    {.nID = CCirculateDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .x = 300 + (EX), .y = 245 + (EY), \
     .cx = 60, .cy = 15},                                                                                      \
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close", .x = 362 + (EX), .y = 245 + (EY), .cx = 60, .cy = 15}

// The larger layout's extra room (dialog units).
constexpr int kLargeExtraX = 104;
// The larger layout is 72 units taller (337 against 265): 55 go to the borrower box and the pages,
// and 17 make room for the launcher row.
constexpr int kLargeExtraY = 55;
// With no extra room, the launchers are created hidden and disabled at row 245, so the ids still
// exist for InitDialog to look up.
const DLGITEM s_items5722[] = {DESK_ITEMS(CTS_HIDDEN | WS_DISABLED, 0, 0, 0, 245)};
// The launcher row lies at 262 + 55 = 317, just below the Help and Close row, which starts at 245
// + 55 = 300 and is 15 high. Booking and Fine are the controls hidden here.
const DLGITEM s_items5730[] = {DESK_ITEMS(0, CTS_HIDDEN | WS_DISABLED, kLargeExtraX, kLargeExtraY, 262 + kLargeExtraY)};
const CDlgTemplateReg s_reg5722(5722, "Circulate: Circulation: Kel", s_items5722, 426, 265);
// The width follows from the extra room: 426 + 104 = 530. A change to kLargeExtraX or kLargeExtraY
// has to be carried into these sizes by hand.
const CDlgTemplateReg s_reg5730(5730, "Circulate: Circulation: Kel", s_items5730, 530, 337);

// Closing waits for a running chain in steps of this length, handling its
// messages in between; while the window lives there is no upper bound,
// since a worker that waits on a prompt is answered from the loop and
// every chain ends.
constexpr unsigned kCloseWaitStepMs = 200;
// A chain whose window went first reports to nobody: the desk waits this
// long at most for the framework's runs to end before it goes.
constexpr unsigned kOrphanChainWaitMs = 10000;

// The picture control's scroll-bars property.
constexpr int kPhotoScrollBars = 1;

// In order from left to right on the screen, which is not numeric order: 2028 comes fifth.
// InitDialog pairs entry i with action i, so the two arrays must be changed together.
constexpr int s_anLauncherIds[6] = {2026, 2027, 2029, 2030, 2028, 2031};

// The icon of a pair by layout: the first in the larger one.
const char* IconOf(const char* pszLarge, const char* pszSmall)
{
    // Tests the same build bit as TemplateId, so the icons always go with the layout that was
    // opened.
    return (CQorComponent::m_nCurrentBuild & 2) ? pszLarge : pszSmall;
}
} // namespace

// Builds the views unopened, gives the mode buttons their permissions and wires the handlers. The
// panels are not created until InitDialog, which passes each one the permission its button was
// given here.
CCirculateDlg::CCirculateDlg(CWnd* pParent, CPermission* pPermission, int nMode, int bSelfCirculation)
    : CQorDlg(TemplateId(), pParent, 1, pPermission),
      m_editEntry(true),
      m_nMode(nMode),
      m_bSelfCirculation(bSelfCirculation)
{
    m_pBorrower = std::make_unique<CBorrBarcode>();
    m_pOtherBorrower = std::make_unique<CBorrBarcode>();
    m_pCopy = std::make_unique<CCopyBarcode>();
    m_pLoanBorrower = std::make_unique<CLoanBorrower>();
    m_pLoanHisBorr = std::make_unique<CLoanHisBorr>();
    m_pAvailReservations = std::make_unique<CReservationFilterView>();
    m_pLoanType = std::make_unique<CLType>();
    m_pBorrCat = std::make_unique<CLBorrCat>();
    m_pDueDate = std::make_unique<CLDueDate>();
    m_pCalendar = std::make_unique<CLCalendr>();
    m_pFineled = std::make_unique<CLFineled>();
    m_pAppl = std::make_unique<CL2Appl>();

    // At an ordinary desk each mode button takes the permission of its own component, and falls
    // back on the desk's permission when there is no such component. At a self-circulation desk
    // all six share the desk's permission.
    if (!m_bSelfCirculation)
    {
        const std::pair<CThumbButton*, const char*> aButtons[] = {
            {&m_btnLoan, "057"}, {&m_btnBooking, "2058"}, {&m_btnReserve, "2059"},
            {&m_btnFine, "2060"}, {&m_btnReturn, "2061"}, {&m_btnDispatch, "2073"}};
        CMenuComponents menu;
        for (const auto& [pButton, pszNumber] : aButtons)
        {
            std::unique_ptr<CQorComponent> pComponent(menu.GetComponent(pszNumber));
            if (pComponent)
            {
                pButton->SetPermission(&pComponent->m_Permission);
                // The button was given a pointer into the component, so the component has to live
                // on in this vector. Moving the unique_ptr leaves the component at its address,
                // and the pointer stays good.
                m_vecModeComponents.push_back(std::move(pComponent));
            }
            else
                pButton->SetPermission(pPermission);
        }
    }
    else
    {
        for (CThumbButton* pButton : {&m_btnLoan, &m_btnBooking, &m_btnReserve, &m_btnFine, &m_btnReturn, &m_btnDispatch})
            pButton->SetPermission(pPermission);
    }
    for (CThumbButton* pButton : {&m_btnLoan, &m_btnBooking, &m_btnReserve, &m_btnFine, &m_btnReturn, &m_btnDispatch})
        pButton->SetType(1);
    m_btnPrint.SetType(2);

    // An active language text of X gives the path ".\LangX\".
    m_sLanguagePath = ".\\Lang" + CLanguage::GetActiveLanguage() + "\\";

    for (const char* pszWord : {"OVERRIDE", "RENEW", "FINISH"})
    {
        const std::string strWord = pszWord;
        m_mapCommandWords[CText(strWord)] = CText();
        // Stores every shorter ending of the word, down to its last letter. RENEW gives ENEW, NEW,
        // EW and W; the whole word goes only into m_mapCommandWords, because the loop starts at 1.
        for (std::size_t i = 1; i < strWord.size(); ++i)
            m_mapCommandTails[CText(strWord.substr(i))] = CText();
    }

    MapCommand(IDC_SEARCH, BN_CLICKED, &CCirculateDlg::OnSearch);
    MapCommand(IDC_ENTRY, EN_CHANGE, &CCirculateDlg::OnDataEntryChanged);
    // The ids of the mode buttons are the MODE_ values themselves, so one handler can take the id
    // it receives as the mode to enter.
    for (int nID : {MODE_LOANS, MODE_BOOKINGS, MODE_RESERVATIONS, MODE_FINES, MODE_RETURNS, MODE_DISPATCH, MODE_BORROWER_LOANS})
        MapCommandRange(nID, nID, BN_CLICKED, &CCirculateDlg::OnModeButton);
    MapCommand(IDC_ITEM, BN_CLICKED, &CCirculateDlg::OnItem);
    MapCommand(IDC_OVERRIDE, BN_CLICKED, &CCirculateDlg::OnOverride);
    MapCommand(IDC_FINISH, BN_CLICKED, &CCirculateDlg::OnFinish);
    MapCommand(IDC_NAME, BN_CLICKED, &CCirculateDlg::OnName);
    MapCommand(ID_CLEAR_MESSAGE, BN_CLICKED, &CCirculateDlg::OnClearMessage);
    MapCommand(IDC_ITEM_STATUS, BN_CLICKED, &CCirculateDlg::OnItemStatus);
    // At a self-circulation desk the Disk button is the Inquiry button.
    if (bSelfCirculation)
        MapCommand(IDC_DISK, BN_CLICKED, &CCirculateDlg::RunInquiry);
    else
        MapCommand(IDC_DISK, BN_CLICKED, &CCirculateDlg::WriteLoansToDisk);
    MapCommand(CLoansPanel::IDC_DATE_DUE, BN_CLICKED, &CCirculateDlg::OnDateDue);
    MapCommand(IDC_PRINT, BN_CLICKED, &CCirculateDlg::PrintLoanSlip);
    MapCommand(IDC_RENEW_MEMBERSHIP, BN_CLICKED, &CCirculateDlg::RenewMembership);

    // CBorrowerLoansList::OnRenew sends this message and waits for the result. An answer of 0
    // makes it stop and post WM_CIRC_FINISH, which is mapped below.
    MapMessage(WM_CIRC_ENTER_LOAN, &CCirculateDlg::OnEnterLoan);
    MapMessage(WM_CIRC_PROMPT_OVERRIDE, &CCirculateDlg::OnPromptOverride);
    MapMessage(WM_CIRC_PROMPT_FINISH, &CCirculateDlg::OnPromptFinish);
    MapMessage(WM_CIRC_FINISH, &CCirculateDlg::OnFinishMessage);
    MapMessage(WM_CIRC_PROMPT, &CCirculateDlg::OnPromptMessage);
    MapMessage(WM_CIRC_NOTICE, &CCirculateDlg::OnNotice);
    MapMessage(WM_CIRC_WORKER_STATUS, &CCirculateDlg::OnWorkerStatusMessage);
    MapMessage(WM_CIRC_SECURITY_COMMAND, &CCirculateDlg::OnSecurityCommand);
    MapMessage(WM_CIRC_REMOVE_LOAN, &CCirculateDlg::OnRemoveLoan);
    MapMessage(WM_CIRC_ENABLE_CONTROL, &CCirculateDlg::OnEnableControl);
    MapMessage(WM_SYSCOMMAND, &CCirculateDlg::OnSysCommand);
    MapMessage(WM_DESTROY, &CCirculateDlg::OnDestroyMessage);
}

// The order matters: the chain ends first, then the desk's prompts and the bar go, then the
// window, then the panels and last the details. Each step may still use what is freed after it.
CCirculateDlg::~CCirculateDlg()
{
    EndChainForClosing();
    for (CCirculationPrompt* pPrompt : m_arrPrompts)
        if (pPrompt->m_pComponent == this)
            delete pPrompt;
    m_arrPrompts.clear();
    delete m_pOverrideBar;
    m_pOverrideBar = nullptr;
    // The desk's WM_DESTROY clears the borrower through the panels, so the
    // window goes while they are still whole.
    if (IsOpen())
        DestroyWindow();
    // The pointers are null if InitDialog never got as far as creating the panels, which the test
    // below allows for. An open panel loses its window before it is deleted.
    for (CQorDlg* pPanel : std::initializer_list<CQorDlg*>{
             m_pDispatchPanel, m_pLoansPanel, m_pBookingsPanel, m_pReservationsPanel, m_pFinesPanel,
             m_pReturnPanel, m_pBorrowerLoansList, m_pAvailableReservations})
    {
        if (pPanel && pPanel->IsOpen())
            pPanel->DestroyWindow();
        delete pPanel;
    }
    // When workers still use a detail, EndChainForClosing has set its pointer to null, and these
    // deletes then do nothing.
    delete m_pLoanDetail;
    delete m_pReturnDetail;
}

void CCirculateDlg::EndChainForClosing()
{
    // Both flags are set before anything else, so code that runs from the message loop below
    // already sees the desk as closing.
    m_bClosing = true;
    m_bWaitingForDeskLoan = false;
    // A chain still running posts to this window and may wait on a prompt:
    // mark it failed, answer every prompt with Finish and let the chain end
    // before the detail and the window go. Its end comes as a message to
    // the window, so the wait is only while the window lives.
    if (m_pLoanDetail)
        m_pLoanDetail->SetFailed(true);
    if (m_pReturnDetail)
        m_pReturnDetail->SetFailed(true);
    // Only the UI thread can handle the window's messages, so a call from any other thread marks
    // the chain as failed and leaves without waiting.
    if (!IsUIThread())
        return;
    auto windowGone = [this] { return GetSafeHwnd() == nullptr; };
    // Runs until both details are gone and no prompt is queued, or until the window goes. A queued
    // prompt is answered at once. Otherwise messages are handled for up to 200 ms at a time, and
    // the wait ends early when the chain ends, a new prompt arrives or the window is gone.
    while ((m_pLoanDetail || m_pReturnDetail || !m_arrPrompts.empty()) && !windowGone())
    {
        if (!m_arrPrompts.empty())
            OnFinish();
        else
            (void)PumpMessagesUntil(
                [&] { return (!m_pLoanDetail && !m_pReturnDetail) || !m_arrPrompts.empty() || windowGone(); },
                kCloseWaitStepMs);
    }
    // Without a chain the questions still queued are the desk's own.
    if (!m_pLoanDetail && !m_pReturnDetail)
        return;
    // The window went before the chain ended: its workers' reports go
    // nowhere and they stop waiting for answers, so the questions still
    // queued may have gone with the workers that asked them: they are let
    // go unread (a desk's own among them is not freed). The workers end by
    // themselves; the desk waits for the framework's runs, bounded, and
    // leaves a detail still in use to its workers rather than free it under
    // them.
    m_arrPrompts.clear();
    m_pCurrentPrompt = nullptr;
    m_pPromptEvent = nullptr;
    // If the runs end within the 10000 ms, the detail pointers stay set and the destructor frees
    // the details. If not, both pointers are dropped here.
    if (!PumpMessagesUntil([] { return CQorComponent::WaitForInvoked(0); }, kOrphanChainWaitMs))
    {
        m_pLoanDetail = nullptr;
        m_pReturnDetail = nullptr;
    }
}

// Covers a window destroyed by any route other than the destructor, such as Close on a modeless
// desk. From the destructor the chain has already been dealt with.
BOOL CCirculateDlg::DestroyWindow()
{
    // The chain ends while its window can still hear it end.
    if (GetSafeHwnd() != nullptr && (m_pLoanDetail || m_pReturnDetail || !m_arrPrompts.empty()))
        EndChainForClosing();
    return CQorDlg::DestroyWindow();
}

UINT CCirculateDlg::TemplateId()
{
    // CBorrowerLoansList::TemplateId tests the same bit, so the desk and that page open in
    // matching layouts.
    return (CQorComponent::m_nCurrentBuild & 2) ? 5730 : 5722;
}

void CCirculateDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_MESSAGE_ICON, m_stMessageIcon);
    DDX_Control(pDX, IDC_MESSAGE, m_stMessage);
    DDX_Control(pDX, IDC_BORROWER_BOX, m_stBorrowerBox);
    DDX_Control(pDX, IDC_PROMPT_LABEL, m_stPromptLabel);
    DDX_Control(pDX, IDC_HOUSEBOUND, m_stHousebound);
    DDX_Control(pDX, IDC_STUDENT_CODE, m_editStudentCode);
    DDX_Control(pDX, IDC_STUDENT_LABEL, m_stStudentLabel);
    DDX_Control(pDX, IDC_SEARCH, m_btnSearch);
    DDX_Control(pDX, IDC_NAME, m_btnName);
    DDX_Control(pDX, IDC_OVERRIDE, m_btnOverride);
    DDX_Control(pDX, IDC_FINISH, m_btnFinish);
    DDX_Control(pDX, IDC_BORROWER, m_btnBorrower);
    DDX_Control(pDX, IDC_ITEM, m_btnItem);
    DDX_Control(pDX, IDC_PRINT, m_btnPrint);
    DDX_Control(pDX, IDC_DISK, m_btnDisk);
    DDX_Control(pDX, IDC_DISK_TIP, m_stDiskTip);
    DDX_Control(pDX, IDC_HELP, m_btnHelp);
    DDX_Control(pDX, IDC_ENTRY, m_editEntry);
    DDX_Control(pDX, MODE_LOANS, m_btnLoan);
    DDX_Control(pDX, MODE_BOOKINGS, m_btnBooking);
    DDX_Control(pDX, MODE_RESERVATIONS, m_btnReserve);
    DDX_Control(pDX, MODE_FINES, m_btnFine);
    DDX_Control(pDX, MODE_RETURNS, m_btnReturn);
    DDX_Control(pDX, MODE_DISPATCH, m_btnDispatch);
    // These texts are copies: a new value shows on the screen only after UpdateData(FALSE), and
    // UpdateData(TRUE) overwrites them with what the controls hold.
    DDX_Text(pDX, IDC_BARCODE, m_sBarcodeText);
    DDX_Text(pDX, IDC_BORROWER_NAME, m_sNameText);
    DDX_Text(pDX, IDC_INFO, m_sInfoText);
    DDX_Text(pDX, IDC_CATEGORY, m_sCategoryText);
    DDX_Text(pDX, IDC_LOCATION, m_sLocationText);
}

CThumbButton& CCirculateDlg::GetModeButton(int nMode)
{
    switch (nMode)
    {
    case MODE_BOOKINGS: return m_btnBooking;
    case MODE_RESERVATIONS: return m_btnReserve;
    case MODE_FINES: return m_btnFine;
    case MODE_RETURNS: return m_btnReturn;
    case MODE_DISPATCH: return m_btnDispatch;
    // Modes without a button of their own, MODE_BORROWER_LOANS among them, get the Loan button, so
    // the caller always has a valid reference.
    default: return m_btnLoan;
    }
}

// Opens the views the constructor made. It must run before LoadDueDates, which reads the due date,
// category and calendar views.
void CCirculateDlg::OpenDeskViews()
{
    m_pBorrower->MustUse(1, 1);
    m_pOtherBorrower->MustUse(1, 1);
    m_pCopy->MustUse(1, 1);
    m_pLoanBorrower->MustUse(1, 1);
    m_pLoanHisBorr->MustUse(1, 1);
    m_pAvailReservations->MustUse(1, 1);
    m_pLoanType->MustUse(1, 1);
    m_pBorrCat->MustUse(1, 1);
    m_pDueDate->MustUse(1, 1);
    m_pCalendar->MustUse(1, 1);
    m_pFineled->MustUse(1, 1);
    m_pAppl->MustUse(1, 1);
}

int CCirculateDlg::InitDialog()
{
    // The override rights are worked out once, at opening, and kept as 1 or 0. A change to the
    // group parameters therefore shows the next time the desk is opened.
    m_bMayOverrideRenew = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetOverRenew()) ? 1 : 0;
    m_bMayOverrideFine = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetOverFine()) ? 1 : 0;
    m_bMayOverrideLarge = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetOverLarge()) ? 1 : 0;
    m_bMayOverrideResv = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetOverResv()) ? 1 : 0;
    m_bMayOverrideUnAuth = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetOverUnAuth()) ? 1 : 0;
    m_bMayOverrideODue = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetOverODue()) ? 1 : 0;
    m_bMayOverrideMax = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetOverMax()) ? 1 : 0;
    m_bMayMultiResv = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetMultiResv()) ? 1 : 0;

    // When the base fails, the method leaves before any view is opened or any panel is created.
    const int nResult = CQorDlg::InitDialog();
    if (!nResult)
        return nResult;

    OpenDeskViews();
    LoadDueDates();
    m_nTransactionState = 0;
    m_nBookingState = 0;
    m_nReservationState = 0;
    m_nDispatchState = 0;
    m_nReturnState = 0;
    for (double& d : m_adblRemaining)
        d = 0;

    m_imgPhoto.Create("", 0, 0, 0, 80, 100, this, IDC_PHOTO);
    // The photo fills its fixed frame, scaled to fit, with no zoom or
    // scroll controls round it.
    if (CHostedControl* pPhoto = m_imgPhoto.GetControl())
        pPhoto->SetProperty(kPhotoScrollBars, "0");

    // Panels, each a page of its mode in the page set.
    const bool bSelf = m_bSelfCirculation != 0;
    // A panel left out of the page set never shows.
    auto refuse = [](CQorDlg& panel, CThumbButton& button, bool& bRefused) {
        // The panel is still created and kept, only hidden and left out of the pages, so its
        // pointer remains usable. The flag is what the choice of a starting mode further down
        // looks at.
        bRefused = true;
        panel.ShowWindow(SW_HIDE);
        button.EnableWindow(FALSE);
        button.ShowWindow(SW_HIDE);
    };
    // At an ordinary desk this is true whatever the groups say, since access there goes by the
    // buttons' permissions. Only a self-circulation desk checks the group list.
    auto allowed = [bSelf](const CText& strGroups) { return !bSelf || CQorControl::GroupsIntersect(strGroups); };

    // Each panel takes its mode, its button and that button's permission, then gets its window
    // through Create, and only after that becomes a page.
    m_pDispatchPanel = new CDispatchPanel(this, MODE_DISPATCH, &m_btnDispatch, m_btnDispatch.GetPermission());
    m_pDispatchPanel->Create(this);
    // A self-circulation desk has no dispatch, whatever the groups. No flag is kept because
    // dispatch is not among the starting modes tried below.
    if (bSelf)
    {
        m_pDispatchPanel->ShowWindow(SW_HIDE);
        m_btnDispatch.EnableWindow(FALSE);
        m_btnDispatch.ShowWindow(SW_HIDE);
    }
    else
        m_tabPages.AddPage(m_pDispatchPanel);

    m_pLoansPanel = new CLoansPanel(this, MODE_LOANS, &m_btnLoan, m_btnLoan.GetPermission());
    m_pLoansPanel->Create(this);
    if (allowed(CQorControl::m_sParams.GetAllowLoan()))
        m_tabPages.AddPage(m_pLoansPanel);
    else
        refuse(*m_pLoansPanel, m_btnLoan, m_bLoansRefused);

    m_pBookingsPanel = new CBookingsPanel(this, MODE_BOOKINGS, &m_btnBooking, m_btnBooking.GetPermission());
    m_pBookingsPanel->Create(this);
    if (allowed(CQorControl::m_sParams.GetAllowBook()))
        m_tabPages.AddPage(m_pBookingsPanel);
    else
        refuse(*m_pBookingsPanel, m_btnBooking, m_bBookingsRefused);

    m_pReservationsPanel = new CReservationsPanel(this, MODE_RESERVATIONS, &m_btnReserve, m_btnReserve.GetPermission());
    m_pReservationsPanel->Create(this);
    if (allowed(CQorControl::m_sParams.GetAllowResv()))
        m_tabPages.AddPage(m_pReservationsPanel);
    else
        refuse(*m_pReservationsPanel, m_btnReserve, m_bReservationsRefused);

    m_pFinesPanel = new CFinesPanel(this, MODE_FINES, &m_btnFine, m_btnFine.GetPermission());
    m_pFinesPanel->Create(this);
    // Fines are left out at every self-circulation desk, with no group that could allow them.
    if (bSelf)
        refuse(*m_pFinesPanel, m_btnFine, m_bFinesModeRefused);
    else
        m_tabPages.AddPage(m_pFinesPanel);

    m_pReturnPanel = new CReturnPanel(this, MODE_RETURNS, &m_btnReturn, m_btnReturn.GetPermission());
    m_pReturnPanel->Create(this);
    if (allowed(CQorControl::m_sParams.GetAllowRetn()))
        m_tabPages.AddPage(m_pReturnPanel);
    else
        refuse(*m_pReturnPanel, m_btnReturn, m_bReturnsRefused);

    // The last two pages have no mode button and are added at either kind of desk. The loans list
    // takes this desk as its parent and applies the self-circulation limits itself by asking
    // IsSelfCirculation.
    m_pBorrowerLoansList = new CBorrowerLoansList(this);
    m_pBorrowerLoansList->Create(this);
    m_tabPages.AddPage(m_pBorrowerLoansList);
    m_pAvailableReservations = new CAvailableReservationsPanel(this);
    m_pAvailableReservations->Create(this);
    m_tabPages.AddPage(m_pAvailableReservations);

    {
        CMenuComponents menu;
        std::unique_ptr<CQorComponent> pFines(menu.GetComponent("2060"));
        // A banned fines component takes the button away at an ordinary desk too, although the
        // page stays in the set. The component is needed only for this question and is freed at
        // the end of the block.
        if (pFines && pFines->IsBanned())
        {
            m_btnFine.EnableWindow(FALSE);
            m_btnFine.ShowWindow(SW_HIDE);
        }
    }

    m_btnSearch.SetIconName("IDI_SEARCH");
    m_btnSearch.EnableWindow(TRUE);
    ShowMessage("", 0);
    // Makes Search the default button, so Enter after typed or scanned text processes the entry.
    SetDefID(IDC_SEARCH);

    m_btnName.SetIconName(IconOf("IDI_JNR_PERSON", "IDI_BAR_PERSON"));
    m_btnOverride.SetIconName(IconOf("IDI_INQ_OK", "IDI_BAR_OK"));
    m_btnFinish.SetIconName(IconOf("IDI_INQ_CANCEL", "IDI_BAR_CANCEL"));
    m_btnBorrower.SetIconName(IconOf("IDI_INQ_OPEN", "IDI_BAR_OPEN"));
    m_btnItem.SetIconName(IconOf("IDI_JNR_ADD", "IDI_BAR_ADD"));
    m_btnPrint.SetIconName(IconOf("IDI_INQ_PRINT", "IDI_BAR_PRINT"));
    m_btnHelp.SetIconName(IconOf("IDI_JNR_HELP", "IDI_BAR_HELP"));
    if (!bSelf)
        m_btnDisk.SetIconName(IconOf("IDI_JNR_SAVE", "IDI_BAR_SAVE"));

    bool bNameAllowed = !bSelf;
    // An ordinary desk offers the Name button unless SRCHBYBORR lists groups and the operator is
    // in none of them. An empty list, or a table with no record, leaves the button in place.
    if (bNameAllowed && m_pAppl->IsOpen() && m_pAppl->GoTop())
    {
        const CText strGroups = m_pAppl->GetString("SRCHBYBORR");
        if (!strGroups.IsEmpty() && !CQorControl::GroupsIntersect(strGroups))
            bNameAllowed = false;
    }
    if (!bNameAllowed)
    {
        m_btnName.EnableWindow(FALSE);
        m_btnName.ShowWindow(SW_HIDE);
    }

    if (bSelf)
    {
        m_btnItem.EnableWindow(FALSE);
        m_btnItem.ShowWindow(SW_HIDE);
        // Here the Disk button gets the look of the inquiry button, to go with the constructor,
        // which mapped its click to RunInquiry for this kind of desk.
        m_btnDisk.SetIconName(IconOf("IDI_JNR_BINOCULARS", "IDI_BAR_BINOCULARS"));
        m_btnDisk.SetWindowText(CText(430, true).c_str());
        // The tip is a hidden static whose text starts with the {Tip} line, so the prefix has to
        // be kept when the wording changes.
        m_stDiskTip.SetWindowText(("{Tip}\n" + CText(430, true)).c_str());
        // Both layouts create this button hidden and disabled, so it has to be enabled and shown
        // explicitly.
        m_btnDisk.EnableWindow(TRUE);
        m_btnDisk.ShowWindow(SW_SHOWNA);
        if (CWnd* pInfo = GetDlgItem(IDC_INFO))
        {
            pInfo->EnableWindow(FALSE);
            pInfo->ShowWindow(SW_HIDE);
        }
        // Replaces the mode given to the constructor with the first one not refused, in the order
        // loans, bookings, reservations, returns. With loans refused and bookings allowed, the
        // desk starts in MODE_BOOKINGS.
        if (!m_bLoansRefused)
            m_nMode = MODE_LOANS;
        else if (!m_bBookingsRefused)
            m_nMode = MODE_BOOKINGS;
        else if (!m_bReservationsRefused)
            m_nMode = MODE_RESERVATIONS;
        else if (!m_bReturnsRefused)
            m_nMode = MODE_RETURNS;
        else
            return 0; // no mode for this operator: the dialog ends with 3
    }

    const bool bLarge = (CQorComponent::m_nCurrentBuild & 2) != 0;
    // Matched by index with s_anLauncherIds: 2026 gets 4, 2027 gets 5, 2029 gets 2, 2030 gets 0,
    // 2028 gets 1 and 2031 gets 999.
    const int anActions[6] = {4, 5, 2, 0, 1, 999};
    for (int i = 0; i < 6; ++i)
    {
        m_abtnLaunchers[i].SetAction(anActions[i]);
        CWnd* pButton = GetDlgItem(s_anLauncherIds[i]);
        if (!pButton)
            continue;
        // The smaller layout hides all six launchers. In the larger one they show, but 2028 stays
        // disabled.
        if (!bLarge)
        {
            pButton->EnableWindow(FALSE);
            pButton->ShowWindow(SW_HIDE);
        }
        else if (s_anLauncherIds[i] == 2028)
            pButton->EnableWindow(FALSE);
    }
    return nResult;
}

void CCirculateDlg::PostInitDialog()
{
    // Messages already waiting are handled before the desk starts work. The no-close count is held
    // meanwhile, and m_bInitialised is set only afterwards, so handlers that run here still see
    // the desk as not ready.
    IncNoClose();
    PumpWaitingMessages();
    DecNoClose();
    CQorDlg::PostInitDialog();

    m_bInitialised = 1;
    // A borrower who walks away is finished when the screen saver starts.
    if (m_bSelfCirculation)
        WatchScreenSaver(GetSafeHwnd());
    EnableNameButton(1);
    EnableModeButtons(1);
    SetBorrower("");

    // Enter the starting mode through its button so the switch always runs.
    const int nStart = m_nMode;
    // Picks a current mode that is sure to differ from the one to enter: a start in returns first
    // pretends to be in loans, and any other start pretends to be in returns.
    m_nMode = nStart == MODE_RETURNS ? MODE_LOANS : MODE_RETURNS;
    OnModeButton(static_cast<UINT>(nStart));
    // Comes last, after the mode switch, so the first barcode lands in the entry field whatever
    // the switch did to the focus.
    m_editEntry.SetFocus();
}

void CCirculateDlg::PostEndDialog()
{
    m_bWaitingForDeskLoan = false;
}

void CCirculateDlg::Size(int nStep)
{
    // The base moves the controls first, because the bar below is placed by the new position of
    // the message icon.
    CQorDlg::Size(nStep);
    // Zero means that no message icon is set. Any other value is the id of a system icon, since
    // LoadIcon is given no module.
    if (m_nMessageIcon)
        m_stMessageIcon.SetIcon(LoadIcon(nullptr, static_cast<UINT>(m_nMessageIcon)));
    if (m_pOverrideBar)
    {
        int x = 0, y = 0, cx = 0, cy = 0;
        m_stMessageIcon.GetWindowRect(x, y, cx, cy);
        // The bar's width and height are kept unscaled and multiplied afresh at each step, so
        // rounding does not build up. A width of 200 at scale 1.5 gives 300.
        const double dScale = GetScale(nStep);
        const int nWidth = static_cast<int>(m_nOverrideBarWidth * dScale);
        const int nHeight = static_cast<int>(m_nOverrideBarHeight * dScale);
        if (CQorControl::m_sParams.GetRTLReading())
            x = x + cx - nWidth;
        m_pOverrideBar->MoveWindow(x, y, nWidth, nHeight);
    }
}

void CCirculateDlg::OnOK()
{
    // Scanner Enter presses the default button (Search); OK itself closes.
    if (m_bBusy)
        return;
    Close(IDOK);
}

void CCirculateDlg::Close(int nResult)
{
    // OnOK and OnCancel both leave through here, so the prompt is closed and the daily counts are
    // written before the window goes, whichever way the desk was closed.
    ClosePrompt();
    WriteDailyCounts(nResult);
    if (IsModal())
        EndDialog(nResult);
    else
        DestroyWindow(); // a desk opened modeless (a test's) closes at once
}

void CCirculateDlg::OnCancel()
{
    // Escape must not close the desk while a chain runs or a panel edits or
    // reserves, nor the self-circulation desk that its exit barcode closes.
    if (m_bBusy || m_nFineEditState == 1 || m_nReservationState == 1 ||
        (m_bSelfCirculation && !CQorControl::m_sParams.GetExitBC().IsEmpty()))
        return;
    // Escape and the Close button give the same result as OK, so WriteDailyCounts gets IDOK from
    // either. A self-circulation desk with no exit barcode set can be closed this way too.
    Close(IDOK);
}

// The due-date cache for loans made today (circulation/DueDateCache.h), with
// the rules' keys and dates in table order beside it. Remembers the day it
// was computed for, so StartLoan can see a new day.
void CCirculateDlg::LoadDueDates()
{
    // Emptied first because the callback below only appends. A second load for a new day would
    // otherwise leave the old day's entries in front of the new ones.
    m_astrAuthorisedKeys.clear();
    m_astrDueDateTexts.clear();
    // The date is read once and used for both the remembered day and the cache, so the two agree
    // even if midnight passes during the load.
    const CDate today = CDate::GetSysDate();
    m_dDueDatesOf = today;
    LoadDueDateCache(today, *m_pDueDate, *m_pBorrCat, m_pCalendar.get(), m_mapDueDates,
                     [this](const CText& strKey, const CDate& date) {
                         // Key and date text are added in the same call, so entry i of one list
                         // always belongs to entry i of the other.
                         m_astrAuthorisedKeys.push_back(strKey);
                         m_astrDueDateTexts.push_back(date.Export(-2));
                     });
}
