/*
 * Walks one periodical's issues by narrowing three views of the issues file to its code with a key
 * prefix, so going to the top or bottom and skipping stay within that periodical. ShowPeriodical
 * moves the prefixes, picks the current issue, then refreshes the find list, the fields and the
 * buttons. m_strShown holds the code shown; m_nCurrentIssue holds the record number of the current
 * issue, which need not be the one on screen. Adding, saving, deleting and purging each write
 * under a log. The files must be open before InitDialog reads the field lengths.
 */
#include "IssuesPage.h"

#include "AddIssueDlg.h"
#include "IssueFindDlg.h"
#include "IssuesIds.h"
#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"
#include "PurgeIssuesDlg.h"
#include "ReceiveIssueDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "QORDB32/PlaceOverArea.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/RecordLock.h"
#include "outside/PositionCataloguing.h"
#include "win/Wnd.h"

#include <chrono>
#include <memory>

namespace
{

// Another desk adding an issue holds the lock for a moment only.
constexpr std::chrono::milliseconds kLockWaitIssues{1000};

// The rectangles must stay inside the 410 by 190 given to s_regIssues: the find area runs from 4
// to 404 across, the notes box from 116 to 164 down and the buttons from 170 to 184.
// IDC_ISS_FIND_AREA only reserves room, over which CreateFindDlg places the find dialog.
const DLGITEM s_aItemsIssues[] = {
    {.nID = IDC_ISS_FIND_AREA, .nKind = DLG_CUSTOM, .x = 4, .y = 2, .cx = 400, .cy = 60},
    {.nID = IDC_ISS_DATE, .nKind = DLG_DATEEDIT, .pszText = "Issue date", .dwStyle = ES_READONLY, .x = 60, .y = 68,
     .cx = 56, .cy = 12, .nLabelCx = 52},
    {.nID = IDC_ISS_MISSED, .nKind = DLG_CHECK, .pszText = "Missed", .x = 130, .y = 69, .cx = 60, .cy = 10},
    {.nID = IDC_ISS_COPIES, .nKind = DLG_EDIT, .pszText = "Copies", .dwStyle = ES_NUMBER, .x = 60, .y = 84,
     .cx = 30, .cy = 12, .nLabelCx = 52},
    {.nID = IDC_ISS_DESC, .nKind = DLG_EDIT, .pszText = "Description", .dwStyle = ES_AUTOHSCROLL, .x = 60, .y = 100,
     .cx = 344, .cy = 12, .nLabelCx = 52},
    {.nID = IDC_ISS_NOTES, .nKind = DLG_EDIT, .pszText = "Notes",
     .dwStyle = ES_MULTILINE | ES_READONLY | WS_VSCROLL, .x = 60, .y = 116, .cx = 344, .cy = 48, .nLabelCx = 52},
    {.nID = IDC_ISS_PURGE, .nKind = DLG_BUTTON, .pszText = "Purge", .pszTip = "Purge the issues of a range of dates",
     .x = 60, .y = 170, .cx = 60, .cy = 14},
    {.nID = IDC_ISS_RECEIVE, .nKind = DLG_BUTTON, .pszText = "Receive", .pszTip = "Receive the current issue",
     .x = 126, .y = 170, .cx = 60, .cy = 14},
};
// The id here must be the one the constructor passes to CFileMainDlg, or the page would ask for a
// template other than this one.
const CDlgTemplateReg s_regIssues(IDD_ISSUES_PAGE, "Issues", s_aItemsIssues, 410, 190);

} // namespace

// pParent may be null. The page then gets no permission object, IsShownTab is false, SetControls
// stops after the base call and PreAdd refuses.
CIssuesPage::CIssuesPage(CPeriodicalDetailsDlg* pParent, int nTab, CThumbButton* pButton)
    : CFileMainDlg(IDD_ISSUES_PAGE, pParent, 2, nTab, pButton, pParent ? pParent->GetPermission() : nullptr),
      m_pDetails(pParent)
{
    // BN_CLICKED is 0, while Windows sends 1 as the notification code of an accelerator. A command
    // that can come both ways therefore needs one entry for each code.
    MapCommand(IDC_ISS_PURGE, BN_CLICKED, &CIssuesPage::OnPurge);
    MapCommand(IDC_ISS_RECEIVE, BN_CLICKED, &CIssuesPage::OnReceive);
    // The details dialog's accelerators arrive as commands without a control.
    MapCommand(IDC_ISS_PURGE, 1, &CIssuesPage::OnPurge);
    MapCommand(IDC_ISS_RECEIVE, 1, &CIssuesPage::OnReceive);
}

CIssuesPage::~CIssuesPage() = default;

// Only ties the members to their windows. The values are moved by Redraw and Save, and the focus
// calls on m_edCopies and m_edDesc rely on this having run.
void CIssuesPage::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ISS_DATE, m_edDate);
    DDX_Control(pDX, IDC_ISS_COPIES, m_edCopies);
    DDX_Control(pDX, IDC_ISS_DESC, m_edDesc);
}

// Returns 0 as soon as one file can't be opened. m_dates is a second view of the issues, so
// looking up the first and last dates doesn't move the record on screen. The find list's view is
// opened later, in CreateFindDlg.
int CIssuesPage::OpenFiles()
{
    if (!m_issues.MustUse(1, 1) || !m_dates.Use(0, 1) || !m_period.Use(0, 1))
        return 0;
    // No periodical is shown yet: nothing passes until ShowPeriodical.
    m_issues.SetKeyPrefix(0, m_strShown.c_str());
    m_dates.SetKeyPrefix(0, m_strShown.c_str());
    SetIndex(0, &m_issues);
    return 1;
}

CWnd* CIssuesPage::CreateFindDlg()
{
    (void)m_findIssues.Use(0, 1);
    // Without the same prefix the list would offer issues of other periodicals.
    m_findIssues.SetKeyPrefix(0, m_strShown.c_str());
    auto* pFind = new CIssueFindDlg(this);
    pFind->SetIndex(0, &m_findIssues);
    pFind->SetField("ISSUE_DESC_SUB");
    pFind->SetSearchKeyLength(5);
    // The count passed to SetTabStops must equal the number of stops here, and the stops must suit
    // the columns of the heading string.
    const int aStops[] = {45, 57, 90, 200};
    pFind->SetTabStops(4, aStops);
    pFind->SetHorizontalExtent(1000);
    pFind->SetHeadings(CText(IDS_201_HEAD_ISSUES, true).c_str());
    pFind->Create(this);
    PlaceOverArea(*this, IDC_ISS_FIND_AREA, *pFind, true);
    return pFind;
}

int CIssuesPage::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    // The limits come from the file's own field lengths, so the user can't type more than the
    // column holds.
    m_edCopies.LimitText(m_issues.GetFieldLength("COPIES"));
    m_edDesc.LimitText(m_issues.GetFieldLength("DESC"));
    // Display only: Redraw sets the tick from MISSING, and Save doesn't write it back.
    GetDlgItem(IDC_ISS_MISSED)->EnableWindow(FALSE);
    return 1;
}

// ---- showing -------------------------------------------------------------------------------

CText CIssuesPage::PeriodicalField(const char* pszField)
{
    // Seeks afresh on each call, so no caller depends on where m_period stands. An unknown code
    // gives an empty text.
    if (m_period.Seek(m_period.Key(m_strShown.c_str())))
        return m_period.GetString(pszField);
    return {};
}

// A null code counts as an empty one. With an unchanged code and no bForce only the buttons are
// refreshed; bForce rereads the same periodical, as OnReceive needs after its dialog.
void CIssuesPage::ShowPeriodical(const char* pszPerCode, bool bForce)
{
    const CText strCode = pszPerCode ? pszPerCode : "";
    if (bForce || strCode != m_strShown)
    {
        // The three prefixes must change together, or the list and the purge dates would belong to
        // another periodical than the fields.
        m_issues.SetKeyPrefix(0, strCode.c_str());
        m_findIssues.SetKeyPrefix(0, strCode.c_str());
        m_dates.SetKeyPrefix(0, strCode.c_str());
        m_strShown = strCode;
        m_nCurrentIssue = 0;
        if (m_issues.GoTop())
        {
            // The earliest issue not missed, else the last.
            int bOn = 1;
            // With 1 March missed and 8 March not, this stops on 8 March. If each issue is missed,
            // Skip runs off the end and GoBottom returns to the last one.
            while (bOn && m_issues.GetBool("MISSING"))
                bOn = m_issues.Skip(1);
            if (!bOn)
                (void)m_issues.GoBottom();
            m_nCurrentIssue = m_issues.RecNo();
            // Only an empty page changes to browsing here; another state is left as it is.
            if (GetState() == StateEmpty)
                SetState(StateBrowse);
        }
        else
        {
            SetState(StateEmpty);
            GetDlgItem(IDC_ISS_RECEIVE)->EnableWindow(FALSE);
        }
        PositionFindDlg(0);
        Redraw();
    }
    SetControls(GetState());
}

bool CIssuesPage::CanReceive()
{
    // RecNo is tested before the field is read through the link to the periodical. A BRLK of
    // blanks only counts as missing, because it is trimmed first.
    return GetState() == StateBrowse && m_issues.RecNo() > 0 &&
           !m_issues.GetString("PeriodCode->BRLK").AllTrim().IsEmpty();
}

void CIssuesPage::Redraw()
{
    if (!IsOpen())
        return;
    // The fields are cleared when there is no record to read. The note below belongs to the
    // periodical, not the issue, so it is filled in both cases.
    if (GetState() == StateEmpty || m_issues.RecNo() < 1)
    {
        m_edDate.SetWindowText(CDate());
        SetDlgItemText(IDC_ISS_COPIES, "0");
        SetDlgItemText(IDC_ISS_DESC, "");
        CheckDlgButton(IDC_ISS_MISSED, BST_UNCHECKED);
    }
    else
    {
        m_edDate.SetWindowText(m_issues.GetDate("ISSUE"));
        SetDlgItemText(IDC_ISS_COPIES, m_issues.GetString("COPIES").c_str());
        SetDlgItemText(IDC_ISS_DESC, m_issues.GetString("DESC").c_str());
        CheckDlgButton(IDC_ISS_MISSED, m_issues.GetBool("MISSING") ? BST_CHECKED : BST_UNCHECKED);
        GetDlgItem(IDC_ISS_RECEIVE)->EnableWindow(GetState() != StateEdit && CanReceive());
    }
    SetDlgItemText(IDC_ISS_NOTES, PeriodicalField("NOTE").c_str());
}

bool CIssuesPage::IsShownTab() const
{
    return m_pDetails && m_pDetails->GetCurrentTab() == IDC_TAB_ISSUES && IsWindowVisible();
}

// Runs in two parts: the details dialog's buttons are set only while this tab is shown, since they
// are shared between tabs, and the page's own controls are set either way. Nothing past the base
// call happens while the details dialog is initialising.
void CIssuesPage::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    if (!IsOpen() || !m_pDetails || m_pDetails->IsInitialising())
        return;
    const bool bEdit = nState == StateEdit;
    if (IsShownTab())
    {
        m_pDetails->EnableButton(IDC_FM_ADD, !bEdit, CPermission::RightAdd);
        m_pDetails->EnableButton(IDC_FM_DELETE, nState == StateBrowse, CPermission::RightDelete);
        m_pDetails->EnableButton(IDC_FM_EDITSAVE, nState != StateEmpty, CPermission::RightModify);
        // One button serves as Edit and Save, so its caption, icon and tip must change together
        // with the state.
        if (CWnd* pButton = m_pDetails->GetDlgItem(IDC_FM_EDITSAVE))
            pButton->SetWindowText(bEdit ? "&Save" : "&Edit");
        if (auto* pEditSave = GetDlgItemAs<CQorButton>(m_pDetails, IDC_FM_EDITSAVE))
        {
            pEditSave->SetIconName(bEdit ? "IDI_BAR_SAVE" : "IDI_BAR_EDIT");
            pEditSave->ChangeTip(bEdit ? 1 : 0);
            pEditSave->SetTip(bEdit ? " (Ctrl+S)" : " (Ctrl+E)", TRUE);
        }
        for (int nID : {IDC_FM_FIND, IDC_PREVIOUS, IDC_NEXT})
            if (CWnd* pButton = m_pDetails->GetDlgItem(nID))
                pButton->EnableWindow(nState == StateBrowse);
        // During an edit Enter goes to Save and the find list is locked, so the user can't move to
        // another issue with changes pending.
        if (bEdit)
        {
            m_pDetails->SetDefID(IDC_FM_EDITSAVE);
            LockFindDlg();
        }
        else
        {
            m_pDetails->EnableBrowse(true);
            UnlockFindDlg();
        }
    }
    GetDlgItem(IDC_ISS_PURGE)->EnableWindow(nState == StateBrowse);
    GetDlgItem(IDC_ISS_RECEIVE)->EnableWindow(CanReceive());
    m_edCopies.SetReadOnly(!bEdit);
    m_edDesc.SetReadOnly(!bEdit);
}

// Deliberately does nothing for this page: SetControls sets the browse buttons through the details
// dialog instead.
void CIssuesPage::EnableBrowse(bool) {}

// ---- the toolbar --------------------------------------------------------------------------

void CIssuesPage::OnAddItem()
{
    OnAdd();
}

void CIssuesPage::OnDeleteItem()
{
    OnDelete();
}

void CIssuesPage::OnEditSaveItem()
{
    // Puts the focus on the copies box before OnEditsave runs, for Edit and Save alike.
    GotoDlgCtrl(&m_edCopies);
    OnEditsave();
}

CText CIssuesPage::LogTitle()
{
    // Reads the date from the record m_issues stands on, so it must be called while that is the
    // issue being logged. PreAdd builds the same form of title from the chosen date, as its record
    // doesn't exist yet.
    return m_strShown + m_issues.GetDate("ISSUE").Export(-2);
}

// Asks for a date, refuses one the periodical already has, and appends the record with the
// periodical's usual number of copies. Returns 1 only when the record was added.
int CIssuesPage::PreAdd()
{
    if (!m_pDetails || m_pDetails->GetState() == StateEmpty)
        return 0;
    CAddIssueDlg add(this);
    if (add.DoModal() != IDOK)
        return 0;
    const CDate date = add.GetDate();
    CWaitScope wait(*this);
    // This view has no key prefix, so its key must be given the periodical's code as well as the
    // date; keys for m_issues take the date alone.
    CLIssues others;
    if (!others.Use(0, 1))
        return 0;
    // Held from the duplicate check until the append is finished. Otherwise two desks could both
    // find the date free and both add it.
    CHeldLogicalLock lock(m_issues, kLockWaitIssues);
    if (!lock.IsHeld())
    {
        MessageBoxA(CText(IDS_201_ISSUES_BUSY, true).c_str(), CText(IDS_201_ADD, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (others.Seek(others.Key(m_strShown.c_str(), date.DtoS().c_str())))
    {
        // Released before the message, so that other desks don't wait until the user answers it.
        lock.Release();
        MessageBoxA(CText(IDS_201_CODE_EXISTS, true).c_str(), CText(IDS_201_ADD, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        if (m_nCurrentIssue > 0)
            (void)m_issues.GoTo(m_nCurrentIssue);
        Redraw();
        PositionFindDlg(0);
        return 0;
    }
    const long nCopies = PeriodicalField("SUBCOPIES").AsLong();
    bool bAdded = false;
    {
        CDBTransaction transaction("add an issue");
        bAdded = AppendLogged(m_issues, (m_strShown + date.Export(-2)).c_str(), [&] {
            m_issues.Replace("PERCODE", m_strShown);
            m_issues.Replace("ISSUE", date);
            m_issues.Replace("COPIES", nCopies);
        });
        // Commit is reached only when the append succeeded, and the lock is released after the
        // transaction's block has ended.
        if (bAdded)
            transaction.Commit();
    }
    lock.Release();
    if (!bAdded)
    {
        if (m_nCurrentIssue > 0)
            (void)m_issues.GoTo(m_nCurrentIssue);
        return 0;
    }
    // The first issue of an empty periodical becomes the current one; otherwise the current issue
    // stays.
    if (m_nCurrentIssue <= 0)
        m_nCurrentIssue = m_issues.RecNo();
    GotoDlgCtrl(&m_edDesc);
    return 1;
}

int CIssuesPage::PreDelete()
{
    if (MessageBoxA(CText(IDS_201_ARE_YOU_SURE, true).c_str(), CText(IDS_201_DELETE, true).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    CWaitScope wait(*this);
    CRecordLock lock(m_issues);
    // Another desk may delete the issue while the question is open, so the deleted mark is tested
    // once the lock is held.
    if (!lock.IsLocked() || m_issues.IsDeleted())
        return 0;
    CLogFileScope log(m_issues, LogTitle().c_str());
    if (!log.IsOpen())
        return 0;
    m_issues.Delete();
    return 1;
}

void CIssuesPage::Save()
{
    CWaitScope wait(*this);
    CLogFileScope log(m_issues, LogTitle().c_str());
    if (!log.IsOpen())
        return;
    // The text is trimmed before it becomes a number, so blanks round the copies do no harm.
    m_issues.Replace("COPIES", GetDlgItemText(IDC_ISS_COPIES).AllTrim().AsLong());
    m_issues.Replace("DESC", GetDlgItemText(IDC_ISS_DESC));
    m_issues.ReplaceRecord();
    log.Close();
}

// ---- purge --------------------------------------------------------------------------------

void CIssuesPage::OnPurge()
{
    if (GetState() != StateBrowse)
        return;
    // Kept because the seek and the deletions below move m_issues away from the issue on screen.
    const CDate remembered = m_issues.GetDate("ISSUE");
    CPurgeIssuesDlg purge(this);
    CDate first, last;
    if (m_dates.GoTop())
        first = m_dates.GetDate("ISSUE");
    if (m_dates.GoBottom())
        last = m_dates.GetDate("ISSUE");
    purge.SetRange(first, last);
    if (purge.DoModal() != IDOK)
        return;
    const CDate from = purge.GetFrom();
    const CDate to = purge.GetTo();
    CWaitScope wait(*this);
    EnableWindow(FALSE);
    LockFindDlg();
    // SeekSoft lands on the first issue on or after the start. With issues on 1, 8 and 15 March
    // and a range of 2 to 10 March it stops on the 8th. A range of 9 to 12 March lands on the
    // 15th, which is past the end, so there is nothing to purge.
    if (!m_issues.SeekSoft(m_issues.Key(from.DtoS().c_str())) || to < m_issues.GetDate("ISSUE"))
    {
        MessageBoxA(CText(IDS_201_NO_ISSUES_IN_RANGE, true).c_str(), CText(IDS_201_PURGE, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        if (m_nCurrentIssue > 0)
            (void)m_issues.GoTo(m_nCurrentIssue);
        EnableWindow(TRUE);
        UnlockFindDlg();
        return;
    }
    {
        CDBTransaction transaction("purge issues");
        CLogFileScope log(m_issues, m_strShown.c_str());
        if (log.IsOpen())
        {
            // Each record is locked, deleted and then left by skipping in date order. In the
            // example the 8th is deleted, the skip reaches the 15th and the loop ends there, so
            // both end dates are included in the range.
            for (;;)
            {
                CRecordLock lock(m_issues);
                if (!lock.IsLocked())
                    break;
                if (!m_issues.IsDeleted())
                    m_issues.Delete();
                if (!m_issues.Skip(1))
                {
                    (void)m_issues.GoBottom();
                    break;
                }
                if (to < m_issues.GetDate("ISSUE"))
                    break;
            }
            log.Close();
            transaction.Commit();
        }
    }
    // If the issue shown before lay in the range, the page stays on the earliest issue left and
    // makes it current. If it lay outside, it is found again by its date.
    if (!m_issues.GoTop())
    {
        m_nCurrentIssue = 0;
        SetState(StateEmpty);
        SetControls(StateEmpty);
    }
    else if (!(remembered < from) && !(to < remembered))
        m_nCurrentIssue = m_issues.RecNo();
    else if (m_issues.Seek(m_issues.Key(remembered.DtoS().c_str())))
        ;
    EnableWindow(TRUE);
    UnlockFindDlg();
    Redraw();
    PositionFindDlg(0);
    SetControls(GetState());
}

// ---- receive -----------------------------------------------------------------------------

char CIssuesPage::IssueKind()
{
    // Missed is tested first, so a missed issue gives 'M' even when it is also the current one, as
    // happens when each issue is missed.
    if (m_issues.GetBool("MISSING"))
        return 'M';
    return m_issues.RecNo() == m_nCurrentIssue ? 'C' : 'F';
}

void CIssuesPage::OnReceive()
{
    // Tested again here because an accelerator can arrive without a click on the enabled button.
    if (!CanReceive())
        return;
    CReceiveIssueDlg receive(this, GetPermission());
    receive.SetIssueView(&m_issues);
    receive.SetTitle(m_issues.GetString("PeriodCode->TITLE").c_str());
    const CText strBrlk = m_issues.GetString("PeriodCode->BRLK");
    receive.SetBrlk(strBrlk.c_str());
    receive.SetIssueKind(IssueKind());
    // pPosition is obtained from the component, which is freed at the end of this function, so the
    // pointer must not be kept. Receiving goes on when either is null.
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("131"));
    if (pComponent)
        if (auto* pPosition = static_cast<IPositionCataloguing*>(pComponent->ConvertTo("IPositionCataloguing")))
            pPosition->Position(strBrlk.c_str(), 0);
    receive.DoModal();
    // Forced, because the code is unchanged while the dialog worked on m_issues itself. It runs
    // however the dialog was closed.
    ShowPeriodical(m_strShown.c_str(), true);
}
