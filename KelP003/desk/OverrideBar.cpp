/*
 * Lays a prompt with two buttons over the desk's message area and reports which one was chosen.
 * The constructor opens the window itself, and InitDialog dresses the buttons from the prompt. A
 * click, a hot key or the self-circulation timer all end in Answer, which posts one of two message
 * numbers to the desk. SetMessage starts that timer, so SetSelfCirculation has to be called before
 * it. The bar stays open after an answer until its owner destroys it.
 */
#include "desk/OverrideBar.h"

#include "CircMessages.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "rules/CirculationPrompt.h"
#include "win/Wnd.h"

namespace
{
// Both ids belong to the desk's window, not to the bar: OnBarcodeText looks them up through
// m_pDesk.
constexpr int IDC_DESK_ENTRY = 1054;
constexpr int IDC_DESK_SEARCH = 1075;
// A self-circulation borrower who leaves a prompt alone this long is
// answered Finish, so the desk is free for the next one.
constexpr UINT_PTR kSelfTimer = 1;
constexpr UINT kSelfTimeoutMs = 15000;

// The bar covers the desk's message area (icon and message) with its own
// opaque background: the icon, the two message lines wrapped beside it, and
// the two buttons stacked at the right so both always show whole. W is the
// message area's width in dialog units.
#define BAR_ITEMS(W)                                                                                          \
    {.nID = COverrideBar::IDC_ICON, .nKind = DLG_ICON, .x = 2, .y = 4, .cx = 22, .cy = 19},                    \
    {.nID = COverrideBar::IDC_MESSAGE, .nKind = DLG_STATIC, .pszText = "", .x = 26, .y = 1,                    \
     .cx = (W) - 26 - 66, .cy = 26},                                                                           \
    {.nID = COverrideBar::IDC_OVERRIDE_TIP, .nKind = DLG_STATIC, .pszText = "{Tip}\nAllow privilege",          \
     .dwStyle = CTS_HIDDEN},                                                                                   \
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "Override", .dwStyle = BS_ICON, .x = (W) - 64, .y = 0,       \
     .cx = 62, .cy = 13},                                                                                      \
    {.nID = COverrideBar::IDC_FINISH_TIP, .nKind = DLG_STATIC, .pszText = "{Tip}\nDo NOT allow privilege",     \
     .dwStyle = CTS_HIDDEN},                                                                                   \
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Finish", .dwStyle = BS_ICON | BS_DEFPUSHBUTTON,         \
     .x = (W) - 64, .y = 14, .cx = 62, .cy = 13}

// With W = 282 the message gets 190 units and the buttons start at 218, ending 2 short of the
// right edge. With W = 386 it gets 294 and they start at 322. The second button ends at y = 27,
// within the height of 28.
const DLGITEM s_items5710[] = {BAR_ITEMS(282)};
const DLGITEM s_items5738[] = {BAR_ITEMS(386)};
const CDlgTemplateReg s_reg5710(5710, "Override", s_items5710, 282, 28);
const CDlgTemplateReg s_reg5738(5738, "Override", s_items5738, 386, 28);
} // namespace

COverrideBar::COverrideBar(UINT nOverride, UINT nFinish, CWnd* pDesk, CCirculationPrompt* pPrompt)
    : CQorDlg(TemplateId(), pDesk, 2, nullptr),
      m_pDesk(pDesk),
      m_nOverrideMessage(nOverride),
      m_nFinishMessage(nFinish),
      m_pPrompt(pPrompt)
{
    // Both buttons get the same id list and the same key buffer, so keys typed on one still count
    // when the focus moves to the other.
    m_lstButtonIds = {IDOK, IDCANCEL};
    for (CBarcodeButton* pButton : {&m_btnOverride, &m_btnFinish})
    {
        pButton->SetButtonList(&m_lstButtonIds);
        pButton->SetBuffer(&m_sKeys);
    }
    MapMessage(WM_BARCODE_BUTTON, &COverrideBar::OnBarcodeButton);
    MapMessage(WM_BARCODE_TEXT, &COverrideBar::OnBarcodeText);
    MapMessage(WM_TIMER, &COverrideBar::OnTimerMessage);
    // Comes last because opening the window leads to InitDialog, which reads m_pPrompt and works
    // on the buttons set up above.
    Create(pDesk);
}

// The window has to go here, while the control members still exist. By the time the base
// destructor runs they are already destroyed.
COverrideBar::~COverrideBar()
{
    if (IsOpen())
        DestroyWindow();
}

UINT COverrideBar::TemplateId()
{
    return (CQorComponent::m_nCurrentBuild & 2) ? 5738 : 5710;
}

void COverrideBar::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_MESSAGE, m_stMessage);
    DDX_Control(pDX, IDCANCEL, m_btnFinish);
    DDX_Control(pDX, IDC_FINISH_TIP, m_stFinishTip);
    DDX_Control(pDX, IDOK, m_btnOverride);
    DDX_Control(pDX, IDC_OVERRIDE_TIP, m_stOverrideTip);
    DDX_Control(pDX, IDC_ICON, m_stIcon);
}

int COverrideBar::InitDialog()
{
    const int nResult = CQorDlg::InitDialog();
    // Without a prompt the bar keeps the texts and icons of its template. An empty text or icon
    // name in a prompt likewise leaves that default in place.
    if (!m_pPrompt)
        return nResult;
    const CCirculationPrompt& prompt = *m_pPrompt;
    if (!prompt.GetButton1Text().IsEmpty())
        m_stOverrideTip.SetWindowText(("{Tip}\n" + prompt.GetButton1Text()).c_str());
    if (!prompt.GetButton1Icon().IsEmpty())
        m_btnOverride.SetIcon(LoadIcon(nullptr, prompt.GetButton1Icon().c_str()));
    // Disabling matters as much as hiding: OnBarcodeButton tests only the enabled state, so a
    // button that was merely hidden would still answer to its hot key.
    if (!prompt.m_bButton1Shown)
    {
        m_btnOverride.EnableWindow(FALSE);
        m_btnOverride.ShowWindow(SW_HIDE);
    }
    if (!prompt.GetButton2Text().IsEmpty())
        m_stFinishTip.SetWindowText(("{Tip}\n" + prompt.GetButton2Text()).c_str());
    if (!prompt.GetButton2Icon().IsEmpty())
        m_btnFinish.SetIcon(LoadIcon(nullptr, prompt.GetButton2Icon().c_str()));
    if (!prompt.m_bButton2Shown)
    {
        m_btnFinish.EnableWindow(FALSE);
        m_btnFinish.ShowWindow(SW_HIDE);
    }
    // The button stays visible here but refuses clicks and hot keys. The self-circulation timer
    // can still answer Finish, because it calls OnCancel directly.
    if (!prompt.m_bButton2Enabled)
        m_btnFinish.EnableWindow(FALSE);
    return nResult;
}

// Both lines go into one static control, joined by a line break. With an empty second line no
// break is added, so the text does not end in a blank line.
void COverrideBar::SetMessage(const char* pszLine1, const char* pszLine2)
{
    m_sMessage1 = pszLine1;
    m_sMessage2 = pszLine2;
    CText strText = m_sMessage1;
    if (!m_sMessage2.IsEmpty())
        strText += "\n" + m_sMessage2;
    m_stMessage.SetWindowText(strText.c_str());
    // Setting a timer that is already running starts it afresh, so each new message gives the
    // borrower the full 15 seconds.
    if (m_bSelfCirculation)
        SetTimer(GetSafeHwnd(), kSelfTimer, kSelfTimeoutMs);
}

// Modes 0 and 1 share the renew icon, but only mode 0 changes the caption. Other modes leave the
// caption as it is, which is why Answer writes "Override" itself before it asks for mode 2.
void COverrideBar::SetOverrideMode(int nMode)
{
    const bool bRenew = nMode == 0 || nMode == 1;
    m_btnOverride.SetIcon(LoadIcon(nullptr, bRenew ? "IDI_BAR_RENEW" : "IDI_BAR_OK"));
    const char* pszTip = nMode == 0 ? "{Tip}\nRenew: renew the loan"
                         : nMode == 1 ? "{Tip}\nRenew: renew membership"
                                      : "{Tip}\nOverride: allow this privilege";
    m_stOverrideTip.SetWindowText(pszTip);
    if (nMode == 0)
        m_btnOverride.SetWindowText("Renew");
}

void COverrideBar::ResetFinishButton()
{
    m_btnFinish.SetIcon(LoadIcon(nullptr, "IDI_BAR_CANCEL"));
    m_stFinishTip.SetWindowText("{Tip}\nDo NOT allow privilege");
}

// Outside self-circulation a disabled button is shown too, greyed. SW_SHOWNA shows it without
// activating it.
void COverrideBar::ShowOverrideButton()
{
    const bool bShow = m_btnOverride.IsWindowEnabled() || !m_bSelfCirculation;
    m_btnOverride.ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
}

// The base version is not called, so the bar is not closed from here: the desk does that when it
// handles the posted message.
void COverrideBar::OnOK()
{
    Answer(m_nOverrideMessage);
}

void COverrideBar::OnCancel()
{
    Answer(m_nFinishMessage);
}

void COverrideBar::Answer(UINT nMessage)
{
    // Both buttons back to their defaults: the bar answers once.
    m_btnOverride.SetWindowText("Override");
    m_btnFinish.SetWindowText("Do NOT allow privilege");
    SetOverrideMode(2);
    ResetFinishButton();
    // Posted, not sent: the desk closes the bar in reply, and that must not happen while this
    // method is still using the window. The timer is then stopped so that it cannot add a second
    // answer.
    if (m_pDesk)
        m_pDesk->PostMessage(nMessage, 0, 0);
    KillTimer(GetSafeHwnd(), kSelfTimer);
}

// The mode is tested again because it may have been switched off since the timer was set; such a
// tick is ignored.
LRESULT COverrideBar::OnTimerMessage(WPARAM wParam, LPARAM)
{
    if (wParam == kSelfTimer && m_bSelfCirculation)
    {
        KillTimer(GetSafeHwnd(), kSelfTimer);
        OnCancel();
    }
    return 0;
}

LRESULT COverrideBar::OnBarcodeButton(WPARAM wParam, LPARAM)
{
    // A hot key answers only through a button the operator could press: a
    // disabled one stands for a right the operator does not have.
    if (wParam == IDOK && m_btnOverride.IsWindowEnabled())
        OnOK();
    else if (wParam == IDCANCEL && m_btnFinish.IsWindowEnabled())
        OnCancel();
    return 1;
}

// Text read while the bar has the focus is meant for the desk, so it goes into the desk's entry
// box and a search command follows. The prompt itself stays unanswered. A null text clears the
// box.
LRESULT COverrideBar::OnBarcodeText(WPARAM, LPARAM lParam)
{
    if (!m_pDesk)
        return 1;
    const char* pszText = reinterpret_cast<const char*>(lParam);
    CWnd* pEntry = m_pDesk->GetDlgItem(IDC_DESK_ENTRY);
    if (pEntry)
        pEntry->SetWindowText(pszText ? pszText : "");
    CWnd* pSearch = m_pDesk->GetDlgItem(IDC_DESK_SEARCH);
    // Posted after the entry box is filled, so the search finds the new text there. If the search
    // button is not found, the command still goes out with a null handle.
    m_pDesk->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_DESK_SEARCH, 0),
                         reinterpret_cast<LPARAM>(pSearch ? pSearch->GetSafeHwnd() : nullptr));
    return 1;
}
