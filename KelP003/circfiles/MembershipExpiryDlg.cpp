// The membership expiry dialog and its template.
#include "circfiles/MembershipExpiryDlg.h"

#include "circfiles/CircFilesTexts.h"
#include "circfiles/GlobalChangeWorker.h"
#include "circfiles/PassedOver.h"
#include "circfiles/WorkerDialogSupport.h"
#include "KELCPNT/ComponentMessages.h"
#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBorrCat.h"

#include <vector>

namespace
{

// Serves as the caption of the group box and as the pszGroup of the date fields, which keeps the
// two texts equal.
constexpr const char* kRangeGroup = "Membership expiry date range";

// OK starts disabled, and ApplyOKRule enables it once the input is complete. The hidden "{Tip}"
// item holds the tip text of the Cancel button, which OnOK and OnComponentDone replace as a run
// starts and ends.
const DLGITEM s_aItems17500[] = {
    {.nID = CMembershipExpiryDlg::IDC_SELECTION, .nKind = DLG_COMBO, .pszText = "Borrower selection",
     .pszTip = "Which borrowers are changed", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = CMembershipExpiryDlg::IDC_RANGE_GROUP, .nKind = DLG_GROUPBOX, .pszText = kRangeGroup},
    {.nID = CMembershipExpiryDlg::IDC_RANGE_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "Date from",
     .pszGroup = kRangeGroup},
    {.nID = CMembershipExpiryDlg::IDC_RANGE_FROM, .nKind = DLG_DATEEDIT, .pszGroup = kRangeGroup},
    {.nID = CMembershipExpiryDlg::IDC_RANGE_TO_LABEL, .nKind = DLG_STATIC, .pszText = "Date to",
     .pszGroup = kRangeGroup},
    {.nID = CMembershipExpiryDlg::IDC_RANGE_TO, .nKind = DLG_DATEEDIT, .pszGroup = kRangeGroup},
    {.nID = CMembershipExpiryDlg::IDC_CATEGORIES, .nKind = DLG_LISTBOX, .pszText = "Borrower loan categories",
     .pszTip = "No category chosen: every category", .dwStyle = LBS_EXTENDEDSEL | LBS_SORT | WS_VSCROLL,
     .cy = 60},
    {.nID = CMembershipExpiryDlg::IDC_EXPIRY, .nKind = DLG_DATEEDIT, .pszText = "Expiry date to set"},
    {.nID = CMembershipExpiryDlg::IDC_PROGRESS, .nKind = DLG_PROGRESS},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Change expiry dates",
     .dwStyle = BS_DEFPUSHBUTTON | WS_DISABLED},
    {.nID = CMembershipExpiryDlg::IDC_CANCEL_TIP, .nKind = DLG_STATIC, .pszText = "{Tip}\nClose", .dwStyle = CTS_HIDDEN},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_reg17500(CMembershipExpiryDlg::IDD, "Membership expiry: Global change: Circulation: Kel",
                                 s_aItems17500);

} // namespace

// The selection goes through ApplySelectionRule and the three dates through ApplyOKRule, so OK is
// judged again after each of these changes. WM_COMPONENT_DONE brings the end of a run back to this
// window.
CMembershipExpiryDlg::CMembershipExpiryDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD, pParent, 1, pPermission)
{
    MapCommand(IDC_SELECTION, CBN_SELCHANGE, &CMembershipExpiryDlg::OnSelectionChange);
    MapCommand(IDC_RANGE_FROM, EN_UPDATE, &CMembershipExpiryDlg::OnUpdateRangeFrom);
    MapCommand(IDC_RANGE_TO, EN_UPDATE, &CMembershipExpiryDlg::OnUpdateRangeTo);
    MapCommand(IDC_EXPIRY, EN_UPDATE, &CMembershipExpiryDlg::OnUpdateExpiry);
    MapMessage(WM_COMPONENT_DONE, &CMembershipExpiryDlg::OnComponentDone);
}

// A running worker holds pointers to the abort flag, the progress bar and the category map, all
// members of this dialog. It has to be dealt with here, because the members are destroyed right
// after this body.
CMembershipExpiryDlg::~CMembershipExpiryDlg()
{
    workerdialog::DeleteStartedWorker(m_pWorker, m_bAbort);
}

void CMembershipExpiryDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SELECTION, m_cSelection);
    DDX_Control(pDX, IDC_RANGE_GROUP, m_cRangeGroup);
    DDX_Control(pDX, IDC_RANGE_FROM_LABEL, m_cRangeFromLabel);
    DDX_Control(pDX, IDC_RANGE_TO_LABEL, m_cRangeToLabel);
    DDX_Control(pDX, IDC_RANGE_FROM, m_cRangeFrom);
    DDX_Control(pDX, IDC_RANGE_TO, m_cRangeTo);
    DDX_Control(pDX, IDC_CATEGORIES, m_cCategories);
    DDX_Control(pDX, IDC_EXPIRY, m_cExpiry);
    DDX_Control(pDX, IDC_PROGRESS, m_cProgress);
    DDX_Control(pDX, IDOK, m_cOK);
    DDX_Control(pDX, IDCANCEL, m_cCancel);
}

int CMembershipExpiryDlg::InitDialog()
{
    // The view moves into the member only after it has opened, so m_pBorrCat stays null if opening
    // throws.
    if (!Guarded([this] {
            auto pBorrCat = std::make_unique<CLBorrCat>();
            pBorrCat->MustUse(0, 1);
            m_pBorrCat = std::move(pBorrCat);
        }))
        return 0;
    if (!CQorDlg::InitDialog())
        return 0;
    // The combo does not sort, so the order of these texts gives the indexes SelectAll,
    // SelectRange and SelectBlank.
    for (unsigned nID : {IDS_175_ALL, IDS_175_RANGE, IDS_175_NO_EXPIRY})
        m_cSelection.AddString(CText(nID, true));
    for (int bRecord = m_pBorrCat->GoTop(); bRecord; bRecord = m_pBorrCat->Skip(1))
    {
        // The list sorts, so an item's position says nothing about its record. The record number
        // is stored as item data, which stays with the item when later ones are inserted before
        // it; FillCategoryMap reads it back.
        const int nItem = m_cCategories.AddString(m_pBorrCat->GetString("DESC").c_str());
        m_cCategories.SetItemData(nItem, static_cast<DWORD_PTR>(m_pBorrCat->RecNo()));
    }
    ApplySelectionRule();
    m_cProgress.Init(1);
    return 1;
}

void CMembershipExpiryDlg::OnSelectionChange() { ApplySelectionRule(); }

void CMembershipExpiryDlg::OnUpdateRangeFrom()
{
    // The edit handles its own update first, so the OK rule then reads the resulting text.
    m_cRangeFrom.OnUpdate();
    ApplyOKRule();
}

void CMembershipExpiryDlg::OnUpdateRangeTo()
{
    m_cRangeTo.OnUpdate();
    ApplyOKRule();
}

void CMembershipExpiryDlg::OnUpdateExpiry()
{
    m_cExpiry.OnUpdate();
    ApplyOKRule();
}

// With nothing chosen GetCurSel returns -1, so the range controls are disabled and ApplyOKRule
// keeps OK disabled as well.
void CMembershipExpiryDlg::ApplySelectionRule()
{
    const bool bRange = m_cSelection.GetCurSel() == SelectRange;
    for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{&m_cRangeGroup, &m_cRangeFromLabel, &m_cRangeToLabel,
                                                               &m_cRangeFrom, &m_cRangeTo})
        pControl->EnableWindow(bRange);
    ApplyOKRule();
}

void CMembershipExpiryDlg::ApplyOKRule()
{
    // During a run OK must stay disabled whatever the fields hold; OnComponentDone applies the
    // rule again afterwards.
    if (m_pWorker)
        return;
    // A text that does not read as a date counts as no date, and a range
    // date that does not read keeps the run from starting: an unreadable
    // start would otherwise widen the range to every expiry before the end.
    CDate expiry;
    CDate from;
    CDate to;
    const bool bExpiry = m_cExpiry.GetWindowText(expiry) && !expiry.IsEmpty();
    const bool bFromRead = m_cRangeFrom.GetWindowText(from);
    const bool bToRead = m_cRangeTo.GetWindowText(to);
    bool bEnable = false;
    switch (m_cSelection.GetCurSel())
    {
    case SelectAll:
    case SelectBlank: bEnable = bExpiry; break;
    // One end of the range may stay blank: from 1 January with no end date is enough, two blank
    // dates are not, and an end date beside an unreadable start is refused.
    case SelectRange: bEnable = bExpiry && bFromRead && bToRead && (!from.IsEmpty() || !to.IsEmpty()); break;
    default: break;
    }
    m_cOK.EnableWindow(bEnable);
}

// Enabling leaves the range dates alone, as they depend on the selection; the caller follows with
// ApplySelectionRule for them.
void CMembershipExpiryDlg::EnableChoices(bool bEnable)
{
    for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{&m_cSelection, &m_cCategories, &m_cExpiry})
        pControl->EnableWindow(bEnable);
    if (!bEnable)
    {
        m_cRangeFrom.EnableWindow(false);
        m_cRangeTo.EnableWindow(false);
    }
}

// Turns the chosen list items into a map of category codes. The map is a member because the worker
// is given its address and uses it after OnOK has returned.
void CMembershipExpiryDlg::FillCategoryMap()
{
    m_mapCategories.clear();
    const int nSelected = m_cCategories.GetSelCount();
    // No category chosen leaves the map empty on purpose, which stands for all categories.
    if (nSelected <= 0)
        return;
    std::vector<int> vecItems(static_cast<size_t>(nSelected));
    const int nRead = m_cCategories.GetSelItems(nSelected, vecItems.data());
    for (int i = 0; i < nRead; ++i)
    {
        const auto nRecNo = static_cast<long>(m_cCategories.GetItemData(vecItems[static_cast<size_t>(i)]));
        // A record that can no longer be reached is passed over: with three chosen and one gone,
        // the run covers the other two.
        if (!m_pBorrCat->GoTo(nRecNo))
            continue;
        const CText strCode = m_pBorrCat->GetString("BORRCAT", 0);
        m_mapCategories[strCode] = strCode;
    }
    // An empty map means every category to the worker: categories were
    // chosen, so a map left empty must not start a run.
    if (m_mapCategories.empty())
        throw CQorException(4, CText(IDS_175_NO_CATEGORIES, true).c_str(), CText(IDS_175_COMPONENT_ERROR, true).c_str());
}

// Creates the worker, hands it the choices and starts it. Everything is set before Invoke, since
// the worker runs in the background from then on. An exception on the way removes the worker and
// is passed on.
void CMembershipExpiryDlg::OnOK()
{
    if (m_pWorker || !m_cOK.IsWindowEnabled())
        return;
    // Takes the focus from the date edits before their texts are read.
    GotoDlgCtrl(&m_cOK);
    try
    {
        m_pWorker = CMenuComponents().GetComponent("1001");
        auto* pExpiry = m_pWorker ? static_cast<IExpiryDate*>(m_pWorker->ConvertTo("IExpiryDate")) : nullptr;
        auto* pProgress = m_pWorker ? static_cast<IProgressSupport*>(m_pWorker->ConvertTo("IProgressSupport")) : nullptr;
        if (!pExpiry || !pProgress)
            throw CQorException(4, CText(IDS_175_NO_START, true).c_str(), CText(IDS_175_COMPONENT_ERROR, true).c_str());
        CDate from;
        CDate to;
        CDate expiry;
        (void)m_cRangeFrom.GetWindowText(from);
        (void)m_cRangeTo.GetWindowText(to);
        (void)m_cExpiry.GetWindowText(expiry);
        const int nSelection = m_cSelection.GetCurSel();
        pExpiry->SetFromDate(from);
        pExpiry->SetToDate(to);
        pExpiry->SetExpiryDate(expiry);
        // The selection travels as two flags: all gives true and false, blank gives false and
        // true, and the range gives false for both.
        pExpiry->SetAll(nSelection == SelectAll);
        pExpiry->SetBlankOnly(nSelection == SelectBlank);
        pProgress->SetProgress(&m_cProgress);
        // Must come after the worker is created and before the map is handed over; if it throws,
        // the handler below deletes the worker.
        FillCategoryMap();
        pExpiry->SetBLCMap(&m_mapCategories);
        // A cancelled run leaves the flag set, so it is cleared before the new worker sees it.
        workerdialog::SetFlag(m_bAbort, false);
        m_pWorker->SetAbortPtr(&m_bAbort);
        m_pWorker->UpdateState(nullptr);
        if (!m_pWorker->Invoke(GetSafeHwnd()))
            throw CQorException(4, CText(IDS_175_NO_START, true).c_str(), CText(IDS_175_COMPONENT_ERROR, true).c_str());
    }
    catch (...)
    {
        // m_pWorker doubles as the mark of a run under way. Left set, it would block OnOK and turn
        // Cancel into a mere stop request with no worker running.
        delete m_pWorker;
        m_pWorker = nullptr;
        throw;
    }
    m_cOK.EnableWindow(false);
    m_cCancel.EnableWindow(true);
    m_cCancel.SetWindowText(CText(IDS_WORKER_CANCEL, true));
    SetDlgItemText(IDC_CANCEL_TIP, CText(IDS_WORKER_CANCEL_TIP, true));
    EnableChoices(false);
}

void CMembershipExpiryDlg::OnCancel()
{
    if (m_pWorker)
    {
        // The worker sees the request through the pointer given to SetAbortPtr. The dialog keeps
        // it until its completion message arrives.
        workerdialog::SetFlag(m_bAbort, true);
        return;
    }
    CQorDlg::OnCancel();
}

LRESULT CMembershipExpiryDlg::OnComponentDone(WPARAM, LPARAM lParam)
{
    auto* pDone = reinterpret_cast<CQorComponent*>(lParam);
    // The pointer is compared before it is used, so a null one or one that is not the current
    // worker is ignored.
    if (!pDone || pDone != m_pWorker)
        return 0;
    // The messages come before the delete because the reason and the skipped records are read from
    // the worker. While they are open m_pWorker is still set, so no second run can start.
    if (m_pWorker->m_bSucceeded != 1)
        MessageBox(m_pWorker->GetReason().c_str(), CText(IDS_OPERATION_FAILED, true).c_str(), MB_OK | MB_ICONERROR);
    else if (const auto* pChange = dynamic_cast<const CGlobalChangeWorker*>(m_pWorker); pChange)
    {
        if (const CText strPassed = PassedOverMessage(pChange->GetSkipped()); !strPassed.IsEmpty())
            MessageBox(strPassed.c_str(), CText(IDS_175_ITEM, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
    delete m_pWorker;
    // Must be null before ApplySelectionRule below, because ApplyOKRule returns at once while a
    // worker is set.
    m_pWorker = nullptr;
    m_cOK.EnableWindow(true);
    m_cCancel.EnableWindow(true);
    m_cCancel.SetWindowText(CText(IDS_WORKER_CLOSE, true));
    SetDlgItemText(IDC_CANCEL_TIP, CText(IDS_WORKER_CLOSE_TIP, true));
    EnableChoices(true);
    // Restores the range controls for the current selection and decides anew whether OK may stay
    // enabled.
    ApplySelectionRule();
    return 0;
}
