// The change of resource category; see ChangeResourceCategoryDlg.h.
#include "circfiles/ChangeResourceCategoryDlg.h"

#include "CircTexts.h"
#include "circulation/SettingsSave.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LClipbd.h"
#include "win/Wnd.h"

namespace
{
// Ids of the message and button texts in this dialog. IDS_CHANGE serves twice: as the label of the
// Change button when EndRun restores it, and as the caption of the messages.
constexpr unsigned IDS_CANCEL = 16302;
constexpr unsigned IDS_CHANGE = 16303;
constexpr unsigned IDS_NONE_TO = 16310;
constexpr unsigned IDS_NONE_FROM = 16311;
constexpr unsigned IDS_CLIPBOARD_EMPTY = 16312;
constexpr unsigned IDS_CHANGE_CATEGORY = 16308;

// Change starts disabled because it needs an open clipboard view, which OnClipboard supplies.
// WS_GROUP stands on Temporary so that the two radio buttons form one group, and DDX_Radio numbers
// them from there: 0 for Temporary, 1 for Permanent. The list box has no sort style, because Run
// pairs its rows with the records of m_pTypes by position.
const DLGITEM s_items16301[] = {
    {.nID = CChangeResourceCategoryDlg::IDC_FROM, .nKind = DLG_LISTBOX,
     .pszText = "Change from\nSelect the categories to change from", .dwStyle = LBS_MULTIPLESEL | WS_VSCROLL},
    {.nID = CChangeResourceCategoryDlg::IDC_TO, .nKind = DLG_COMBO,
     .pszText = "Change to\nSelect the category to change to", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Make change"},
    {.nID = CChangeResourceCategoryDlg::IDC_TEMPORARY, .nKind = DLG_RADIO, .pszText = "Temporary",
     .dwStyle = WS_GROUP, .pszGroup = "Make change"},
    {.nID = CChangeResourceCategoryDlg::IDC_PERMANENT, .nKind = DLG_RADIO, .pszText = "Permanent",
     .pszGroup = "Make change"},
    {.nID = CChangeResourceCategoryDlg::IDC_RESTORE_DATE, .nKind = DLG_DATEEDIT,
     .pszText = "Date to restore original loan categories\nThe date to reverse temporary changes"},
    {.nID = CChangeResourceCategoryDlg::IDC_PROGRESS, .nKind = DLG_PROGRESS, .dwStyle = CTS_HIDDEN},
    {.nID = CChangeResourceCategoryDlg::IDC_CLIPBOARD, .nKind = DLG_BUTTON, .pszText = "Clip&board",
     .pszTip = "Import all items from the clipboard", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = CChangeResourceCategoryDlg::IDC_CHANGE, .nKind = DLG_BUTTON, .pszText = "&Change",
     .pszTip = "Make the changes", .dwStyle = WS_DISABLED},
    {.nID = CChangeResourceCategoryDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg16301(IDD_CHANGE_RESOURCE_CATEGORY, "Change Resource Loan Category: Circulation: Kel",
                                 s_items16301);

CText Text(unsigned nID) { return CText(nID, true); }
} // namespace

CChangeResourceCategoryDlg::CChangeResourceCategoryDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_CHANGE_RESOURCE_CATEGORY, pParent, 1, pPermission), m_pTypes(std::make_unique<CLType>()),
      m_pClipboard(std::make_unique<CLClipbd>()), m_pCopies(std::make_unique<CLBaritem>()),
      m_pTitleCopies(std::make_unique<CCopyBRLK>())
{
    MapCommand(IDC_CLIPBOARD, BN_CLICKED, &CChangeResourceCategoryDlg::OnClipboard);
    MapCommand(IDC_CHANGE, BN_CLICKED, &CChangeResourceCategoryDlg::OnChange);
    MapCommand(IDC_TEMPORARY, BN_CLICKED, &CChangeResourceCategoryDlg::OnTemporary);
    MapCommand(IDC_PERMANENT, BN_CLICKED, &CChangeResourceCategoryDlg::OnPermanent);
    MapCommand(IDC_RESTORE_DATE, EN_UPDATE, &CChangeResourceCategoryDlg::OnUpdateDate);
}

// Defined here and not in the header, where the classes held by the unique_ptr members are only
// forward declared; deleting them needs their full types.
CChangeResourceCategoryDlg::~CChangeResourceCategoryDlg() = default;

void CChangeResourceCategoryDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_TO, m_comboTo);
    DDX_Control(pDX, IDC_RESTORE_DATE, m_editDate);
    DDX_Text(pDX, IDC_RESTORE_DATE, m_strDate);
    DDX_Radio(pDX, IDC_TEMPORARY, m_nChoice);
}

// Puts the restore date one month after the system date and fills the list of categories to change
// from. The list is filled only if the views open; otherwise it stays empty, and Run then stops
// with the message that no category to change from is chosen.
int CChangeResourceCategoryDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    if (auto* pButton = GetDlgItemAs<CQorButton>(this, IDC_CLIPBOARD))
        pButton->SetIconName("IDI_BAR_CLIPBD");
    if (auto* pButton = GetDlgItemAs<CQorButton>(this, IDC_CHANGE))
        pButton->SetIconName("IDI_BAR_OK");
    // The tests short-circuit, so after one view fails to open the ones after it are not tried.
    m_bOpened = m_pTypes->MustUse() && m_pCopies->MustUse() && m_pTitleCopies->MustUseIfOpen();
    SetDefID(IDC_CLIPBOARD);
    CDate restore = CDate::GetSysDate();
    restore.AddMonth(1);
    // Format -2 must match the Import in Run, which reads this text back into a date.
    m_strDate = restore.Export(-2);
    UpdateData(FALSE);
    if (m_bOpened)
        if (auto* pList = GetDlgItemAs<CListBox>(this, IDC_FROM))
            for (int bOn = m_pTypes->GoTop(); bOn; bOn = m_pTypes->Skip(1))
                pList->AddString(m_pTypes->GetString("DESC").AllTrim().c_str());
    m_progress.SetPosition(this, IDC_PROGRESS);
    m_progress.SetVisible(false);
    return 1;
}

void CChangeResourceCategoryDlg::PostInitDialog()
{
    m_comboTo.Fill();
    CQorDlg::PostInitDialog();
}

void CChangeResourceCategoryDlg::OnCancel()
{
    // Escape and the close box during a run ask it to stop; the dialog
    // stays until the run is off the stack.
    if (m_bRunning)
    {
        m_bCancel = true;
        return;
    }
    CQorDlg::OnCancel();
}

// Covers the fields of the choice but not the Change button, which has to stay usable during a run
// because it then serves as Cancel.
void CChangeResourceCategoryDlg::EnableInputs(bool bEnable)
{
    for (int nID : {IDC_FROM, IDC_TO, IDC_TEMPORARY, IDC_PERMANENT, IDC_RESTORE_DATE})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnable);
}

void CChangeResourceCategoryDlg::OnTemporary()
{
    if (CWnd* pDate = GetDlgItem(IDC_RESTORE_DATE))
        pDate->EnableWindow(TRUE);
}

// A permanent change writes no restore date, so the field is closed to input; ChangeTitle uses the
// date only for temporary changes.
void CChangeResourceCategoryDlg::OnPermanent()
{
    if (CWnd* pDate = GetDlgItem(IDC_RESTORE_DATE))
        pDate->EnableWindow(FALSE);
}

void CChangeResourceCategoryDlg::OnUpdateDate() { m_editDate.OnUpdate(); }

// Opens the clipboard view and leaves it open for Run. On success this button stays disabled and
// Change becomes enabled until EndRun reverses both. If the view cannot be opened or holds no
// matching record, the button is enabled again and Change is left as it was.
void CChangeResourceCategoryDlg::OnClipboard()
{
    if (m_bRunning)
        return;
    BeginWaitCursor();
    GetDlgItem(IDC_CLIPBOARD)->EnableWindow(FALSE);
    if (m_pClipboard->Use())
    {
        m_pClipboard->ClearKeyPrefixes();
        // Limits the view to keys beginning with "T"; the count and the loop in Run go through the
        // same restricted view.
        m_pClipboard->SetKeyPrefix(0, "T");
        if (m_pClipboard->GoTop())
            GetDlgItem(IDC_CHANGE)->EnableWindow(TRUE);
        else
        {
            m_pClipboard->Close();
            EndWaitCursor();
            MessageBoxA(Text(IDS_CLIPBOARD_EMPTY).c_str(), Text(IDS_CHANGE).c_str(), MB_OK | MB_ICONINFORMATION);
            GetDlgItem(IDC_CLIPBOARD)->EnableWindow(TRUE);
            return;
        }
    }
    else
        GetDlgItem(IDC_CLIPBOARD)->EnableWindow(TRUE);
    EndWaitCursor();
}

// Serves both meanings of the button. The first press starts the run; a press handled while Run
// pumps messages arrives here again, finds m_bRunning set and only raises m_bCancel, which Run
// reads after the title in hand.
void CChangeResourceCategoryDlg::OnChange()
{
    if (m_bRunning)
    {
        m_bCancel = true;
        return;
    }
    m_bRunning = true;
    m_bCancel = false;
    // Paired with DecNoClose in EndRun, so each path out of the run has to pass through EndRun
    // exactly once.
    IncNoClose();
    SetDlgItemText(IDC_CHANGE, Text(IDS_CANCEL).c_str());
    EnableInputs(false);
    UpdateData(TRUE);
    try
    {
        Run();
    }
    catch (...)
    {
        // An exception must not leave the dialog locked in its running state, so the controls are
        // restored before it is passed on.
        EndRun();
        throw;
    }
    EndRun();
}

// Checks the choices, then handles the clipboard titles one at a time. An early return still leads
// to EndRun, which closes the clipboard view, so after a message the operator has to press
// Clipboard again before Change.
void CChangeResourceCategoryDlg::Run()
{
    long nTitles = 0;
    if (m_pClipboard->IsOpen())
        for (int bOn = m_pClipboard->GoTop(); bOn; bOn = m_pClipboard->Skip(1))
            ++nTitles;
    m_progress.SetTotal(nTitles);
    m_progress.SetVisible(true);

    const CText strTarget = m_comboTo.GetCode();
    if (strTarget.AllTrim().IsEmpty())
    {
        MessageBoxA(Text(IDS_NONE_TO).c_str(), Text(IDS_CHANGE).c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CText strSources;
    if (auto* pList = GetDlgItemAs<CListBox>(this, IDC_FROM))
    {
        int nItem = 0;
        // Row nItem belongs to the record at the same position of the scan, so both advance
        // together. The codes are joined without a separator: with A and C selected the text is
        // "AC", and ChangeTitle looks for a copy's category inside it.
        for (int bOn = m_pTypes->GoTop(); bOn && nItem < pList->GetCount(); bOn = m_pTypes->Skip(1), ++nItem)
            if (pList->GetSel(nItem) > 0)
                strSources += m_pTypes->GetString("LOANTYPE").AllTrim();
    }
    if (strSources.IsEmpty())
    {
        MessageBoxA(Text(IDS_NONE_FROM).c_str(), Text(IDS_CHANGE).c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!m_pClipboard->IsOpen())
        return;

    const bool bTemporary = m_nChoice == 0;
    CDate restore;
    restore.Import(m_strDate.c_str(), -2);
    bool bTemporaryWritten = false;
    for (int bOn = m_pClipboard->GoTop(); bOn; bOn = m_pClipboard->Skip(1))
    {
        // Restricts the copies view to the key of the current title; the old prefix is cleared
        // first so that each title starts afresh.
        m_pTitleCopies->ClearKeyPrefixes();
        m_pTitleCopies->SetKeyPrefix(0, m_pClipboard->GetString("BRLK").c_str());
        if (ChangeTitle(strSources, strTarget, bTemporary, restore))
            bTemporaryWritten = true;
        m_progress.IncDone(1);
        // Lets a press on Cancel (or Escape) reach this dialog.
        if (!PumpWaitingMessages())
            m_bCancel = true;
        // Tested only after a whole title, so a cancel never leaves a title's copies half done.
        if (m_bCancel)
            break;
    }
    m_pTitleCopies->ClearKeyPrefixes();
    // Also reached after a cancel, since the titles already handled are committed and their
    // temporary changes still have to be noted.
    if (bTemporaryWritten)
    {
        CQorControl::m_sParams.SetRestLoan(1);
        // Without the note nothing puts the categories back: the operator
        // is told (the note stays set, for the next save of the settings).
        SSaveFailure failure;
        if (!CQorControl::m_sParams.SaveL2Appl(&failure))
            ShowSettingsNotSaved(*this, failure, IDS_RESTORE_NOT_KEPT, IDS_CHANGE_CATEGORY);
    }
}

// One transaction spans all copies of the title. Copies that fail a test are skipped without
// stopping the others, and the commit takes place even if none was changed.
bool CChangeResourceCategoryDlg::ChangeTitle(const CText& strSources, const CText& strTarget, bool bTemporary,
                                             const CDate& restore)
{
    const bool bAnySchool = CQorControl::m_sParams.GetUCDirect();
    const CText strSchool = CQorControl::m_sParams.GetSchoolNum().AllTrim();
    bool bTemporaryWritten = false;
    CDBTransaction transaction("change the loan categories of a title");
    for (int bOn = m_pTitleCopies->GoTop(); bOn; bOn = m_pTitleCopies->Skip(1))
    {
        // A blank category occurs in any text: such a copy always matches.
        const CText strCategory = m_pTitleCopies->GetString("LOANSTATUS").AllTrim();
        if (strSources.str().find(strCategory.str()) == std::string::npos)
            continue;
        const CText strStatus = m_pTitleCopies->GetString("STATUS").AllTrim();
        if (strStatus == "D" || strStatus == "M")
            continue;
        // The school is compared only when GetUCDirect is off; when it is on, copies of every
        // school are changed.
        if (!bAnySchool && m_pTitleCopies->GetString("SCHOOL").AllTrim() != strSchool)
            continue;
        // A copy that cannot be logged or locked keeps its category.
        CLogFileScope log(*m_pTitleCopies, m_pTitleCopies->GetString("BARCODE").AllTrim().c_str());
        if (!log.IsOpen())
            continue;
        // The lock is declared after the log scope and is therefore released before it at the end
        // of each pass. The deleted test comes after locking, when the record is held.
        CRecordLock lock(*m_pTitleCopies, 1);
        if (!lock.IsLocked() || m_pTitleCopies->IsDeleted())
            continue;
        // Has to be read before the Replace below, or the new category would be stored as the one
        // to go back to.
        const CText strPrevious = m_pTitleCopies->GetString("LOANSTATUS", 0);
        m_pTitleCopies->Replace("LOANSTATUS", strTarget);
        // Only a blank OLOANTYPE is filled, so the first category survives repeated temporary
        // changes. A copy taken from A to B and later from B to C keeps A and its first restore
        // date, though its category becomes C.
        if (bTemporary && m_pTitleCopies->GetString("OLOANTYPE", 0) == " ")
        {
            m_pTitleCopies->Replace("OLOANTYPE", strPrevious);
            m_pTitleCopies->Replace("DISPMISS", restore);
            bTemporaryWritten = true;
        }
        m_pTitleCopies->ReplaceRecord();
    }
    transaction.Commit();
    return bTemporaryWritten;
}

// Undoes what OnClipboard and OnChange set up. Change ends disabled and Clipboard enabled, so each
// run begins with a fresh reading of the clipboard.
void CChangeResourceCategoryDlg::EndRun()
{
    m_pClipboard->Close();
    m_progress.SetVisible(false);
    SetDlgItemText(IDC_CHANGE, Text(IDS_CHANGE).c_str());
    GetDlgItem(IDC_CHANGE)->EnableWindow(FALSE);
    GetDlgItem(IDC_CLIPBOARD)->EnableWindow(TRUE);
    EnableInputs(true);
    m_bRunning = false;
    DecNoClose();
}
