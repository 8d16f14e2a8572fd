// The borrower group dialog; see BorrowerGroupDlg.h.
#include "borrowers/BorrowerGroupDlg.h"

#include "borrowers/FilteredBorrName.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBorrow.h"

namespace
{
constexpr unsigned IDS_NO_RECORDS = 15102; // "There are no records available."
constexpr unsigned IDS_ARE_YOU_SURE = 15125;
constexpr unsigned IDS_DELETE = 15126;
constexpr unsigned IDS_NO_GROUP = 15129;
constexpr int kListLines = 5;
constexpr int kListSetting = 1000;
const int s_anTabStops[] = {65};
constexpr int IDC_LIST = 2013;

const DLGITEM s_items15109[] = {
    {.nID = CBorrowerGroupDlg::IDC_MASTER_NAME, .nKind = DLG_EDIT, .pszText = "Master borrower",
     .pszTip = "The name of the master borrower for the group", .dwStyle = ES_MULTILINE | ES_READONLY, .cy = 24},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Group Members"},
    {.nID = CBorrowerGroupDlg::IDC_MASTER, .nKind = DLG_BUTTON, .pszText = "&Master",
     .pszTip = "Display details of the Master borrower"},
    {.nID = CBorrowerGroupDlg::IDC_VIEW, .nKind = DLG_BUTTON, .pszText = "&View",
     .pszTip = "Display details of the selected group member", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a new member to the group"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete",
     .pszTip = "Remove the selected borrower from the group"},
    {.nID = CBorrowerGroupDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
// A static object registers the template: its constructor runs when the module loads, before a
// dialog can ask for the id.
const CDlgTemplateReg s_reg15109(IDD_BORROWER_GROUP, "Group: Borrower: Circulation: Kel", s_items15109);

// LBS_USETABSTOPS lets the list box honour the stop that CreateFindDlg sets from s_anTabStops.
const DLGITEM s_items15108[] = {
    {.nID = IDC_LIST, .nKind = DLG_LISTBOX, .pszTip = "A list of group members",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
};
const CDlgTemplateReg s_reg15108(IDD_BORROWER_GROUP_LIST, "Group Members", s_items15108);

// Search and not OK is the default button, so Enter in the name box looks for the name instead of
// closing the dialog.
const DLGITEM s_items15107[] = {
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Member",
     .pszTip = "The name of the member to be added to the group", .dwStyle = ES_AUTOHSCROLL},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDC_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select the borrower to be added to the group",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Add the selected borrower to the group"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = CBorrowerGroupDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg15107(IDD_BORROWER_GROUP_ADD, "Add: Group: Borrower: Circulation: Kel", s_items15107);

// The candidates list of Add: its Search seeks the typed name.
class CCandidateFindDlg : public CFindDlg
{
public:
    explicit CCandidateFindDlg(CWnd* pParent) : CFindDlg(IDD_BORROWER_GROUP_ADD, pParent, 1, nullptr)
    {
        AddCommand(IDC_FM_FIND, IDC_FM_FIND, BN_CLICKED,
                   [this](UINT) { FindKey(GetDlgItemText(IDC_FM_FINDEDIT).c_str()); });
    }
};

// A string of nWidth spaces: 8 gives eight, while 0 or a negative width gives an empty string,
// since a negative number cast to size_t would ask for a huge one. OpenFiles uses it to pick
// borrowers with a blank MASTER, PreDelete to blank that field.
CText Blanks(int nWidth) { return CText(std::string(static_cast<size_t>(nWidth > 0 ? nWidth : 0), ' ')); }
} // namespace

// Settles who heads the group before a view is opened. Barcode B7 with master B1 gives m_strMaster
// B1 and m_strShowFirst B7; B7 with a blank master gives m_strMaster B7 and nobody to show first.
// Null arguments count as empty strings. The three views share record numbers: m_pBarcode looks up
// single borrowers, m_pMembers feeds the list and m_pCandidates the choice in Add.
CBorrowerGroupDlg::CBorrowerGroupDlg(const char* pszBarcode, const char* pszMaster, CWnd* pParent)
    : CFileMainDlg(IDD_BORROWER_GROUP, pParent, 1, nullptr), m_pBarcode(std::make_unique<CBorrBarcode>()),
      m_pMembers(std::make_unique<CBorrMaster>()), m_pCandidates(std::make_unique<CFilteredBorrName>())
{
    const CText strBarcode(pszBarcode ? pszBarcode : "");
    m_strMaster = pszMaster ? pszMaster : "";
    if (m_strMaster.AllTrim().IsEmpty())
    {
        // He heads the group, or has none.
        m_strMaster = strBarcode;
        m_strShowFirst = "";
    }
    else
        m_strShowFirst = strBarcode;
    MapCommand(IDC_MASTER, BN_CLICKED, &CBorrowerGroupDlg::OnMaster);
    MapCommand(IDC_VIEW, BN_CLICKED, &CBorrowerGroupDlg::OnView);
}

CBorrowerGroupDlg::~CBorrowerGroupDlg() = default;

BOOL CBorrowerGroupDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Add and Delete are the group's own, ahead of the base's handlers.
    if (HIWORD(wParam) == BN_CLICKED)
        switch (LOWORD(wParam))
        {
        case IDC_FM_ADD: OnAddMember(); return TRUE;
        case IDC_FM_DELETE: OnDeleteMember(); return TRUE;
        default: break;
        }
    return CFileMainDlg::OnCommand(wParam, lParam);
}

// Returns 0 when a view doesn't open, or when barcode and master both came in blank; only the
// latter shows a message here.
int CBorrowerGroupDlg::OpenFiles()
{
    if (!m_pBarcode->MustUseIfOpen(1, 1) || !m_pMembers->MustUseIfOpen(1, 1))
        return 0;
    // The candidates are narrowed before their view opens: a MASTER of blanks over the field's
    // full width, without this group's master and without borrowers who head a group. The width is
    // read from m_pBarcode, which is why that view is opened first.
    m_pCandidates->SetMaster(Blanks(m_pBarcode->GetFieldLength("MASTER")).c_str());
    m_pCandidates->AddExclusion(m_strMaster.c_str());
    m_pCandidates->SetExcludeMasters(true);
    if (!m_pCandidates->MustUseIfOpen(1, 1))
        return 0;
    const CText strMaster = m_strMaster.AllTrim();
    if (strMaster.IsEmpty())
    {
        MessageBoxA(CText(IDS_NO_RECORDS, true).c_str(), CText(IDS_NO_GROUP, true).c_str(),
                    MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // The barcode found is compared with the one sought, so that a near match can't put another
    // borrower's name in the box.
    if (m_pBarcode->Seek(m_pBarcode->Key(strMaster.c_str())) &&
        m_pBarcode->GetString("BARCODE").AllTrim() == strMaster)
        SetDlgItemText(IDC_MASTER_NAME, m_pBarcode->GetString("BORROWER_NAME_ROLLCLASS").AllTrim().c_str());
    m_pMembers->SetKeyPrefix(0, strMaster.c_str());
    m_pMembers->GoTop();
    SetIndex(0, m_pMembers.get());
    return 1;
}

// The list gets the same m_pMembers as the frame, so both work on one current record. Code that
// moves the view calls PositionFindDlg(0) afterwards to bring the list along.
CWnd* CBorrowerGroupDlg::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_BORROWER_GROUP_LIST, this, 0, nullptr);
    pFind->SetIndex(0, m_pMembers.get());
    pFind->SetListField("BARCODE_NAME_ROLLCLASS");
    pFind->SetNumLines(kListLines);
    pFind->SetTabStops(static_cast<int>(std::size(s_anTabStops)), s_anTabStops);
    pFind->SetSetting(kListSetting);
    pFind->Create(this);
    return pFind;
}

int CBorrowerGroupDlg::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    if (auto* pButton = GetDlgItemAs<CQorButton>(this, IDC_MASTER))
        pButton->SetIconName("IDI_BAR_PERSON");
    if (auto* pButton = GetDlgItemAs<CQorButton>(this, IDC_VIEW))
        pButton->SetIconName("IDI_BAR_OPEN");
    return 1;
}

// Starts on the borrower the dialog was opened for. His record number comes from m_pBarcode but is
// used in the members' view, which relies on both numbering the same records. With m_strShowFirst
// blank, or a barcode not found exactly, the position left by the base stands.
void CBorrowerGroupDlg::PostInitDialog()
{
    CFileMainDlg::PostInitDialog();
    const CText strFirst = m_strShowFirst.AllTrim();
    if (!strFirst.IsEmpty() && m_pBarcode->Seek(m_pBarcode->Key(strFirst.c_str())) &&
        m_pBarcode->GetString("BARCODE").AllTrim() == strFirst)
    {
        CFileMainDlg::GoTo(m_pBarcode->RecNo());
        PositionFindDlg(0);
    }
}

void CBorrowerGroupDlg::Redraw()
{
    // The one edit box holds the master's name, filled in OpenFiles, so a move to another member
    // has no field to refill.
    IncNoClose();
    DecNoClose();
}

// The member buttons are set after the base has set its own, so the choice made here is the last
// word: Delete and View act on a member and are on only in StateBrowse.
void CBorrowerGroupDlg::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    EnableMemberButtons(nState == StateBrowse);
}

void CBorrowerGroupDlg::EnableMemberButtons(bool bOn)
{
    // Master stays on in an empty group too, since the jump to the master needs no member.
    EnableButton(IDC_MASTER, true, 0);
    EnableButton(IDC_FM_DELETE, bOn, 0);
    EnableButton(IDC_VIEW, bOn, 0);
}

// Makes the chosen candidate a member by writing the group's master into his MASTER field. On
// cancel, no selection, or a lock or log that can't be had, it returns without moving the members'
// view.
void CBorrowerGroupDlg::OnAddMember()
{
    if (GetState() == StateEdit)
        return;
    CCandidateFindDlg find(this);
    m_pCandidates->GoTop();
    find.SetIndex(0, m_pCandidates.get());
    find.SetListField("BORROWER_NAME_ROLLCLASS");
    find.SetNumLines(kListLines);
    find.SetSetting(kListSetting);
    if (find.DoModal() != IDOK)
        return;
    const long nChosen = find.GetSelectedRecNo();
    if (nChosen <= 0 || !m_pBarcode->GoTo(nChosen))
        return;
    const CText strBarcode = m_pBarcode->GetString("BARCODE").AllTrim();
    BeginWaitCursor();
    bool bAdded = false;
    {
        // The deletion test comes after the lock, because the record may have been deleted while
        // the candidates were on screen. The log has to be open before the field is changed, so no
        // change is written without one. The block ends both log and lock before the list moves
        // on.
        CRecordLock lock(*m_pBarcode, 1);
        if (lock.IsLocked() && !m_pBarcode->IsDeleted())
        {
            CLogFileScope log(*m_pBarcode, strBarcode.c_str());
            if (log.IsOpen())
            {
                m_pBarcode->Replace("MASTER", m_strMaster.AllTrim());
                m_pBarcode->ReplaceRecord();
                log.Close();
                bAdded = true;
            }
        }
    }
    EndWaitCursor();
    if (!bAdded)
        return;
    // The record now carries this group's master and so belongs to the members' view. Setting
    // StateBrowse also takes a group that was empty out of StateEmpty.
    m_pMembers->GoTo(nChosen);
    SetState(StateBrowse);
    Redraw();
    PositionFindDlg(0);
}

// Takes the current member out of the group but leaves his record in the file. Returns 1 only when
// his MASTER has been blanked and logged; a "No", a failed lock or a log that doesn't open gives
// 0.
int CBorrowerGroupDlg::PreDelete()
{
    if (MessageBoxA(CText(IDS_ARE_YOU_SURE, true).c_str(), CText(IDS_DELETE, true).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    BeginWaitCursor();
    bool bRemoved = false;
    {
        CRecordLock lock(*m_pMembers, 0);
        if (lock.IsLocked() && !m_pMembers->IsDeleted())
        {
            CLogFileScope log(*m_pMembers, m_pMembers->GetString("BARCODE").AllTrim().c_str());
            if (log.IsOpen())
            {
                // Blanks over the full width are what the candidates' view is narrowed to, so he
                // can be chosen in Add again.
                m_pMembers->Replace("MASTER", Blanks(m_pMembers->GetFieldLength("MASTER")));
                m_pMembers->ReplaceRecord();
                log.Close();
                bRemoved = true;
            }
        }
    }
    EndWaitCursor();
    return bRemoved ? 1 : 0;
}

void CBorrowerGroupDlg::OnDeleteMember()
{
    if (GetState() != StateBrowse || m_pMembers->RecNo() <= 0)
        return;
    // Read before PreDelete, while the view still stands on the member: it is the place from which
    // the list goes on afterwards.
    const CText strSurname = m_pMembers->GetString("SURNAME").AllTrim();
    if (!PreDelete())
        return;
    // The member left the key prefix: the list goes on at the next member,
    // else the last, else it is empty.
    if (!m_pMembers->SeekSoft(m_pMembers->Key(strSurname.c_str()).c_str()) && !m_pMembers->GoBottom())
        SetState(StateEmpty);
    else
        SetState(StateBrowse);
    Redraw();
    PositionFindDlg(0);
    PostDelete();
}

// If the master isn't found, m_nResult keeps its value, 0 at the start, and the dialog still
// closes with IDOK. The caller has to ask HasResult rather than go by IDOK.
void CBorrowerGroupDlg::OnMaster()
{
    const CText strMaster = m_strMaster.AllTrim();
    if (m_pBarcode->Seek(m_pBarcode->Key(strMaster.c_str())) &&
        m_pBarcode->GetString("BARCODE").AllTrim() == strMaster)
        m_nResult = m_pBarcode->RecNo();
    EndDialog(IDOK);
}

// Closes with IDOK even when the group is empty, with m_nResult left as it was, so here too
// HasResult tells whether there is a record to show.
void CBorrowerGroupDlg::OnView()
{
    if (GetState() != StateEmpty && m_pMembers->RecNo() > 0)
        m_nResult = m_pMembers->RecNo();
    EndDialog(IDOK);
}
