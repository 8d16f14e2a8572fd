// CQorDlg over a Qt dialog (life and dispatch: QorDlg.h), and the data
// exchange helpers. The widgets are built in internal/dlg/DlgBuilder.cpp.
#include "QORDB32/QorDlg.h"

#include "QORDB32/DlgControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/ThumbTab.h"
#include "QORDB32/internal/dlg/DlgNative_p.h"
#include "win/User.h"

#include <QApplication>
#include <QCursor>
#include <QBoxLayout>
#include <QLayout>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <cstdint>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// The class library's standard data exchange texts.
constexpr const char* kEnterInteger = "Please enter an integer.";
constexpr const char* kEnterNumber = "Please enter a number.";
constexpr const char* kIntegerRange = "Please enter an integer between %ld and %ld.";
constexpr const char* kNumberRange = "Please enter a number between %g and %g.";
constexpr const char* kMaxChars = "Enter no more than %d characters.";
// The class library's Help command (ID_HELP).
constexpr int kIdHelp = 57670;
// The toolkit's pixmap cache for the whole program, KB (see Open).
constexpr int kPixmapCacheKb = 2048;

// Thrown by CDataExchange::Fail; caught only by UpdateData.
struct CExchangeFailed
{
};

// Returns an empty text for one that holds only blanks, which both parsers below then refuse.
std::string Trimmed(const std::string& str)
{
    std::size_t b = str.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    std::size_t e = str.find_last_not_of(" \t\r\n");
    return str.substr(b, e - b + 1);
}

// Accepts the text only when the whole of it is one decimal number in the range of long; otherwise
// value stays as it was. " 42 " gives 42, while "42a" stops at the 'a' and is refused.
bool ParseLong(const std::string& strText, long& value)
{
    std::string str = Trimmed(strText);
    if (str.empty())
        return false;
    // strtol reports overflow through errno and does not clear it on success, so an error left by
    // an earlier call would look like one here.
    errno = 0;
    char* pEnd = nullptr;
    long n = std::strtol(str.c_str(), &pEnd, 10);
    if (errno != 0 || *pEnd != '\0')
        return false;
    value = n;
    return true;
}

// Follows the rules of ParseLong: blanks around the number are dropped, anything after it refuses
// the text, and value changes only on success.
bool ParseDouble(const std::string& strText, double& value)
{
    std::string str = Trimmed(strText);
    if (str.empty())
        return false;
    errno = 0;
    char* pEnd = nullptr;
    double f = std::strtod(str.c_str(), &pEnd); // C locale: '.' decimals
    if (errno != 0 || *pEnd != '\0')
        return false;
    value = f;
    return true;
}

// Shows the message first and then leaves through the exception of Fail, so it does not return.
// The DDX functions below depend on that: their assignment after Refuse is reached only with a
// good value.
void Refuse(CDataExchange* pDX, const std::string& strMessage)
{
    pDX->m_pDlgWnd->MessageBoxA(strMessage.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

template <class... Args>
std::string Format(const char* pszFormat, Args... args)
{
    // A text longer than 255 characters is cut, not overrun.
    char sz[256];
    std::snprintf(sz, sizeof sz, pszFormat, args...);
    return sz;
}
} // namespace

// ---- CDataExchange and the DDX_ helpers ---------------------------------------

CWnd* CDataExchange::PrepareCtrl(int nID)
{
    // Remembered even when the control is missing. The DDV checks are given no control number, so
    // Fail finds the control through this one; a check must therefore directly follow the DDX call
    // of its field.
    m_nLastID = nID;
    return m_pDlgWnd->GetDlgItem(nID);
}

// Puts the user back at the field last exchanged and unwinds DoDataExchange by exception, so the
// fields after it are not exchanged.
void CDataExchange::Fail()
{
    if (CWnd* pControl = m_pDlgWnd->GetDlgItem(m_nLastID))
    {
        pControl->SetFocus();
        if (auto* pEdit = dynamic_cast<CEdit*>(pControl))
            pEdit->SetSel(0, -1);
    }
    throw CExchangeFailed{};
}

// Hands the template's control nID over from the object that owns its record now to the member
// rControl. Once the member is bound the call does nothing, so DoDataExchange may repeat it in
// either direction. A missing control throws here, while the other DDX functions skip it.
void DDX_Control(CDataExchange* pDX, int nID, CCtrlWnd& rControl)
{
    if (rControl.GetNative())
        return;
    CQorDlg* pDlg = pDX->m_pDlgWnd;
    CQorDlgPrivate* d = pDlg->GetPrivate();
    CNativeCtrl* pNative = d ? d->Find(nID) : nullptr;
    if (!pNative)
        throw CQorException(4, ("Dialog " + std::to_string(pDlg->GetTemplateID()) + " has no control " + std::to_string(nID)).c_str());
    pDX->m_nLastID = nID;

    // The member takes over what the control shows now.
    CCtrlWnd* pOld = pNative->pOwner;
    std::string strText;
    bool bEnabled = true;
    bool bVisible = true;
    if (pOld)
    {
        strText = pOld->GetWindowTextString();
        bEnabled = pOld->IsWindowEnabled();
        bVisible = pOld->IsWindowVisible();
        // Detached before the new owner is bound, so two objects are never bound to the record at
        // once.
        pOld->AttachNative(nullptr);
        auto it = std::find_if(d->vecOwnControls.begin(), d->vecOwnControls.end(),
                               [pOld](const std::unique_ptr<CCtrlWnd>& p) { return p.get() == pOld; });
        // Only an object the dialog holds in vecOwnControls is destroyed; another owner, such as a
        // second member, is just detached. After the erase pOld points to a deleted object and
        // must not be used.
        if (it != d->vecOwnControls.end())
        {
            pOld->DestroyWindow();
            d->vecOwnControls.erase(it);
        }
    }
    rControl.SetWindowText(strText);
    rControl.EnableWindow(bEnabled);
    rControl.ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
    // A member that still has a window handle is moved under this dialog with the new number; one
    // without gets its handle now.
    if (rControl.GetSafeHwnd())
    {
        rControl.SetParent(pDlg);
        rControl.SetDlgCtrlID(nID);
    }
    else
        rControl.CreateHandle(pDlg, static_cast<UINT>(nID));
    rControl.AttachNative(pNative);
}

void DDX_Text(CDataExchange* pDX, int nID, CText& value)
{
    CWnd* pControl = pDX->PrepareCtrl(nID);
    if (!pControl)
        return;
    if (pDX->m_bSaveAndValidate)
        value = pControl->GetWindowTextString();
    else
        pControl->SetWindowText(value.c_str());
}

// The member keeps its old value when the text is no number, because Refuse throws before the
// assignment.
void DDX_Text(CDataExchange* pDX, int nID, long& value)
{
    CWnd* pControl = pDX->PrepareCtrl(nID);
    if (!pControl)
        return;
    if (pDX->m_bSaveAndValidate)
    {
        long n = 0;
        if (!ParseLong(pControl->GetWindowTextString(), n))
            Refuse(pDX, kEnterInteger);
        value = n;
    }
    else
        pControl->SetWindowText(std::to_string(value));
}

void DDX_Text(CDataExchange* pDX, int nID, int& value)
{
    long n = value;
    DDX_Text(pDX, nID, n);
    if (pDX->m_bSaveAndValidate)
    {
        // Where long has 64 bits, 3000000000 parses as a long but does not fit an int and is
        // refused here.
        if (n < INT32_MIN || n > INT32_MAX)
            Refuse(pDX, kEnterInteger);
        value = static_cast<int>(n);
    }
}

// Loading writes 15 significant digits, so 0.1 appears as 0.1 and not with the remainder of its
// binary form.
void DDX_Text(CDataExchange* pDX, int nID, double& value)
{
    CWnd* pControl = pDX->PrepareCtrl(nID);
    if (!pControl)
        return;
    if (pDX->m_bSaveAndValidate)
    {
        double f = 0;
        if (!ParseDouble(pControl->GetWindowTextString(), f))
            Refuse(pDX, kEnterNumber);
        value = f;
    }
    else
        pControl->SetWindowText(Format("%.15g", value));
}

void DDX_Check(CDataExchange* pDX, int nID, int& value)
{
    auto* pButton = dynamic_cast<CButton*>(pDX->PrepareCtrl(nID));
    if (!pButton)
        return;
    if (pDX->m_bSaveAndValidate)
        value = pButton->GetCheck();
    else
        pButton->SetCheck(value);
}

// The value is the position of the checked radio in its group, not its number: with radios 1001,
// 1002 and 1003 in template order and 1002 checked, it becomes 1. No radio checked gives -1, and
// loading -1 clears the whole group.
void DDX_Radio(CDataExchange* pDX, int nID, int& value)
{
    pDX->PrepareCtrl(nID);
    CQorDlgPrivate* d = pDX->m_pDlgWnd->GetPrivate();
    if (!d)
        return;
    // The group: the radio nID and the radios after it up to the next group.
    std::vector<int> vecIDs;
    const DLGITEM* pFirst = d->tpl.FindItem(nID);
    if (!pFirst)
        return;
    // Template order decides the group, not the numbers. The first radio's own WS_GROUP is
    // ignored, as it starts the group; a later WS_GROUP or an item of another kind ends it.
    for (const DLGITEM* p = pFirst; p < d->tpl.pItems + d->tpl.nItems; ++p)
    {
        if (p->nKind != DLG_RADIO || (p != pFirst && (p->dwStyle & WS_GROUP)))
            break;
        vecIDs.push_back(p->nID);
    }
    if (pDX->m_bSaveAndValidate)
    {
        value = -1;
        for (std::size_t i = 0; i < vecIDs.size(); ++i)
            if (auto* pButton = GetDlgItemAs<CButton>(pDX->m_pDlgWnd, vecIDs[i]); pButton && pButton->GetCheck() == BST_CHECKED)
            {
                value = static_cast<int>(i);
                break;
            }
    }
    else
    {
        for (std::size_t i = 0; i < vecIDs.size(); ++i)
            if (auto* pButton = GetDlgItemAs<CButton>(pDX->m_pDlgWnd, vecIDs[i]))
                pButton->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nID, int& value)
{
    auto* pCombo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nID));
    if (!pCombo)
        return;
    if (pDX->m_bSaveAndValidate)
        value = pCombo->GetCurSel();
    else
        pCombo->SetCurSel(value);
}

void DDX_LBIndex(CDataExchange* pDX, int nID, int& value)
{
    auto* pList = dynamic_cast<CListBox*>(pDX->PrepareCtrl(nID));
    if (!pList)
        return;
    if (pDX->m_bSaveAndValidate)
        value = pList->GetCurSel();
    else
        pList->SetCurSel(value);
}

// Checks only while saving. The DDX call before it has stored the number already, so after a
// refusal the member holds the refused value and the caller must go by the FALSE of UpdateData.
void DDV_MinMaxLong(CDataExchange* pDX, long value, long nMin, long nMax)
{
    if (pDX->m_bSaveAndValidate && (value < nMin || value > nMax))
        Refuse(pDX, Format(kIntegerRange, nMin, nMax));
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int nMin, int nMax)
{
    DDV_MinMaxLong(pDX, value, nMin, nMax);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double fMin, double fMax)
{
    if (pDX->m_bSaveAndValidate && (value < fMin || value > fMax))
        Refuse(pDX, Format(kNumberRange, fMin, fMax));
}

void DDV_MaxChars(CDataExchange* pDX, const CText& value, int nChars)
{
    // QString counts UTF-16 units, not bytes: "Müller" takes 7 bytes in UTF-8 but counts as 6 and
    // passes a limit of 6.
    if (pDX->m_bSaveAndValidate && QString::fromUtf8(value.c_str()).size() > nChars)
        Refuse(pDX, Format(kMaxChars, nChars));
}

// ---- CQorDlg ------------------------------------------------------------------------

CQorDlg::CQorDlg(UINT nIDTemplate, CWnd* pParent, int nKind, CPermission* pPermission)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParent), m_nKind(nKind), m_pPermission(pPermission)
{
}

CQorDlg::CQorDlg(UINT nIDTemplate, CWnd* pParent, int nKind, CPermission* pPermission, int nTab, CThumbButton* pButton)
    : CQorDlg(nIDTemplate, pParent, nKind, pPermission)
{
    m_nTab = nTab;
    m_pThumbButton = pButton;
}

// A dialog still open here is taken down at once, with delete and not with deleteLater as in
// Close, since the object its widgets report to is going away.
CQorDlg::~CQorDlg()
{
    if (m_pPageSet)
        m_pPageSet->RemovePage(this);
    // The widgets go with the dialog; PostEndDialog of a derived class can no
    // longer run here, so a modeless dialog should be destroyed first.
    if (m_pPrivate)
    {
        CDlgControl::DialogClosed(this);
        // The wait cursor is set for the whole application, so holds still open are released here;
        // otherwise it would stay after the dialog is gone.
        while (m_nWaitCursor > 0)
            EndWaitCursor();
        // The records are freed with m_pPrivate, so no control object may keep pointing at one.
        for (auto& [nID, pNative] : m_pPrivate->mapNatives)
            if (pNative->pOwner)
                pNative->pOwner->AttachNative(nullptr);
        if (m_pPrivate->pWidget)
        {
            m_pPrivate->pWidget->Detach();
            delete m_pPrivate->pWidget.data();
        }
    }
}

// Looks the template up first, so an unknown one returns -1 without a run. RunModal is given both
// ways to run the dialog: fnShow enters the event loop, and fnScripted lets a handler act in the
// user's place.
INT_PTR CQorDlg::DoModal()
{
    CDlgTemplate tpl;
    if (!CDlgTemplate::Find(m_nIDTemplate, tpl))
        return -1;
    CModalRequest request;
    request.pDialog = this;
    request.nIDTemplate = m_nIDTemplate;
    request.strCaption = tpl.strCaption;
    request.fnShow = [this] { return RunShown(); };
    request.fnScripted = [this](const std::function<INT_PTR(CWnd*)>& fnHandler) { return RunScripted(fnHandler); };
    return ::RunModal(request);
}

namespace
{
// How far a dialog opened from another modal dialog steps down and right of
// it, in pixels.
constexpr int kCascadeStep = 36;

// A dialog opened from a modal dialog, which waits under it, steps down and
// right of that dialog, kept on its screen: centred on the same spot, the
// two (or three) would read as one window with its fields twice.
void CascadeOverModalParent(QWidget* pWidget)
{
    auto* pParent = qobject_cast<QDialog*>(pWidget->parentWidget());
    // Only a visible, modal top-level QDialog counts as the dialog underneath; with another parent
    // the position is left alone.
    if (!pParent || !pParent->isVisible() || !pParent->isModal() || !pParent->isWindow())
        return;
    // Sized first, because the clamping below needs the width and height the dialog will have.
    pWidget->adjustSize();
    QPoint pt = pParent->frameGeometry().topLeft() + QPoint(kCascadeStep, kCascadeStep);
    if (const QScreen* pScreen = pParent->screen())
    {
        const QRect rcScreen = pScreen->availableGeometry();
        // A parent at x 100 gives 136. On a screen with its right edge at 1919 a dialog 800 wide
        // goes no further than 1119. The left bound is applied last, so a dialog wider than the
        // screen keeps its left edge on it.
        pt.setX(std::max(rcScreen.left(), std::min(pt.x(), rcScreen.right() - pWidget->width())));
        pt.setY(std::max(rcScreen.top(), std::min(pt.y(), rcScreen.bottom() - pWidget->height())));
    }
    pWidget->move(pt);
}
} // namespace

INT_PTR CQorDlg::RunShown()
{
    if (!Open(true))
        return m_nResult;
    CQorDlgPrivate* d = m_pPrivate.get();
    // Open also succeeds with bEnded set, when InitDialog refused or ended the dialog; the loop is
    // then skipped and that result returned.
    if (!d->bEnded)
    {
        CascadeOverModalParent(d->pWidget);
        // Queued, so PostInitDialog runs once exec is handling events; called directly here it
        // would run before the dialog is shown.
        QMetaObject::invokeMethod(d->pWidget, [this] { Guarded([this] { PostInitDialog(); }); }, Qt::QueuedConnection);
        // Tells EndDialog that a loop is running and that done must be called to leave it.
        d->bInExec = true;
        d->pWidget->exec();
        d->bInExec = false;
        // A loop ended from outside the dialog (the program ending) leaves
        // it as Cancel would.
        if (!d->bEnded)
            m_nResult = IDCANCEL;
    }
    Close();
    return m_nResult;
}

// Does the work of RunShown without entering exec: opens the dialog on the UI thread, calls
// PostInitDialog directly, lets the handler work the controls and closes. The result is the
// dialog's own if it ended itself, else what the handler returned.
INT_PTR CQorDlg::RunScripted(const std::function<INT_PTR(CWnd*)>& fnHandler)
{
    INT_PTR nResult = IDCANCEL;
    qordlg::RunOnUIThread([&] {
        if (!Open(true))
        {
            nResult = m_nResult;
            return;
        }
        m_pPrivate->bScripted = true;
        try
        {
            if (!m_pPrivate->bEnded)
                Guarded([this] { PostInitDialog(); });
            if (!m_pPrivate->bEnded)
            {
                // The script fills controls and presses buttons; a dialog it
                // did not close ends with the script's answer untouched.
                INT_PTR nAnswer = fnHandler(this);
                // m_pPrivate is tested again because the handler may have destroyed the dialog.
                if (m_pPrivate && !m_pPrivate->bEnded)
                {
                    // A hold left by IncNoClose would only postpone EndDialog, so the holds and
                    // the pending result are dropped before the script's answer is set.
                    m_nNoClose = 0;
                    m_bEndPending = false;
                    EndDialog(static_cast<int>(nAnswer));
                }
            }
        }
        catch (...)
        {
            // An exception of the handler goes on to the caller, but the dialog is closed first;
            // left open, it would make the next Open return false.
            Close();
            throw;
        }
        nResult = m_nResult;
        Close();
    });
    return nResult;
}

BOOL CQorDlg::Create(CWnd* pParent)
{
    // A null parent keeps the one given to the constructor.
    if (pParent)
        m_pParentWnd = pParent;
    return Open(false) ? TRUE : FALSE;
}

BOOL CQorDlg::Create(UINT nIDTemplate, CWnd* pParent)
{
    // The template is fixed while the dialog is open; Create then fails in Open.
    if (!m_pPrivate)
        m_nIDTemplate = nIDTemplate;
    return Create(pParent);
}

// Builds the widgets from the template, runs InitDialog and shows a modeless dialog. False means
// there is nothing to run: already open, no such template, destroyed by InitDialog, or a modeless
// dialog whose InitDialog refused. A modal dialog that was refused returns true with bEnded set,
// and its caller closes it.
bool CQorDlg::Open(bool bModal)
{
    if (m_pPrivate)
        return false;
    // The style keeps what it draws in the toolkit's pixmap cache, which may
    // grow to 10 MB; a button with a style sheet (the current mode's thumb
    // button) makes a new entry each time it is drawn, so a desk open all
    // day would grow by that much. Drawing fits in far less
    // (bench/desk_memory).
    static const bool s_bCacheSet = [] {
        QPixmapCache::setCacheLimit(kPixmapCacheKb);
        return true;
    }();
    (void)s_bCacheSet;
    // Kept local until the template is found, so a failed lookup leaves the dialog closed and able
    // to be opened later.
    auto pPrivate = std::make_unique<CQorDlgPrivate>();
    if (!CDlgTemplate::Find(m_nIDTemplate, pPrivate->tpl))
    {
        m_nResult = -1;
        return false;
    }
    m_pPrivate = std::move(pPrivate);
    CQorDlgPrivate* d = m_pPrivate.get();
    d->bModal = bModal;
    // One object can be opened several times; the result, the holds and the default button of the
    // last run must not carry over into this one.
    m_nResult = 0;
    m_bEndPending = false;
    m_nNoClose = 0;
    m_nDefID = IDOK;
    // The first button with BS_DEFPUSHBUTTON wins; without one the default stays IDOK.
    for (std::size_t i = 0; i < d->tpl.nItems; ++i)
        if (d->tpl.pItems[i].nKind == DLG_BUTTON && (d->tpl.pItems[i].dwStyle & BS_DEFPUSHBUTTON))
        {
            m_nDefID = d->tpl.pItems[i].nID;
            break;
        }

    // A page is a child window of its frame; a dialog is only owned by its
    // parent, so the parent's GetDlgItem never finds the dialog's controls.
    bool bChild = m_nKind == 2;
    if (!m_hWnd)
        CreateHandle(bChild ? m_pParentWnd : nullptr, 0);
    QWidget* pParentWidget = nullptr;
    if (auto* pFrame = dynamic_cast<CQorDlg*>(m_pParentWnd); bChild && pFrame && pFrame->m_pPrivate)
    {
        // A placed frame takes a page into its page area when its page set
        // adds it (CThumbTab); until then it is a child of the frame itself.
        pParentWidget = pFrame->m_pPrivate->bPlacedTemplate ? pFrame->m_pPrivate->pWidget.data()
                                                            : pFrame->m_pPrivate->pPageArea;
    }
    else if (m_pParentWnd)
        pParentWidget = static_cast<QWidget*>(m_pParentWnd->GetNativeWidget());
    if (bChild && !pParentWidget)
        bChild = false; // a page without a frame shows as a window of its own
    // A caption set before opening wins over the template's.
    if (GetWindowTextString().empty())
        CWnd::SetWindowText(d->tpl.strCaption);
    qordlg::BuildDialog(this, *d, pParentWidget, bChild);
    // Text and enabled state set before opening reached no widget, because OnWindowTextChanged and
    // OnEnableChanged do nothing without one; they are applied here.
    d->pWidget->setWindowTitle(QString::fromStdString(GetWindowTextString()));
    d->pWidget->setEnabled(IsWindowEnabled());
    if (bChild && pParentWidget->layout())
    {
        pParentWidget->layout()->addWidget(d->pWidget);
        // A frame's page area takes the frame's extra room once it holds a page.
        if (QWidget* pFrameWidget = pParentWidget->parentWidget())
            if (auto* pBox = qobject_cast<QBoxLayout*>(pFrameWidget->layout()))
                pBox->setStretchFactor(pParentWidget, 1);
    }
    if (bChild)
        d->pWidget->setAutoFillBackground(true); // opaque over what lies under it
    // Accelerators added before opening are in the table but have no shortcuts yet.
    InstallAccelerators();
    // Comes before InitDialog; Close and the destructor make the matching DialogClosed call.
    CDlgControl::DialogOpened(this);

    int nInit = 0;
    // An exception in InitDialog is reported by Guarded and then counts as a refusal, the same as
    // a return of 0.
    bool bOk = Guarded([&] { nInit = InitDialog(); });
    if (!m_pPrivate)
        return false; // InitDialog destroyed the dialog
    if (!bOk || nInit == 0)
    {
        // InitDialog may have called EndDialog itself, and its result then stands. Otherwise the
        // dialog ends with 3, and the holds are cleared so that EndDialog acts at once.
        if (!d->bEnded)
        {
            m_nNoClose = 0;
            EndDialog(3);
        }
        // Nobody runs a modeless dialog after this, so it is closed here; a modal one is left to
        // RunShown or RunScripted.
        if (!bModal)
        {
            Close();
            return false;
        }
        return true;
    }
    // Runs after InitDialog, so that a Help command registered there is counted; one added in
    // PostInitDialog comes too late.
    HideIdleHelp();
    if (!bModal)
    {
        // The window's own visible state decides, so InitDialog can keep a modeless dialog hidden
        // with ShowWindow(SW_HIDE).
        if (IsWindowVisible())
            d->pWidget->show();
        Guarded([this] { PostInitDialog(); });
    }
    return true;
}

// Before opening, the entry just waits in the table; on an open dialog the shortcuts are built
// again from the whole table.
void CQorDlg::AddAccelerator(UINT nModifiers, UINT nKey, int nCommand)
{
    m_vecAccelerators.push_back({nModifiers, nKey, nCommand});
    if (m_pPrivate && m_pPrivate->pWidget)
        InstallAccelerators();
}

bool CQorDlg::TranslateAccelerator(UINT nModifiers, UINT nKey)
{
    // Modifiers must match exactly, so Ctrl+Shift+S does not fire an entry for Ctrl+S; of equal
    // entries the first wins.
    for (const CAccelerator& accel : m_vecAccelerators)
        if (accel.nModifiers == nModifiers && accel.nKey == nKey)
        {
            // The 1 in the high word is the Windows mark for an accelerator. CQorDlg::OnCommand
            // compares that code, so it finds entries registered with code 1 and not those with
            // BN_CLICKED.
            SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(accel.nCommand), 1), 0);
            return true;
        }
    return false;
}

void CQorDlg::InstallAccelerators()
{
    CQorDlgPrivate* d = m_pPrivate.get();
    if (!d || !d->pWidget)
        return;
    // The shortcuts are children of the dialog's widget: they go with it.
    for (QShortcut* pOld : d->pWidget->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly))
        if (pOld->property("qordlg_accelerator").isValid())
            delete pOld;
    for (const CAccelerator& accel : m_vecAccelerators)
    {
        // Only letters and digits become shortcuts: 'C' gives Key_A + 2. An entry with another key
        // stays in the table, where TranslateAccelerator still finds it.
        int nQtKey = 0;
        if (accel.nKey >= 'A' && accel.nKey <= 'Z')
            nQtKey = Qt::Key_A + static_cast<int>(accel.nKey - 'A');
        else if (accel.nKey >= '0' && accel.nKey <= '9')
            nQtKey = Qt::Key_0 + static_cast<int>(accel.nKey - '0');
        else
            continue;
        Qt::KeyboardModifiers mods;
        if (accel.nModifiers & AccelShift)
            mods |= Qt::ShiftModifier;
        if (accel.nModifiers & AccelControl)
            mods |= Qt::ControlModifier;
        if (accel.nModifiers & AccelAlt)
            mods |= Qt::AltModifier;
        auto* pShortcut = new QShortcut(QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(nQtKey))), d->pWidget);
        // Fires while the focus is on the dialog or one of its child widgets, so two open dialogs
        // can use the same key.
        pShortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The mark by which the next rebuild tells these shortcuts from others the dialog may
        // hold.
        pShortcut->setProperty("qordlg_accelerator", accel.nCommand);
        // Copied by value, as the table may grow and move its entries while the shortcut lives.
        const UINT nModifiers = accel.nModifiers;
        const UINT nKey = accel.nKey;
        QObject::connect(pShortcut, &QShortcut::activated, pShortcut, [this, nModifiers, nKey] {
            (void)TranslateAccelerator(nModifiers, nKey);
        });
    }
}

void CQorDlg::HideIdleHelp()
{
    // A Help button that nothing answers would be a dead button: it goes.
    CQorDlgPrivate* d = m_pPrivate.get();
    for (std::size_t i = 0; d && i < d->tpl.nItems; ++i)
    {
        const DLGITEM& item = d->tpl.pItems[i];
        // IDC_STATIC is a number several items may share, so GetDlgItem could not pick out the
        // right one.
        if (item.nKind != DLG_BUTTON || item.nID == IDC_STATIC)
            continue;
        std::string strCaption = item.pszText ? item.pszText : "";
        // Turns "&Help" into "Help", so a mnemonic does not defeat the comparison.
        strCaption.erase(std::remove(strCaption.begin(), strCaption.end(), '&'), strCaption.end());
        if (item.nID != kIdHelp && item.nID != IDHELP && strCaption != "Help")
            continue;
        // A button counts as answered when a range in the command table covers its number with
        // BN_CLICKED.
        const bool bAnswered = std::any_of(m_vecCommands.begin(), m_vecCommands.end(), [&](const CCommandEntry& e) {
            return item.nID >= e.nFirst && item.nID <= e.nLast && e.nCode == BN_CLICKED;
        });
        if (bAnswered)
            continue;
        if (CWnd* pButton = GetDlgItem(item.nID))
        {
            pButton->EnableWindow(FALSE);
            pButton->ShowWindow(SW_HIDE);
        }
    }
}

// Takes the dialog down in a fixed order: report it closed, release the wait cursor, cut the
// widgets off from their records, destroy the window handle, leave the widgets to Qt for deletion,
// and call PostEndDialog last. On a dialog already closed it returns at once.
void CQorDlg::Close()
{
    if (!m_pPrivate)
        return;
    CDlgControl::DialogClosed(this);
    while (m_nWaitCursor > 0)
        EndWaitCursor();
    CQorDlgPrivate* d = m_pPrivate.get();
    // The widgets outlive the control records until deleteLater runs; events
    // they still get (focus moving away) must not find the records.
    if (d->pWidget)
        for (QWidget* p : d->pWidget->findChildren<QWidget*>())
            p->setProperty(qordlg::kNativeProperty, QVariant());
    // The widgets live on until deleteLater runs, so their signals are stopped before the control
    // objects are detached.
    for (auto* pNative : d->vecOrder)
    {
        if (pNative->pWidget)
            pNative->pWidget->blockSignals(true);
        if (pNative->pOwner)
            pNative->pOwner->AttachNative(nullptr);
    }
    // The qualified call is needed: CQorDlg::DestroyWindow would enter Close again while
    // m_pPrivate is still set.
    CWnd::DestroyWindow();
    // Out of the dialog's children now, so a dialog opened again at once
    // finds its new controls by id and not these.
    for (auto& pControl : d->vecOwnControls)
        pControl->SetParent(nullptr);
    // From here m_pPrivate is empty, so IsOpen is false and the dialog can be opened again, even
    // from PostEndDialog.
    std::shared_ptr<CQorDlgPrivate> pGone = std::move(m_pPrivate);
    if (pGone->pWidget)
    {
        pGone->pWidget->Detach();
        pGone->pWidget->hide();
        // Close may run inside a handler that a control of this dialog is
        // still reporting to (a command that destroys its dialog): the
        // widgets, the control records and the dialog's own control objects
        // go together once that report has returned.
        CDlgWidget* pWidget = pGone->pWidget;
        // The empty lambda exists only to hold pGone: Qt drops the connection with the widget, and
        // the last reference goes with it.
        QObject::connect(pWidget, &QObject::destroyed, [pGone] {});
        pWidget->deleteLater();
    }
    // Without a widget this is the last reference and frees the records at once.
    pGone.reset();
    m_nSizeStep = 0;
    Guarded([this] { PostEndDialog(); });
}

BOOL CQorDlg::DestroyWindow()
{
    if (!m_pPrivate)
        return CWnd::DestroyWindow();
    Close();
    return TRUE;
}

bool CQorDlg::IsOpen() const
{
    return m_pPrivate != nullptr;
}

bool CQorDlg::IsModal() const
{
    return m_pPrivate && m_pPrivate->bModal;
}

// Ends the dialog without destroying it. In exec, done leaves the loop and RunShown closes the
// dialog; a modeless dialog is only hidden and stays open until DestroyWindow; a modal one outside
// exec, as in InitDialog or a scripted run, just gets bEnded.
void CQorDlg::EndDialog(int nResult)
{
    // Under a hold only the latest result is kept: EndDialog(IDOK) followed by EndDialog(IDCANCEL)
    // ends with IDCANCEL at the last DecNoClose.
    if (m_nNoClose > 0)
    {
        m_bEndPending = true;
        m_nPendingResult = nResult;
        return;
    }
    m_nResult = nResult;
    CQorDlgPrivate* d = m_pPrivate.get();
    if (!d)
        return;
    d->bEnded = true;
    if (d->bInExec && d->pWidget)
        d->pWidget->done(nResult);
    else if (!d->bModal && d->pWidget)
        d->pWidget->hide();
}

// Runs DoDataExchange, with TRUE to save into the members and FALSE to load the controls. It
// returns FALSE when the dialog is closed or a field was refused; other exceptions, such as that
// of DDX_Control for a missing control, go on to the caller. Fields saved before the refused one
// keep their new values.
BOOL CQorDlg::UpdateData(BOOL bSaveAndValidate)
{
    if (!m_pPrivate)
        return FALSE;
    CDataExchange dx(this, bSaveAndValidate != FALSE);
    try
    {
        DoDataExchange(&dx);
    }
    catch (const CExchangeFailed&)
    {
        return FALSE;
    }
    return TRUE;
}

// A derived version that returns 0 makes Open end the dialog.
int CQorDlg::InitDialog()
{
    return UpdateData(FALSE) ? 1 : 0;
}

void CQorDlg::OnOK()
{
    // A refused field leaves the dialog open, with the focus already on that field.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CQorDlg::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Takes the first entry, in the order of the AddCommand calls, whose range holds the number and
// whose code matches. The table comes before the built-in answers, so an entry for IDOK with
// BN_CLICKED replaces OnOK. FALSE means that nothing answered.
BOOL CQorDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int nID = LOWORD(wParam);
    WORD nCode = HIWORD(wParam);
    for (const CCommandEntry& entry : m_vecCommands)
        if (nID >= entry.nFirst && nID <= entry.nLast && entry.nCode == nCode)
        {
            // A copy: the handler may change the table.
            std::function<void(UINT)> fn = entry.fn;
            fn(static_cast<UINT>(nID));
            return TRUE;
        }
    if (nCode == BN_CLICKED && nID == IDOK)
    {
        OnOK();
        return TRUE;
    }
    if (nCode == BN_CLICKED && nID == IDCANCEL)
    {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

void CQorDlg::ReportException(const CException& e)
{
    e.ReportError();
}

void CQorDlg::AddCommand(int nFirst, int nLast, WORD nCode, std::function<void(UINT)> fn)
{
    m_vecCommands.push_back({nFirst, nLast, nCode, std::move(fn)});
}

// A message has one handler, and a later call replaces it; with AddCommand the earlier entry stays
// and wins.
void CQorDlg::AddMessage(UINT nMessage, std::function<LRESULT(WPARAM, LPARAM)> fn)
{
    m_mapMessages[nMessage] = std::move(fn);
}

// Runs a handler and reports what it throws; false means that it did not finish. An exception
// thrown by pointer, in the manner of MFC, must be freed with Delete after the report. Types
// outside the three catches pass through.
bool CQorDlg::Guarded(const std::function<void()>& fn)
{
    try
    {
        fn();
        return true;
    }
    catch (CException* pException)
    {
        ReportException(*pException);
        pException->Delete();
    }
    catch (const CException& e)
    {
        ReportException(e);
    }
    catch (const std::exception& e)
    {
        // Not the class library's, but it must not unwind through Qt either.
        CQorException report(0, e.what());
        ReportException(report);
    }
    return false;
}

// WM_COMMAND, WM_CLOSE and the two default button messages are answered before the table is
// searched, so a handler added for them with AddMessage is not called.
LRESULT CQorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_COMMAND:
        Guarded([&] { OnCommand(wParam, lParam); });
        return 0;
    case DM_GETDEFID:
        return static_cast<LRESULT>(MAKELONG(m_nDefID, DC_HASDEFID));
    case DM_SETDEFID:
        SetDefID(static_cast<int>(wParam));
        return TRUE;
    case WM_CLOSE:
        // Closing the window counts as a click on Cancel, so a command entry for IDCANCEL gets it
        // before OnCancel.
        Guarded([&] { OnCommand(MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
        return 0;
    default:
        break;
    }
    auto it = m_mapMessages.find(message);
    if (it != m_mapMessages.end())
    {
        // Stays 0 when the handler throws.
        LRESULT nAnswer = 0;
        // Copied, because the handler may replace its own entry through AddMessage while it runs.
        std::function<LRESULT(WPARAM, LPARAM)> fn = it->second;
        Guarded([&] { nAnswer = fn(wParam, lParam); });
        return nAnswer;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// The cast to QWidget must stay: callers receive a void pointer and cast it back to QWidget, as
// Open does with its parent.
void* CQorDlg::GetNativeWidget() const
{
    return m_pPrivate ? static_cast<QWidget*>(m_pPrivate->pWidget.data()) : nullptr;
}

int CQorDlg::MessageBoxA(const char* pszText, const char* pszCaption, UINT nType)
{
    // Only a null caption takes the dialog's own; an empty one is passed on as it is.
    std::string strCaption = pszCaption ? pszCaption : GetCaption().str();
    return ::MessageBoxA(m_hWnd, pszText, strCaption.c_str(), nType);
}

void CQorDlg::IncNoClose()
{
    ++m_nNoClose;
}

void CQorDlg::DecNoClose()
{
    // Only the release that brings the count to zero ends the dialog, and a surplus call at zero
    // is ignored. With two holds and EndDialog(IDOK), the first call leaves 1 and the second ends
    // with IDOK.
    if (m_nNoClose > 0 && --m_nNoClose == 0 && m_bEndPending)
    {
        m_bEndPending = false;
        EndDialog(m_nPendingResult);
    }
}

void CQorDlg::BeginWaitCursor()
{
    // Holds nest: the first sets the cursor and the last EndWaitCursor restores it, so Qt's stack
    // of override cursors gets one entry per dialog.
    if (m_nWaitCursor++ == 0 && QApplication::instance())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQorDlg::EndWaitCursor()
{
    if (m_nWaitCursor > 0 && --m_nWaitCursor == 0 && QApplication::instance())
        QApplication::restoreOverrideCursor();
}

// Each step adds a quarter: 0 gives 1.0, 2 gives 1.5 and -2 gives 0.5, where lower steps stay as
// well.
double CQorDlg::GetScale(int nStep)
{
    return std::max(0.5, 1.0 + 0.25 * nStep);
}

// Scales the base size and not the present one, so repeated calls do not add up: with a base of
// 400 by 300, step 1 gives 500 by 375 however often it is called, and step 0 goes back to 400 by
// 300.
void CQorDlg::Size(int nStep)
{
    m_nSizeStep = nStep;
    if (!m_pPrivate || !m_pPrivate->pWidget)
        return;
    QWidget* w = m_pPrivate->pWidget;
    // A placed template has its base size on record, while another dialog asks its widget; the
    // template's own size, where given, is the lower limit for both.
    QSize base = m_pPrivate->bPlacedTemplate ? m_pPrivate->sizeBase : w->sizeHint();
    if (m_pPrivate->tpl.cx > 0 || m_pPrivate->tpl.cy > 0)
        base = base.expandedTo(qordlg::DialogUnits(w, m_pPrivate->tpl.cx, m_pPrivate->tpl.cy));
    double f = GetScale(nStep);
    w->resize(static_cast<int>(base.width() * f), static_cast<int>(base.height() * f));
}

void CQorDlg::SetDefID(int nID)
{
    // The old button loses the look before the new one gets it, so passing the present number
    // again leaves that button marked.
    int nOld = m_nDefID;
    m_nDefID = nID;
    if (!m_pPrivate)
        return;
    // Only the look; pressing goes through DM_GETDEFID.
    if (CNativeCtrl* p = m_pPrivate->Find(nOld))
        if (auto* pButton = qobject_cast<QPushButton*>(p->pWidget.data()))
            pButton->setDefault(false);
    if (CNativeCtrl* p = m_pPrivate->Find(nID))
        if (auto* pButton = qobject_cast<QPushButton*>(p->pWidget.data()))
            pButton->setDefault(true);
}

CText CQorDlg::GetDlgItemText(int nID) const
{
    // A missing control reads as an empty text, which GetDlgItemInt then treats as no number.
    CWnd* p = GetDlgItem(nID);
    return p ? CText(p->GetWindowTextString()) : CText();
}

void CQorDlg::SetDlgItemText(int nID, const char* pszText)
{
    if (CWnd* p = GetDlgItem(nID))
        p->SetWindowText(pszText ? pszText : "");
}

int CQorDlg::GetDlgItemInt(int nID, BOOL* pbTrans) const
{
    long n = 0;
    bool bOk = ParseLong(GetDlgItemText(nID).str(), n);
    // A field that holds 0 and one that holds no number both return 0; pbTrans tells them apart.
    if (pbTrans)
        *pbTrans = bOk ? TRUE : FALSE;
    return bOk ? static_cast<int>(n) : 0;
}

void CQorDlg::SetDlgItemInt(int nID, int nValue)
{
    SetDlgItemText(nID, std::to_string(nValue).c_str());
}

void CQorDlg::CheckDlgButton(int nID, int nCheck)
{
    if (auto* p = GetDlgItemAs<CButton>(this, nID))
        p->SetCheck(nCheck);
}

int CQorDlg::IsDlgButtonChecked(int nID) const
{
    auto* p = GetDlgItemAs<CButton>(this, nID);
    return p ? p->GetCheck() : BST_UNCHECKED;
}

void CQorDlg::CheckRadioButton(int nFirst, int nLast, int nCheck)
{
    // The whole range is set, so an nCheck outside it clears the group; numbers without a button
    // are skipped by CheckDlgButton.
    for (int nID = nFirst; nID <= nLast; ++nID)
        CheckDlgButton(nID, nID == nCheck ? BST_CHECKED : BST_UNCHECKED);
}

int CQorDlg::GetCheckedRadioButton(int nFirst, int nLast) const
{
    // The lowest checked number wins, and 0 means that none is checked.
    for (int nID = nFirst; nID <= nLast; ++nID)
        if (IsDlgButtonChecked(nID) == BST_CHECKED)
            return nID;
    return 0;
}

void CQorDlg::GotoDlgCtrl(CWnd* pControl)
{
    if (!pControl)
        return;
    pControl->SetFocus();
    if (auto* pEdit = dynamic_cast<CEdit*>(pControl))
        pEdit->SetSel(0, -1);
}

// Also answers while the dialog is closed, from the template, as long as no text was set.
CText CQorDlg::GetCaption() const
{
    if (!GetWindowTextString().empty())
        return GetWindowTextString();
    CDlgTemplate tpl;
    return CDlgTemplate::Find(m_nIDTemplate, tpl) ? CText(tpl.strCaption) : CText();
}

void CQorDlg::MoveWindow(int x, int y, int cx, int cy)
{
    if (m_pPrivate && m_pPrivate->pWidget)
    {
        QWidget* w = m_pPrivate->pWidget;
        // A layout would put the widget back in its own place, so a child leaves its parent's
        // layout before the rectangle is set.
        if (QWidget* pParent = w->parentWidget(); pParent && pParent->layout() && !w->isWindow())
            pParent->layout()->removeWidget(w);
        w->setGeometry(x, y, cx, cy);
    }
}

void CQorDlg::GetWindowRect(int& x, int& y, int& cx, int& cy) const
{
    // A closed dialog reports zeros. For a child the position is relative to its parent widget,
    // the same terms MoveWindow uses.
    QRect rc = m_pPrivate && m_pPrivate->pWidget ? m_pPrivate->pWidget->geometry() : QRect();
    x = rc.x();
    y = rc.y();
    cx = rc.width();
    cy = rc.height();
}

void CQorDlg::OnWindowTextChanged()
{
    if (m_pPrivate && m_pPrivate->pWidget)
        m_pPrivate->pWidget->setWindowTitle(QString::fromStdString(GetWindowTextString()));
}

void CQorDlg::OnEnableChanged()
{
    if (m_pPrivate && m_pPrivate->pWidget)
        m_pPrivate->pWidget->setEnabled(IsWindowEnabled());
}

void CQorDlg::OnShowChanged()
{
    // The widget of a modal dialog is shown by exec, so ShowWindow changes only the window state
    // kept here.
    if (m_pPrivate && m_pPrivate->pWidget && !m_pPrivate->bModal)
        m_pPrivate->pWidget->setVisible(IsWindowVisible());
    // The page set is told even while the page has no widget.
    if (m_pPageSet)
        m_pPageSet->PageVisibilityChanged(this, IsWindowVisible() != FALSE);
}
