// The add-interest dialog; see AddInterestDlg.h.
#include "borrowers/AddInterestDlg.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LLevel.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LSubhead.h"
#include "win/User.h"

#include <cstring>

namespace
{
using A = CAddInterestDlg;

constexpr unsigned IDS_FILE_REQUIRED = 15155;
constexpr unsigned IDS_ENTRY_REQUIRED = 15172;
constexpr unsigned IDS_LEVEL_FROM_REQUIRED = 15173;
constexpr unsigned IDS_LEVEL_ORDER = 15174;
constexpr unsigned IDS_ADD_INTEREST_ADD = 15481;
constexpr int kListSetting = 1000;
// Six spaces, given to the entry edit and the department combo to clear them. OnOK trims what it
// reads, so a cleared field counts as no entry.
const char* const kBlankCode = "      ";

// The entry edit and the department combo have the same place and size, so just one of them may be
// visible at a time; PostInitDialog and OnFileChange see to that.
const DLGITEM s_itemsAddInterest[] = {
    {.nID = A::IDC_FILE, .nKind = DLG_COMBO, .pszText = "File",
     .pszTip = "The authority file from which this item comes", .dwStyle = CBS_DROPDOWNLIST, .x = 60, .y = 8,
     .cx = 130, .cy = 12, .nLabelCx = 54},
    {.nID = A::IDC_ENTRY, .nKind = DLG_EDIT, .pszText = "Entry", .pszTip = "Entry from the selected authority file",
     .x = 60, .y = 26, .cx = 130, .cy = 12, .nLabelCx = 54},
    {.nID = A::IDC_DEPARTMENT, .nKind = DLG_COMBO, .pszTip = "Entry from the selected authority file",
     .dwStyle = CBS_DROPDOWNLIST | CTS_HIDDEN, .x = 60, .y = 26, .cx = 130, .cy = 12},
    {.nID = A::IDC_SEARCH, .nKind = DLG_BUTTON, .pszText = "SEARCH", .pszTip = "Search", .x = 194, .y = 25, .cx = 56,
     .cy = 14},
    {.nID = A::IDC_LEVEL_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "Level from",
     .pszTip = "The lowest suitability level of resources to match this criteria", .x = 6, .y = 46, .cx = 52, .cy = 10},
    {.nID = A::IDC_LEVEL_FROM, .nKind = DLG_COMBO,
     .pszTip = "The lowest suitability level of resources to match this criteria", .dwStyle = CBS_DROPDOWNLIST,
     .x = 60, .y = 44, .cx = 130, .cy = 12},
    {.nID = A::IDC_LEVEL_TO_LABEL, .nKind = DLG_STATIC, .pszText = "Level to",
     .pszTip = "The highest suitability level of resources to match this criteria", .x = 6, .y = 64, .cx = 52, .cy = 10},
    {.nID = A::IDC_LEVEL_TO, .nKind = DLG_COMBO,
     .pszTip = "The highest suitability level of resources to match this criteria", .dwStyle = CBS_DROPDOWNLIST,
     .x = 60, .y = 62, .cx = 130, .cy = 12},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON, .x = 40, .y = 86, .cx = 50,
     .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .x = 100, .y = 86, .cx = 50, .cy = 14},
    {.nID = A::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .x = 160, .y = 86, .cx = 50, .cy = 14},
};
const CDlgTemplateReg s_regAddInterest(IDD_ADD_INTEREST, "Add: SDI: Borrower: Circulation: Kel", s_itemsAddInterest,
                                       260, 108);

const DLGITEM s_findItems[] = {
    {.nID = 2013, .nKind = DLG_LISTBOX, .pszTip = "Select an entry from the list",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = A::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "Help"},
};
constexpr unsigned IDS_ENTRY_FIND_HEADINGS = 17965; // "Entry\tCode"
const CDlgTemplateReg s_regFind(IDD_ADD_INTEREST_FIND, "Select: SDI: Borrower: Circulation: Kel", s_findItems);

// The views, in this order: by description and by code of each looked-up
// file, then departments and levels.
enum EView : int
{
    // The values are slots of m_apViews. InitDialog goes through the whole array and uses each
    // pointer unchecked, so a new value needs its view made in the constructor too.
    AuthorName, AuthorCode, PeriodTitle, PeriodCode, SeriesName, SeriesCode, SubjectName, SubjectCode, TopicName,
    TopicCode, Departments, Levels,
};

// One authority file that is searched by name or code: its letter, the fields holding description
// and code, and the slots of the views for each. For 'A' these are AUTNAME, AUTCODE, AuthorName
// and AuthorCode.
struct SLookup
{
    char cFile;
    const char* pszDesc;
    const char* pszCode;
    int nName, nCode;
};
// Subjects are described by their heading, as everywhere else.
const SLookup s_aLookups[] = {
    {'A', "AUTNAME", "AUTCODE", AuthorName, AuthorCode}, {'P', "TITLE", "PERCODE", PeriodTitle, PeriodCode},
    {'R', "SUBNAME", "SUBCODE", SeriesName, SeriesCode}, {'S', "SUBNAME", "SUBCODE", SubjectName, SubjectCode},
    {'T', "SUBNAME", "SUBCODE", TopicName, TopicCode},
};

// Gives null for a letter without a row, which includes 'D', whose entries are picked from a
// combo, and 0, when no file is chosen.
const SLookup* FindLookup(char cFile)
{
    for (const SLookup& lookup : s_aLookups)
        if (lookup.cFile == cFile)
            return &lookup;
    return nullptr;
}
} // namespace

CAddInterestDlg::CAddInterestDlg(CWnd* pParent) : CQorDlg(IDD_ADD_INTEREST, pParent, 1, nullptr)
{
    // The views are only created here; InitDialog opens them, where a failure can be reported and
    // the dialog given up.
    m_apViews[AuthorName] = std::make_unique<CAuthorName>();
    m_apViews[AuthorCode] = std::make_unique<CAuthorCode>();
    m_apViews[PeriodTitle] = std::make_unique<CPeriodTitle>();
    m_apViews[PeriodCode] = std::make_unique<CPeriodCode>();
    m_apViews[SeriesName] = std::make_unique<CSeriesName>();
    m_apViews[SeriesCode] = std::make_unique<CSeriesCode>();
    m_apViews[SubjectName] = std::make_unique<CSubjectName>();
    m_apViews[SubjectCode] = std::make_unique<CSubjectCode>();
    m_apViews[TopicName] = std::make_unique<CTopicName>();
    m_apViews[TopicCode] = std::make_unique<CTopicCode>();
    m_apViews[Departments] = std::make_unique<CLDept>();
    auto pLevels = std::make_unique<CLevelCode>();
    // The pointer is kept with its own class because OnOK calls Key on it. It must be taken before
    // the move below, which leaves pLevels empty, and it stays good as long as m_apViews holds the
    // view.
    m_pLevels = pLevels.get();
    m_apViews[Levels] = std::move(pLevels);
    AddCommand(IDC_FILE, IDC_FILE, CBN_SELCHANGE, [this](UINT) { OnFileChange(); });
    AddCommand(IDC_SEARCH, IDC_SEARCH, BN_CLICKED, [this](UINT) { OnSearch(); });
    AddCommand(IDC_ENTRY, IDC_ENTRY, EN_UPDATE, [this](UINT) { m_editEntry.OnUpdate(this); });
    // While the entry edit has the focus, Enter presses Search; when the focus leaves, the next
    // line gives Enter back to OK.
    AddCommand(IDC_ENTRY, IDC_ENTRY, EN_SETFOCUS, [this](UINT) { SetDefID(IDC_SEARCH); });
    AddCommand(IDC_ENTRY, IDC_ENTRY, EN_KILLFOCUS, [this](UINT) { SetDefID(IDOK); });
}

CAddInterestDlg::~CAddInterestDlg() = default;

void CAddInterestDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE, m_cmbFile);
    DDX_Control(pDX, IDC_ENTRY, m_editEntry);
    DDX_Control(pDX, IDC_DEPARTMENT, m_cmbDepartment);
    DDX_Control(pDX, IDC_SEARCH, m_btnSearch);
    DDX_Control(pDX, IDC_LEVEL_FROM, m_cmbLevelFrom);
    DDX_Control(pDX, IDC_LEVEL_TO, m_cmbLevelTo);
}

int CAddInterestDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    try
    {
        // All views have to be open before PostInitDialog hands them to the entry edit. One that
        // is already open is left alone, and the first that fails ends the start of the dialog
        // with its error shown.
        for (auto& pView : m_apViews)
            if (!pView->IsOpen())
                pView->MustUse(0, 1);
    }
    catch (const CException& e)
    {
        e.ReportError();
        return 0;
    }
    m_btnSearch.SetIconName("IDI_SEARCH");
    return 1;
}

void CAddInterestDlg::PostInitDialog()
{
    CQorDlg::PostInitDialog();
    m_cmbFile.Fill();
    // The dialog starts on authors, and the entry edit is set to match by hand: the same fields
    // and views that OnFileChange would take from the 'A' row.
    m_cmbFile.SelectText(CSDIAuthorityFile::GetName('A').c_str());
    m_editEntry.SetDescField("AUTNAME");
    m_editEntry.SetCodeField("AUTCODE");
    // The description view goes to SetCodeView2 and the code view to SetCodeView; OnFileChange
    // keeps the same pairing, and swapping them would set each view against the other's field.
    m_editEntry.SetCodeView2(m_apViews[AuthorName].get());
    m_editEntry.SetCodeView(m_apViews[AuthorCode].get());
    m_editEntry.SetButton(IDC_SEARCH);
    m_editEntry.SetFindTemplate(IDD_ADD_INTEREST_FIND);
    m_editEntry.SetFindHeadings(CText(IDS_ENTRY_FIND_HEADINGS, true).c_str());
    m_editEntry.SetOption1(kListSetting);
    m_editEntry.SetCode(kBlankCode);
    m_cmbDepartment.Fill();
    for (CLevelCombo* pLevel : {&m_cmbLevelFrom, &m_cmbLevelTo})
    {
        // The option is set before Fill so that it is in force when the list is built.
        pLevel->SetOption(1);
        pLevel->Fill();
    }
    m_cmbDepartment.ShowWindow(SW_HIDE);
    m_editEntry.ShowWindow(SW_SHOWNA);
    m_btnSearch.ShowWindow(SW_SHOWNA);
    // A file letter already held means there is an entry to show again. Selecting the file from
    // code sends no CBN_SELCHANGE, so OnFileChange is called directly, and it must come before the
    // code is put in, since it blanks both entry fields.
    if (m_cFile)
    {
        m_cmbFile.SelectText(CSDIAuthorityFile::GetName(m_cFile).c_str());
        OnFileChange();
        if (m_cFile == 'D')
            m_cmbDepartment.SelectCode(m_strCode.AllTrim().c_str());
        else
            m_editEntry.SetCode(m_strCode.c_str());
    }
}

// Reduces the combo's code to its first letter; 0 stands for no choice, which OnOK refuses and
// FindLookup does not find.
char CAddInterestDlg::ChosenFile() const
{
    const CText strCode = m_cmbFile.GetCode().AllTrim();
    return strCode.IsEmpty() ? 0 : strCode.c_str()[0];
}

// Labels and combos are switched together. Visibility is all that changes, so a level chosen
// earlier is still in its combo when it is shown again.
void CAddInterestDlg::ShowLevels(bool bShow)
{
    for (int nID : {IDC_LEVEL_FROM_LABEL, IDC_LEVEL_FROM, IDC_LEVEL_TO_LABEL, IDC_LEVEL_TO})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
}

void CAddInterestDlg::OnFileChange()
{
    // A code belongs to the file it was picked from, so both fields are cleared before the new
    // letter is looked at.
    m_editEntry.SetCode(kBlankCode);
    m_cmbDepartment.SelectCode(kBlankCode);
    const char cFile = ChosenFile();
    // Departments are chosen from a filled combo, so neither the entry edit nor Search is needed
    // and the lookup rows are passed by.
    if (cFile == 'D')
    {
        m_editEntry.ShowWindow(SW_HIDE);
        m_btnSearch.ShowWindow(SW_HIDE);
        m_cmbDepartment.ShowWindow(SW_SHOWNA);
        ShowLevels(true);
        // Search is now hidden, so Enter must not be left pointing at it.
        SetDefID(IDOK);
        return;
    }
    // With no file chosen the fields stay cleared, and the controls and views are left as they
    // were.
    const SLookup* pLookup = FindLookup(cFile);
    if (!pLookup)
        return;
    m_cmbDepartment.ShowWindow(SW_HIDE);
    m_editEntry.ShowWindow(SW_SHOWNA);
    m_btnSearch.ShowWindow(SW_SHOWNA);
    // Periodicals have no levels; what the level combos hold stays.
    ShowLevels(cFile != 'P');
    // Fields and views are changed as one set: from authors to periodicals the edit goes from
    // AUTNAME and AUTCODE to TITLE and PERCODE, with the matching two views. The blank code is
    // then set again, now under the new file.
    m_editEntry.SetDescField(pLookup->pszDesc);
    m_editEntry.SetCodeField(pLookup->pszCode);
    m_editEntry.SetCodeView2(m_apViews[pLookup->nName].get());
    m_editEntry.SetCodeView(m_apViews[pLookup->nCode].get());
    m_editEntry.SetCode(kBlankCode);
}

void CAddInterestDlg::OnOK()
{
    // Unlike an accepted OK, a refusal does not reach EndDialog, so the operator can correct the
    // entry and try again.
    auto refuse = [this](unsigned nText) {
        MessageBoxA(CText(nText, true).c_str(), CText(IDS_ADD_INTEREST_ADD, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
    };
    const char cFile = ChosenFile();
    if (!cFile)
        return refuse(IDS_FILE_REQUIRED);
    // Reads the control that is visible for the chosen file, as OnFileChange arranged it; trimming
    // turns the six-space blank into an empty text.
    const CText strCode = (cFile == 'D' ? m_cmbDepartment.GetCode() : m_editEntry.GetCode()).AllTrim();
    if (strCode.IsEmpty())
        return refuse(IDS_ENTRY_REQUIRED);
    const CText strFrom = m_cmbLevelFrom.GetCode().AllTrim();
    const CText strTo = m_cmbLevelTo.GetCode().AllTrim();
    // Both levels may be blank, and a lower level may stand alone, but an upper one needs a lower
    // one. Past this test, a filled strTo means that strFrom is filled as well.
    if (strFrom.IsEmpty() && !strTo.IsEmpty())
        return refuse(IDS_LEVEL_FROM_REQUIRED);
    // Levels are ranked by the ORDER field of their records, not by their codes, so both records
    // have to be looked up.
    if (!strTo.IsEmpty())
    {
        long nFrom = 0, nTo = 0;
        if (!m_pLevels->Seek(m_pLevels->Key(strFrom.c_str())))
            return;
        // Must be read before the second Seek, which moves the same view on to the other level.
        nFrom = m_pLevels->GetLong("ORDER");
        if (!m_pLevels->Seek(m_pLevels->Key(strTo.c_str())))
            return;
        nTo = m_pLevels->GetLong("ORDER");
        // Equal levels pass: a lower level of ORDER 3 with an upper of 3 is accepted, while 3 with
        // 2 is refused.
        if (nTo < nFrom)
            return refuse(IDS_LEVEL_ORDER);
    }
    // The members change together and only here, after the last check, so a refused OK leaves the
    // earlier file, code and levels in place.
    m_cFile = cFile;
    m_strCode = strCode;
    m_strLevelFrom = strFrom;
    m_strLevelTo = strTo;
    m_bAccepted = 1;
    EndDialog(IDOK);
}
