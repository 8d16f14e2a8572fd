// The loan category global change; see BorrCatChangeDlg.h.
#include "circfiles/BorrCatChangeDlg.h"

#include "circfiles/GlobalChangeProgressDlg.h"
#include "circfiles/GlobalChangeTexts.h"

#include "QORDB32/DlgTemplate.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace
{

using Dlg = CBorrCatChangeDlg;

// The run record's key of this change (CLGchrun).
constexpr const char* kKindBorrCatChange = "BORRCAT";

// The two templates differ only in the year controls, hidden in the second.
#define BORRCAT_ITEMS(YEARSTYLE)                                                                                  \
    {.nID = Dlg::IDC_STUDENTS, .nKind = DLG_CHECK, .pszText = "Students", .pszGroup = "Borrowers"},               \
        {.nID = Dlg::IDC_STAFF, .nKind = DLG_CHECK, .pszText = "Staff", .pszGroup = "Borrowers"},                 \
        {.nID = Dlg::IDC_INSTITUTION, .nKind = DLG_CHECK, .pszText = "Institution", .pszGroup = "Borrowers"},     \
        {.nID = Dlg::IDC_EXTERNAL, .nKind = DLG_CHECK, .pszText = "External", .pszGroup = "Borrowers"},           \
        {.nID = Dlg::IDC_YEAR_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Scholastic year", .dwStyle = (YEARSTYLE)}, \
        {.nID = Dlg::IDC_YEAR_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP | (YEARSTYLE),        \
         .pszGroup = "Scholastic year"},                                                                           \
        {.nID = Dlg::IDC_YEAR_SELECT, .nKind = DLG_RADIO, .pszText = "Select", .dwStyle = (YEARSTYLE),             \
         .pszGroup = "Scholastic year"},                                                                           \
        {.nID = Dlg::IDC_YEAR_LABEL, .nKind = DLG_STATIC, .pszText = "Year to update", .dwStyle = (YEARSTYLE),     \
         .pszGroup = "Scholastic year"},                                                                           \
        {.nID = Dlg::IDC_YEAR, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST | (YEARSTYLE),                      \
         .pszGroup = "Scholastic year"},                                                                           \
        {.nID = Dlg::IDC_ACTIVITY_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP,                  \
         .pszGroup = "Loan activity"},                                                                             \
        {.nID = Dlg::IDC_ACTIVITY_RESTRICT, .nKind = DLG_RADIO, .pszText = "Restrict", .pszGroup = "Loan activity"}, \
        {.nID = Dlg::IDC_DATE_LABEL, .nKind = DLG_STATIC, .pszText = "No loan activity since",                    \
         .pszGroup = "Loan activity"},                                                                             \
        {.nID = Dlg::IDC_DATE, .nKind = DLG_DATEEDIT, .pszGroup = "Loan activity"},                                \
        {.nID = Dlg::IDC_CATEGORY, .nKind = DLG_COMBO, .pszText = "New loan category\nThe category to set",        \
         .dwStyle = CBS_DROPDOWNLIST},                                                                             \
        {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&Set", .pszTip = "Set the borrowers' loan category",        \
         .dwStyle = BS_DEFPUSHBUTTON},                                                                             \
    {                                                                                                             \
        .nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"                                                  \
    }

// With 0 the year controls get no extra style and are shown.
const DLGITEM s_aItems16601[] = {BORRCAT_ITEMS(0)};
const CDlgTemplateReg s_reg16601(Dlg::IDD, "Loan Category: Global Change: Circulation: Kel", s_aItems16601);
// The hidden controls still exist under the same ids, so DDX_Control and GetDlgItem work with
// either template. The style is combined with WS_GROUP and CBS_DROPDOWNLIST, which therefore stay
// in force.
const DLGITEM s_aItems16602[] = {BORRCAT_ITEMS(CTS_HIDDEN | WS_DISABLED)};
const CDlgTemplateReg s_reg16602(Dlg::IDD_NO_YEAR, "Loan Category: Global Change: Circulation: Kel", s_aItems16602);

#undef BORRCAT_ITEMS

} // namespace

CBorrCatChangeDlg::CBorrCatChangeDlg(CWnd* pParent, CPermission* pPermission, UINT nTemplate)
    : CQorDlg(nTemplate, pParent, 1, pPermission)
{
    // Each handler mapped here ends in UpdateButton or is UpdateButton itself, so any change of a
    // choice judges the button again.
    MapCommand(IDC_STUDENTS, BN_CLICKED, &CBorrCatChangeDlg::OnStudents);
    MapCommand(IDC_STAFF, BN_CLICKED, &CBorrCatChangeDlg::UpdateButton);
    MapCommand(IDC_INSTITUTION, BN_CLICKED, &CBorrCatChangeDlg::UpdateButton);
    MapCommand(IDC_EXTERNAL, BN_CLICKED, &CBorrCatChangeDlg::UpdateButton);
    MapCommand(IDC_YEAR_ALL, BN_CLICKED, &CBorrCatChangeDlg::OnYearRadio);
    MapCommand(IDC_YEAR_SELECT, BN_CLICKED, &CBorrCatChangeDlg::OnYearRadio);
    MapCommand(IDC_ACTIVITY_ALL, BN_CLICKED, &CBorrCatChangeDlg::OnActivityRadio);
    MapCommand(IDC_ACTIVITY_RESTRICT, BN_CLICKED, &CBorrCatChangeDlg::OnActivityRadio);
    // An edit sends EN_UPDATE before it draws the changed text and EN_CHANGE after it. The first
    // goes on to the date edit as well, the second only judges the button.
    MapCommand(IDC_DATE, EN_UPDATE, &CBorrCatChangeDlg::OnDateUpdate);
    MapCommand(IDC_DATE, EN_CHANGE, &CBorrCatChangeDlg::UpdateButton);
    MapCommand(IDC_YEAR, CBN_SELCHANGE, &CBorrCatChangeDlg::UpdateButton);
    MapCommand(IDC_CATEGORY, CBN_SELCHANGE, &CBorrCatChangeDlg::UpdateButton);
}

CBorrCatChangeDlg::~CBorrCatChangeDlg() = default;

void CBorrCatChangeDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_YEAR, m_cYear);
    DDX_Control(pDX, IDC_CATEGORY, m_cCategory);
    DDX_Control(pDX, IDC_DATE, m_cDate);
}

// Opens the borrower view and the category table and puts the controls into their first state. The
// combos are still empty at this point; PostInitDialog fills them and has the button judged again.
int CBorrCatChangeDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // If either table cannot be opened the dialog does not start, so the later methods can count
    // on both being open.
    if (!Guarded([this] {
            m_view.MustUse(1, 1);
            m_categories.MustUse(0, 1);
        }))
        return 0;
    OnStudents();
    OnActivityRadio();
    return 1;
}

// Completes the start: the combos are filled first, then the loan activity is set to "All", and
// OnActivityRadio comes last because it reads that radio and judges the button by the filled
// combos.
void CBorrCatChangeDlg::PostInitDialog()
{
    m_cYear.Fill();
    m_cCategory.Fill();
    CheckRadioButton(IDC_ACTIVITY_ALL, IDC_ACTIVITY_RESTRICT, IDC_ACTIVITY_ALL);
    OnActivityRadio();
    CQorDlg::PostInitDialog();
}

// Enables the year controls in two steps: the group and its radios need Students, the label and
// the combo need Students and "Select". With Students and "All" checked the radios are on and the
// combo is off; unchecking Students turns off the combo too, even if "Select" stays checked.
void CBorrCatChangeDlg::OnStudents()
{
    // The year controls of the build without scholastic years stay as the
    // template made them: hidden and disabled.
    if (GetTemplateID() != IDD_NO_YEAR)
    {
        const bool bStudents = IsDlgButtonChecked(IDC_STUDENTS) != 0;
        const bool bSelect = bStudents && IsDlgButtonChecked(IDC_YEAR_SELECT);
        for (int nID : {IDC_YEAR_GROUP, IDC_YEAR_ALL, IDC_YEAR_SELECT})
            GetDlgItem(nID)->EnableWindow(bStudents);
        GetDlgItem(IDC_YEAR_LABEL)->EnableWindow(bSelect);
        m_cYear.EnableWindow(bSelect);
    }
    // Outside the test on purpose: the Students box counts as a type in both templates, so the
    // button has to be judged in both.
    UpdateButton();
}

void CBorrCatChangeDlg::OnYearRadio()
{
    // The radios affect the same controls as the Students box, so the whole rule is applied again
    // instead of a part of it.
    OnStudents();
}

// The date can be typed only under "Restrict". Under "All" its text stays in the edit, but neither
// UpdateButton nor OnOK looks at it.
void CBorrCatChangeDlg::OnActivityRadio()
{
    const bool bRestrict = IsDlgButtonChecked(IDC_ACTIVITY_RESTRICT) != 0;
    GetDlgItem(IDC_DATE_LABEL)->EnableWindow(bRestrict);
    m_cDate.EnableWindow(bRestrict);
    UpdateButton();
}

void CBorrCatChangeDlg::OnDateUpdate()
{
    // Windows sends an edit's notification to its parent, so the dialog has to hand it on for the
    // date edit to do its own work.
    m_cDate.OnUpdate();
    UpdateButton();
}

// Enables "&Set" when all four conditions hold or when an unfinished change is waiting. It reads
// the enabled state of the year combo, so handlers that change that state must do so before they
// call it.
void CBorrCatChangeDlg::UpdateButton()
{
    bool bType = !GetDlgItem(IDC_STUDENTS)->IsWindowEnabled();
    for (int nID : {IDC_STUDENTS, IDC_STAFF, IDC_INSTITUTION, IDC_EXTERNAL})
        bType = bType || IsDlgButtonChecked(nID);
    // A year is needed only where one can be picked: the combo is disabled under "All" or without
    // Students, and invisible in the template without years.
    const bool bYear = m_cYear.GetSelectedRecNo() > 0 || !m_cYear.IsWindowEnabled() || !m_cYear.IsWindowVisible();
    bool bDate = true;
    if (IsDlgButtonChecked(IDC_ACTIVITY_RESTRICT))
    {
        // A text that does not read as a date is no date.
        CDate date;
        // Both tests are needed: the text must convert, and the result must not be an empty date,
        // since an empty date would switch the activity test off in the view.
        bDate = m_cDate.GetWindowText(date) && !date.IsEmpty();
    }
    // Asked for whatever else is chosen, because the code is the value written to the borrowers.
    const bool bCategory = !m_cCategory.GetCode().AllTrim().IsEmpty();
    // A change stopped halfway is completed with its own choices.
    GetDlgItem(IDOK)->EnableWindow((bType && bYear && bDate && bCategory) ||
                                   CGlobalChangeRun::Unfinished(kKindBorrCatChange).has_value());
}

// Gathers the choices, sets them as the filter of m_view and runs the change over that view. New
// and resumed changes differ only in where the choices come from.
void CBorrCatChangeDlg::OnOK()
{
    if (!GetDlgItem(IDOK)->IsWindowEnabled())
        return;
    CWaitScope wait(*this);
    // The check boxes and radios can still be read below, as IsDlgButtonChecked does not depend on
    // a control being enabled. Close is not in the list and stays usable.
    for (int nID : {static_cast<int>(IDOK), static_cast<int>(IDC_STUDENTS), static_cast<int>(IDC_STAFF),
                    static_cast<int>(IDC_INSTITUTION), static_cast<int>(IDC_EXTERNAL), static_cast<int>(IDC_YEAR),
                    static_cast<int>(IDC_YEAR_ALL), static_cast<int>(IDC_YEAR_SELECT),
                    static_cast<int>(IDC_CATEGORY), static_cast<int>(IDC_ACTIVITY_ALL),
                    static_cast<int>(IDC_ACTIVITY_RESTRICT), static_cast<int>(IDC_DATE),
                    static_cast<int>(IDC_DATE_LABEL)})
        GetDlgItem(nID)->EnableWindow(FALSE);

    // A change stopped before its end is completed first, with its choices.
    const std::optional<CText> strUnfinished = CGlobalChangeRun::Unfinished(kKindBorrCatChange);
    CChoices choices;
    // The saved text replaces the screen completely; what the user has set in the controls has no
    // effect on a resumed run.
    if (strUnfinished)
        choices = CChoices(*strUnfinished);
    else
    {
        choices.Set("students", IsDlgButtonChecked(IDC_STUDENTS) != 0);
        choices.Set("staff", IsDlgButtonChecked(IDC_STAFF) != 0);
        choices.Set("institution", IsDlgButtonChecked(IDC_INSTITUTION) != 0);
        choices.Set("external", IsDlgButtonChecked(IDC_EXTERNAL) != 0);
        // Without "Select" the year is stored as an empty text, which SetYear takes as every
        // student, even if the combo still holds a selection.
        choices.Set("year", IsDlgButtonChecked(IDC_YEAR_SELECT) ? m_cYear.GetCode().str() : std::string());
        CDate date;
        // Under "All" the first test fails, the edit is not read and the date stays empty. Under
        // "Restrict" the call fills the date, and a text that does not convert is set back to
        // empty.
        if (IsDlgButtonChecked(IDC_ACTIVITY_RESTRICT) && !m_cDate.GetWindowText(date))
            date = CDate();
        // The date travels as text because the choices are kept as text; Import below turns it
        // back.
        choices.Set("date", date.DtoS().str());
        choices.Set("category", m_cCategory.GetCode().AllTrim().str());
    }
    // The filter is set from the stored choices and not from the controls, and before the run
    // starts, since PassFilter reads these values for every borrower it judges.
    m_view.SetStudents(choices.GetBool("students"));
    m_view.SetStaff(choices.GetBool("staff"));
    m_view.SetInstitution(choices.GetBool("institution"));
    m_view.SetExternal(choices.GetBool("external"));
    m_view.SetYear(choices.Get("year").c_str());
    CDate date;
    // An empty text is not imported, so the date stays empty and the view makes no activity test.
    if (!choices.Get("date").empty())
        (void)date.Import(choices.Get("date").c_str(), -1);
    m_view.SetDate(date);

    const CText strCategory(choices.Get("category").c_str());
    CGlobalChangeRun::SChange change;
    change.pszKind = kKindBorrCatChange;
    change.strChoices = choices.Text();
    change.strLogTitle = "";
    // PassFilter of the view has already chosen the borrowers, so none is turned down here.
    change.fnChosen = [] { return true; };
    // It captures the local strCategory by reference and is valid only while OnOK runs.
    change.fnWrite = [&] { m_view.Replace("BORRCAT", strCategory); };
    (void)RunGlobalChange(this, m_view, change, CText(IDS_166_ITEM, true));
}
