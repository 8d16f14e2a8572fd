// Textbook control; see BookHireDlg.h.
#include "circfiles/BookHireDlg.h"

#include "circfiles/GlobalChangeProgressDlg.h"
#include "circfiles/GlobalChangeTexts.h"

#include "QORDB32/DlgTemplate.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace
{

// The run record's key of this change (CLGchrun).
constexpr const char* kKind = "BOOKHIRE";

using D = CBookHireDlg;

// WS_GROUP on the Include radio starts the radio group that Remove belongs to. The button's first
// text, "&Include", agrees with the radio that InitDialog checks.
const DLGITEM s_aItems16701[] = {
    {.nID = D::IDC_STUDENTS, .nKind = DLG_CHECK, .pszText = "Students", .pszGroup = "Borrowers"},
    {.nID = D::IDC_STAFF, .nKind = DLG_CHECK, .pszText = "Staff", .pszGroup = "Borrowers"},
    {.nID = D::IDC_INSTITUTION, .nKind = DLG_CHECK, .pszText = "Institution", .pszGroup = "Borrowers"},
    {.nID = D::IDC_EXTERNAL, .nKind = DLG_CHECK, .pszText = "External", .pszGroup = "Borrowers"},
    {.nID = D::IDC_YEAR_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Scholastic year"},
    {.nID = D::IDC_YEAR_LABEL, .nKind = DLG_STATIC, .pszText = "Year to update", .pszGroup = "Scholastic year"},
    {.nID = D::IDC_YEAR, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST, .pszGroup = "Scholastic year"},
    {.nID = D::IDC_INCLUDE, .nKind = DLG_RADIO, .pszText = "Include in book hire", .dwStyle = WS_GROUP},
    {.nID = D::IDC_REMOVE, .nKind = DLG_RADIO, .pszText = "Remove from book hire"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&Include", .pszTip = "Change the borrowers' book hire membership",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},
};
const CDlgTemplateReg s_reg16701(D::IDD, "Book Hire: Global Change: Circulation: Kel", s_aItems16701);

} // namespace

CBookHireDlg::CBookHireDlg(CWnd* pParent, CPermission* pPermission) : CQorDlg(IDD, pParent, 1, pPermission)
{
    // Students has a handler of its own because the year controls depend on it; the other types
    // and the year only affect whether the button may be pressed.
    MapCommand(IDC_STUDENTS, BN_CLICKED, &CBookHireDlg::OnStudents);
    MapCommand(IDC_STAFF, BN_CLICKED, &CBookHireDlg::UpdateButton);
    MapCommand(IDC_INSTITUTION, BN_CLICKED, &CBookHireDlg::UpdateButton);
    MapCommand(IDC_EXTERNAL, BN_CLICKED, &CBookHireDlg::UpdateButton);
    MapCommand(IDC_YEAR, CBN_SELCHANGE, &CBookHireDlg::UpdateButton);
    MapCommand(IDC_INCLUDE, BN_CLICKED, &CBookHireDlg::OnInclude);
    MapCommand(IDC_REMOVE, BN_CLICKED, &CBookHireDlg::OnRemove);
}

CBookHireDlg::~CBookHireDlg() = default;

void CBookHireDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_YEAR, m_cYear);
}

int CBookHireDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // Without the borrower table there is nothing to change, so a failed open ends the start of
    // the dialog with 0 before any control is touched.
    if (!Guarded([this] { m_borrowers.MustUse(1, 1); }))
        return 0;
    CheckRadioButton(IDC_INCLUDE, IDC_REMOVE, IDC_INCLUDE);
    // The Students box starts unchecked, so this call disables the year controls.
    OnStudents();
    m_cYear.Fill();
    // The call inside OnStudents judged the combo before it was filled, so the button is judged
    // once more.
    UpdateButton();
    return 1;
}

// The year only matters for students, so its group box, label and combo follow the check box.
// UpdateButton must come after that, because it reads whether the combo is enabled.
void CBookHireDlg::OnStudents()
{
    const bool bStudents = IsDlgButtonChecked(IDC_STUDENTS) != 0;
    for (int nID : {static_cast<int>(IDC_YEAR_GROUP), static_cast<int>(IDC_YEAR_LABEL), static_cast<int>(IDC_YEAR)})
        GetDlgItem(nID)->EnableWindow(bStudents);
    UpdateButton();
}

void CBookHireDlg::OnInclude()
{
    // Only the wording of the button changes here; OnOK reads the direction from the radio itself.
    SetDlgItemText(IDOK, CText(IDS_BOOKHIRE_INCLUDE, true).c_str());
}

void CBookHireDlg::OnRemove()
{
    SetDlgItemText(IDOK, CText(IDS_BOOKHIRE_REMOVE, true).c_str());
}

void CBookHireDlg::UpdateButton()
{
    bool bType = false;
    for (int nID : {IDC_STUDENTS, IDC_STAFF, IDC_INSTITUTION, IDC_EXTERNAL})
        bType = bType || IsDlgButtonChecked(nID);
    // With Staff alone the combo is disabled and no year is asked for; with Students checked and
    // no year selected this is false and the button stays off.
    const bool bYear = m_cYear.GetSelectedRecNo() > 0 || !m_cYear.IsWindowEnabled();
    // A change stopped halfway is completed with its own choices.
    GetDlgItem(IDOK)->EnableWindow((bType && bYear) || CGlobalChangeRun::Unfinished(kKind).has_value());
}

// Takes the choices either from the screen or from an unfinished run, puts both into the same
// CChoices and works from that alone, so a resumed change follows the same path as a new one.
void CBookHireDlg::OnOK()
{
    if (!GetDlgItem(IDOK)->IsWindowEnabled())
        return;
    // A change stopped before its end is completed first, with its choices.
    const std::optional<CText> strUnfinished = CGlobalChangeRun::Unfinished(kKind);
    CChoices choices;
    // A resumed run ignores what the screen shows, the Include and Remove radios among it.
    if (strUnfinished)
        choices = CChoices(*strUnfinished);
    else
    {
        choices.Set("include", IsDlgButtonChecked(IDC_INCLUDE) != 0);
        choices.Set("year", m_cYear.GetCode().AllTrim().str());
        choices.Set("students", IsDlgButtonChecked(IDC_STUDENTS) != 0);
        choices.Set("staff", IsDlgButtonChecked(IDC_STAFF) != 0);
        choices.Set("institution", IsDlgButtonChecked(IDC_INSTITUTION) != 0);
        choices.Set("external", IsDlgButtonChecked(IDC_EXTERNAL) != 0);
    }
    const bool bInclude = choices.GetBool("include");
    CWaitScope wait(*this);
    // Nothing in this class turns the other controls on again afterwards, and Close is left out of
    // the list so that the dialog can still be left.
    for (int nID : {static_cast<int>(IDOK), static_cast<int>(IDC_STUDENTS), static_cast<int>(IDC_STAFF),
                    static_cast<int>(IDC_INSTITUTION), static_cast<int>(IDC_EXTERNAL), static_cast<int>(IDC_YEAR),
                    static_cast<int>(IDC_INCLUDE), static_cast<int>(IDC_REMOVE)})
        GetDlgItem(nID)->EnableWindow(FALSE);
    const CText strYear(choices.Get("year").c_str());
    const bool bStudents = choices.GetBool("students");
    const bool bStaff = choices.GetBool("staff");
    const bool bInstitution = choices.GetBool("institution");
    const bool bExternal = choices.GetBool("external");
    CGlobalChangeRun::SChange change;
    change.pszKind = kKind;
    // This text must hold every choice used below, since it is what a later OnOK gets back from
    // Unfinished and turns into choices again.
    change.strChoices = choices.Text();
    change.strLogTitle = "";
    // Both functions capture locals of OnOK by reference, so they may be called only while OnOK is
    // still running.
    change.fnChosen = [&] {
        const CText strType = m_borrowers.GetString("INTEXT").Left(1);
        if (strType == "F")
            return bStaff;
        if (strType == "I")
            return bInstitution;
        if (strType == "E")
            return bExternal;
        // Both sides are trimmed, so a stored "10 " matches a chosen "10". The other types ignore
        // the year.
        if (strType == "D")
            return bStudents && m_borrowers.GetString("SCHYEAR_CODE").AllTrim() == strYear;
        return false;
    };
    // The flag is set to a fixed value and not toggled, so writing the same borrower twice gives
    // the same result.
    change.fnWrite = [&] { m_borrowers.Replace("BHMEMBER", bInclude); };
    (void)RunGlobalChange(this, m_borrowers, change, CText(IDS_167_ITEM, true));
}
