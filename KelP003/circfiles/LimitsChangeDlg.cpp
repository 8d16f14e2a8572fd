// The limits global change; see LimitsChangeDlg.h.
#include "circfiles/LimitsChangeDlg.h"

#include "circfiles/GlobalChangeProgressDlg.h"
#include "circfiles/GlobalChangeTexts.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

namespace
{

// Writes either five loan limits, or a renewal limit and a restriction flag, into the records of
// borrowers picked by type, scholastic year and category. The control handlers meet in
// UpdateButton, which decides whether a change can start. OnOK turns the input into named choices,
// reads its working values back from them, and passes a lambda that picks records and one that
// writes them to RunGlobalChange. An unfinished change supplies the choices in place of the
// controls, so both cases share the same code from there on.
constexpr unsigned kBuildNoYears = 0x20;

// A placed template: the five limit rows and their labels side by side
// with the selections, so that the dialog stays small.
const DLGITEM s_aItems16501[] = {
    {.nID = CLimitsChangeDlg::IDC_LOAN_LIMITS, .nKind = DLG_RADIO, .pszText = "Loan Limits", .dwStyle = WS_GROUP,
     .x = 7, .y = 6, .cx = 100, .cy = 10},
    {.nID = CLimitsChangeDlg::IDC_RENEWAL_LIMITS, .nKind = DLG_RADIO, .pszText = "Renewal Limits", .x = 160, .y = 6,
     .cx = 100, .cy = 10},
    {.nKind = DLG_GROUPBOX, .pszText = "Borrowers", .x = 7, .y = 20, .cx = 146, .cy = 66},
    {.nID = CLimitsChangeDlg::IDC_STUDENTS, .nKind = DLG_CHECK, .pszText = "Students", .x = 14, .y = 32, .cx = 80,
     .cy = 10},
    {.nID = CLimitsChangeDlg::IDC_STAFF, .nKind = DLG_CHECK, .pszText = "Staff", .x = 14, .y = 44, .cx = 80, .cy = 10},
    {.nID = CLimitsChangeDlg::IDC_INSTITUTION, .nKind = DLG_CHECK, .pszText = "Institution", .x = 14, .y = 56,
     .cx = 80, .cy = 10},
    {.nID = CLimitsChangeDlg::IDC_EXTERNAL, .nKind = DLG_CHECK, .pszText = "External", .x = 14, .y = 68, .cx = 80,
     .cy = 10},
    {.nID = CLimitsChangeDlg::IDC_YEAR_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Scholastic year", .x = 160, .y = 20,
     .cx = 146, .cy = 66},
    {.nID = CLimitsChangeDlg::IDC_YEAR_LABEL, .nKind = DLG_STATIC, .pszText = "Year to limit", .x = 167, .y = 34,
     .cx = 120, .cy = 10},
    {.nID = CLimitsChangeDlg::IDC_YEAR, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST, .x = 167, .y = 48, .cx = 130,
     .cy = 12},
    {.nID = CLimitsChangeDlg::IDC_CATEGORY, .nKind = DLG_COMBO, .pszText = "Category to limit",
     .dwStyle = CBS_DROPDOWNLIST, .x = 80, .y = 92, .cx = 130, .cy = 12, .nLabelCx = 70},
    {.nKind = DLG_GROUPBOX, .pszText = "Loan limits", .x = 7, .y = 110, .cx = 146, .cy = 86},
    {.nID = CLimitsChangeDlg::IDC_LABEL1, .nKind = DLG_STATIC, .pszText = "Category 1",
     .pszTip = "Loan limit of the category", .x = 14, .y = 124, .cx = 80, .cy = 10},
    {.nID = CLimitsChangeDlg::IDC_LIMIT1, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 100, .y = 122, .cx = 40,
     .cy = 12, .nLimit = 4},
    {.nID = CLimitsChangeDlg::IDC_LABEL1 + 1, .nKind = DLG_STATIC,
     .pszText = "Category 2", .pszTip = "Loan limit of the category",
     .x = 14, .y = 138, .cx = 80, .cy = 10},
    {.nID = CLimitsChangeDlg::IDC_LIMIT2, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 100, .y = 136, .cx = 40,
     .cy = 12, .nLimit = 4},
    {.nID = CLimitsChangeDlg::IDC_LABEL1 + 2, .nKind = DLG_STATIC,
     .pszText = "Category 3", .pszTip = "Loan limit of the category",
     .x = 14, .y = 152, .cx = 80, .cy = 10},
    {.nID = CLimitsChangeDlg::IDC_LIMIT3, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 100, .y = 150, .cx = 40,
     .cy = 12, .nLimit = 4},
    {.nID = CLimitsChangeDlg::IDC_LABEL1 + 3, .nKind = DLG_STATIC,
     .pszText = "Category 4", .pszTip = "Loan limit of the category",
     .x = 14, .y = 166, .cx = 80, .cy = 10},
    {.nID = CLimitsChangeDlg::IDC_LIMIT4, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 100, .y = 164, .cx = 40,
     .cy = 12, .nLimit = 4},
    {.nID = CLimitsChangeDlg::IDC_LABEL1 + 4, .nKind = DLG_STATIC, .pszText = "Other",
     .pszTip = "Loan limit of other items",
     .x = 14, .y = 180, .cx = 80, .cy = 10},
    {.nID = CLimitsChangeDlg::IDC_OTHER, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 100, .y = 178, .cx = 40,
     .cy = 12, .nLimit = 4},
    {.nKind = DLG_GROUPBOX, .pszText = "Renewals", .x = 160, .y = 110, .cx = 146, .cy = 86},
    {.nID = CLimitsChangeDlg::IDC_RENEWAL, .nKind = DLG_EDIT, .pszText = "Renewal Limit", .dwStyle = ES_NUMBER,
     .x = 240, .y = 122, .cx = 30, .cy = 12, .nLimit = 2, .nLabelCx = 70},
    {.nID = CLimitsChangeDlg::IDC_RESTRICTION, .nKind = DLG_CHECK, .pszText = "Set Restriction", .x = 167, .y = 140,
     .cx = 120, .cy = 10},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&Limit", .pszTip = "Write the limits into the borrowers' records",
     .dwStyle = BS_DEFPUSHBUTTON, .x = 196, .y = 204, .cx = 50, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close", .x = 256, .y = 204, .cx = 50, .cy = 14},
};
// The lower right button ends at x 306 (256 + 50) and y 218 (204 + 14), so 314 by 226 leaves a
// margin of 8 on both sides. Items moved or added beyond that need a larger size here.
const CDlgTemplateReg s_reg16501(CLimitsChangeDlg::IDD, "Limits: Global Change: Circulation: Kel", s_aItems16501, 314,
                                 226);

// Runs parallel to s_acTypes: the box at an index selects the borrowers whose INTEXT begins with
// the letter at the same index, so Staff, at index 1, stands for 'F'. Change the order or length
// of both together.
constexpr int s_anTypeBoxes[] = {CLimitsChangeDlg::IDC_STUDENTS, CLimitsChangeDlg::IDC_STAFF,
                                 CLimitsChangeDlg::IDC_INSTITUTION, CLimitsChangeDlg::IDC_EXTERNAL};
// These letters also form the names of the stored choices, "typeD" to "typeE". With a letter
// changed, an unfinished change stored under the old name would no longer find its choice.
constexpr char s_acTypes[] = {'D', 'F', 'I', 'E'};
// The run record's key of this change (CLGchrun).
constexpr const char* kKind = "LIMITS";

} // namespace

CLimitsChangeDlg::CLimitsChangeDlg(CWnd* pParent, CPermission* pPermission) : CQorDlg(IDD, pParent, 1, pPermission)
{
    MapCommand(IDC_STUDENTS, BN_CLICKED, &CLimitsChangeDlg::OnStudents);
    MapCommand(IDC_STAFF, BN_CLICKED, &CLimitsChangeDlg::UpdateButton);
    MapCommand(IDC_INSTITUTION, BN_CLICKED, &CLimitsChangeDlg::UpdateButton);
    MapCommand(IDC_EXTERNAL, BN_CLICKED, &CLimitsChangeDlg::UpdateButton);
    MapCommand(IDC_YEAR, CBN_SELCHANGE, &CLimitsChangeDlg::UpdateButton);
    MapCommand(IDC_CATEGORY, CBN_SELCHANGE, &CLimitsChangeDlg::OnCategory);
    MapCommand(IDC_LOAN_LIMITS, BN_CLICKED, &CLimitsChangeDlg::OnLoanLimits);
    MapCommand(IDC_RENEWAL_LIMITS, BN_CLICKED, &CLimitsChangeDlg::OnRenewalLimits);
    // A change in any one limit can make the input complete or incomplete, so all five edits lead
    // to the same check.
    for (int nID : s_anLimitEdits)
        MapCommand(nID, EN_CHANGE, &CLimitsChangeDlg::UpdateButton);
    MapCommand(IDC_RENEWAL, EN_CHANGE, &CLimitsChangeDlg::UpdateButton);
}

CLimitsChangeDlg::~CLimitsChangeDlg() = default;

void CLimitsChangeDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_YEAR, m_cYear);
    DDX_Control(pDX, IDC_CATEGORY, m_cCategory);
    DDX_Control(pDX, IDC_RENEWAL, m_cRenewal);
}

int CLimitsChangeDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // Only this one bit is tested, as others may be set beside it. The hidden combo makes
    // IsYearShown false, which drops the year both from the check of the input and from the choice
    // of borrowers.
    if (CQorComponent::m_nCurrentBuild & kBuildNoYears)
    {
        m_cYear.ShowWindow(SW_HIDE);
        m_cYear.EnableWindow(FALSE);
        GetDlgItem(IDC_YEAR_GROUP)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_YEAR_LABEL)->ShowWindow(SW_HIDE);
    }
    // Both tables must be open before the dialog is used: OnCategory reads the categories and the
    // run goes through the borrowers. A false result ends the dialog.
    if (!Guarded([this] {
            m_borrowers.MustUse(1, 1);
            m_categories.MustUse(1, 1);
        }))
        return 0;
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    for (int nTerm = 0; nTerm < 5; ++nTerm)
        LabelLimit(nTerm);
    // Called by hand to bring the year controls in line with the initial state of the Students
    // box.
    OnStudents();
    m_cYear.Fill();
    // A blank entry: every category.
    m_cCategory.SetBlankEntry(true);
    m_cCategory.Fill();
    // CheckRadioButton sends no click notification, so OnLoanLimits does not run. The next two
    // lines set up the renewal controls for the loan limits mode themselves.
    CheckRadioButton(IDC_RENEWAL_LIMITS, IDC_LOAN_LIMITS, IDC_LOAN_LIMITS);
    GetDlgItem(IDC_RESTRICTION)->EnableWindow(FALSE);
    m_cRenewal.SetReadOnly(TRUE);
    UpdateButton();
    return 1;
}

// Puts the configured term on the label of one limit row, nTerm 0 to 4, and hides the row if the
// term is blank. The labels are addressed as IDC_LABEL1 + nTerm, so their ids must stay
// consecutive; the edits come from a table and need not be.
void CLimitsChangeDlg::LabelLimit(int nTerm)
{
    CWnd* pLabel = GetDlgItem(IDC_LABEL1 + nTerm);
    CWnd* pEdit = GetDlgItem(s_anLimitEdits[nTerm]);
    const CText strTerm = CQorControl::m_sParams.GetSpecTerm(nTerm).AllTrim();
    const std::string strOld = GetDlgItemText(IDC_LABEL1 + nTerm).str();
    const std::size_t nBreak = strOld.find('\n');
    // Whatever follows the first line break is kept, the break included. With the term "Videos", a
    // text of "Category 1", a break and "Loan limit of the category" becomes "Videos", the break
    // and the same second line. A text without a break gets the term alone.
    const std::string strTip = nBreak == std::string::npos ? std::string() : strOld.substr(nBreak);
    SetDlgItemText(IDC_LABEL1 + nTerm, (strTerm.str() + strTip).c_str());
    if (strTerm.IsEmpty())
    {
        pEdit->EnableWindow(FALSE);
        pEdit->ShowWindow(SW_HIDE);
        pLabel->ShowWindow(SW_HIDE);
    }
}

// Windows calls a control visible only if its parents are visible too, so this is also false while
// the dialog itself is not yet shown, even if the combo has not been hidden.
bool CLimitsChangeDlg::IsYearShown() const
{
    return m_cYear.IsWindowVisible();
}

void CLimitsChangeDlg::OnStudents()
{
    const bool bStudents = IsDlgButtonChecked(IDC_STUDENTS) != 0;
    // In the build without years the combo was disabled for good in InitDialog, and a click on
    // Students must not enable it again.
    if (!(CQorComponent::m_nCurrentBuild & kBuildNoYears))
        m_cYear.EnableWindow(bStudents);
    GetDlgItem(IDC_YEAR_GROUP)->EnableWindow(bStudents);
    GetDlgItem(IDC_YEAR_LABEL)->EnableWindow(bStudents);
    UpdateButton();
}

// Copies the default limits of the selected category into the edits, where they can still be
// changed. With no record selected, or with DEFLIMITS off, the edits keep what they hold.
void CLimitsChangeDlg::OnCategory()
{
    const long nRecNo = m_cCategory.GetSelectedRecNo();
    // The fields count from 1 and the terms from 0, so term 0 takes LOANLIMIT1 and term 4 takes
    // LOANLIMIT5.
    if (nRecNo > 0 && m_categories.GoTo(nRecNo) && m_categories.GetBool("DEFLIMITS"))
        for (int nTerm = 0; nTerm < 5; ++nTerm)
            SetDlgItemInt(s_anLimitEdits[nTerm], static_cast<int>(m_categories.GetLong(
                                                     (CText("LOANLIMIT") + CText().FromInt(nTerm + 1)).c_str())));
    UpdateButton();
}

// Makes the controls of one mode writable and locks those of the other. The edits become
// read-only, so their values stay readable; a check box has no such state and is disabled instead.
void CLimitsChangeDlg::ApplyMode(bool bLoanLimits)
{
    GetDlgItem(IDC_RESTRICTION)->EnableWindow(!bLoanLimits);
    m_cRenewal.SetReadOnly(bLoanLimits);
    for (int nID : s_anLimitEdits)
        GetDlgItemAs<CEdit>(this, nID)->SetReadOnly(!bLoanLimits);
}

void CLimitsChangeDlg::OnLoanLimits()
{
    ApplyMode(true);
    UpdateButton();
}

void CLimitsChangeDlg::OnRenewalLimits()
{
    ApplyMode(false);
    UpdateButton();
}

// Enables the Limit button once a borrower type, a year where one is needed, and a value for the
// current mode are present. It is the last step of the other handlers, since each of them can
// alter one of these conditions.
void CLimitsChangeDlg::UpdateButton()
{
    bool bType = !GetDlgItem(IDC_STUDENTS)->IsWindowEnabled();
    for (int nID : s_anTypeBoxes)
        bType = bType || IsDlgButtonChecked(nID);
    // A year is demanded only while the combo is both enabled and visible. With Students not
    // ticked the combo is disabled, and this condition counts as met.
    const bool bYear = m_cYear.GetSelectedRecNo() > 0 || !m_cYear.IsWindowEnabled() || !IsYearShown();
    bool bLimit = false;
    if (IsDlgButtonChecked(IDC_LOAN_LIMITS))
    {
        // One filled limit is enough; the other four may stay blank.
        for (int nID : s_anLimitEdits)
            bLimit = bLimit || !GetDlgItemText(nID).AllTrim().IsEmpty();
    }
    else
        bLimit = IsDlgButtonChecked(IDC_RENEWAL_LIMITS) && !GetDlgItemText(IDC_RENEWAL).AllTrim().IsEmpty();
    // A change stopped halfway is completed with its own choices.
    GetDlgItem(IDOK)->EnableWindow((bType && bYear && bLimit) || CGlobalChangeRun::Unfinished(kKind).has_value());
}

// Collects or resumes the choices, then runs the change over the borrowers with the controls
// disabled. The controls can still be read in that state, and IsYearShown looks at visibility
// alone, so disabling them first does not alter the choices.
void CLimitsChangeDlg::OnOK()
{
    if (!GetDlgItem(IDOK)->IsWindowEnabled())
        return;
    const CText strCategory = m_cCategory.GetCode().AllTrim();
    CWaitScope wait(*this);
    const int anDisable[] = {IDOK, IDC_STUDENTS, IDC_STAFF, IDC_INSTITUTION, IDC_EXTERNAL, IDC_YEAR,
                             IDC_LIMIT1, IDC_LIMIT2, IDC_LIMIT3, IDC_LIMIT4, IDC_OTHER, IDC_CATEGORY,
                             IDC_RENEWAL, IDC_RESTRICTION, IDC_LOAN_LIMITS, IDC_RENEWAL_LIMITS};
    for (int nID : anDisable)
        GetDlgItem(nID)->EnableWindow(FALSE);
    // Its destructor enables the controls on every way out of OnOK, including an exception thrown
    // during the run.
    struct CEnableAgain
    {
        CLimitsChangeDlg& dlg;
        ~CEnableAgain()
        {
            for (int nID : std::initializer_list<int>{IDOK, IDC_STUDENTS, IDC_STAFF, IDC_INSTITUTION, IDC_EXTERNAL,
                                                      IDC_YEAR, IDC_CATEGORY})
                dlg.GetDlgItem(nID)->EnableWindow(TRUE);
            const bool bLoanLimits = dlg.IsDlgButtonChecked(IDC_LOAN_LIMITS) != 0;
            for (int nID : s_anLimitEdits)
                dlg.GetDlgItem(nID)->EnableWindow(bLoanLimits);
            dlg.GetDlgItem(IDC_RENEWAL)->EnableWindow(!bLoanLimits);
            dlg.GetDlgItem(IDC_RESTRICTION)->EnableWindow(!bLoanLimits);
            dlg.GetDlgItem(IDC_LOAN_LIMITS)->EnableWindow(TRUE);
            dlg.GetDlgItem(IDC_RENEWAL_LIMITS)->EnableWindow(TRUE);
        }
    } enableAgain{*this};

    // A change stopped before its end is completed first, with its choices.
    const std::optional<CText> strUnfinished = CGlobalChangeRun::Unfinished(kKind);
    // If there is an unfinished change, its stored text fills the choices and the current contents
    // of the controls are not used at all.
    CChoices choices;
    if (strUnfinished)
        choices = CChoices(*strUnfinished);
    else
    {
        // atol gives 0 for a blank edit, so limits of "12" and four blanks are stored as 12, 0, 0,
        // 0, 0, and in loan limits mode all five are written.
        for (int nTerm = 0; nTerm < 5; ++nTerm)
            choices.Set("limit" + std::to_string(nTerm), std::atol(GetDlgItemText(s_anLimitEdits[nTerm]).c_str()));
        choices.Set("renewal", std::atol(GetDlgItemText(IDC_RENEWAL).c_str()));
        choices.Set("year", m_cYear.GetCode().AllTrim().str());
        choices.Set("yearshown", IsYearShown());
        choices.Set("loanlimits", IsDlgButtonChecked(IDC_LOAN_LIMITS) != 0);
        choices.Set("restrict", IsDlgButtonChecked(IDC_RESTRICTION) != 0);
        choices.Set("category", strCategory.str());
        for (int i = 0; i < 4; ++i)
            choices.Set(std::string("type") + s_acTypes[i], IsDlgButtonChecked(s_anTypeBoxes[i]) != 0);
    }
    // From here on the values come from the choices and not from the controls, which is what lets
    // a resumed change act exactly as it was begun. A new option therefore has to be set above and
    // read back here under the same name.
    long anLimits[5];
    for (int nTerm = 0; nTerm < 5; ++nTerm)
        anLimits[nTerm] = choices.GetLong("limit" + std::to_string(nTerm));
    const long nRenewal = choices.GetLong("renewal");
    const CText strYear(choices.Get("year").c_str());
    const bool bYearShown = choices.GetBool("yearshown");
    const bool bLoanLimits = choices.GetBool("loanlimits");
    const bool bRestrict = choices.GetBool("restrict");
    const CText strChosenCategory(choices.Get("category").c_str());
    bool abTypes[4];
    for (int i = 0; i < 4; ++i)
        abTypes[i] = choices.GetBool(std::string("type") + s_acTypes[i]);

    // Both functions below capture locals of OnOK by reference, so they may be called only while
    // OnOK is still running.
    CGlobalChangeRun::SChange change;
    change.pszKind = kKind;
    // The text form of the choices travels with the change; it is what a later OnOK turns back
    // into choices if this run stops early.
    change.strChoices = choices.Text();
    change.strLogTitle = CText(IDS_LIMITS_LOG, true);
    // Tells whether the borrower record now current in m_borrowers is to be changed: type, year
    // and category must all agree.
    change.fnChosen = [&] {
        const CText strType = m_borrowers.GetString("INTEXT").Left(1);
        bool bType = false;
        // With Students and Staff ticked, an INTEXT beginning with 'F' matches at index 1, while
        // one beginning with 'I' matches nothing. A blank INTEXT is never chosen.
        for (int i = 0; i < 4; ++i)
            bType = bType || (abTypes[i] && !strType.IsEmpty() && strType.c_str()[0] == s_acTypes[i]);
        if (!bType)
            return false;
        // The year applies to every borrower type while the combo is shown.
        if (bYearShown && m_borrowers.GetString("SCHYEAR_CODE").AllTrim() != strYear)
            return false;
        // An empty choice takes in every category. Otherwise the codes must be equal once the
        // blanks around the field are trimmed, as they already were for the choice.
        return strChosenCategory.IsEmpty() || m_borrowers.GetString("BORRCAT").AllTrim() == strChosenCategory;
    };
    // Writes to the current borrower the fields of one mode only; those of the other mode keep
    // their values.
    change.fnWrite = [&] {
        if (bLoanLimits)
        {
            // anLimits and s_apszLimitFields share the term index, so their order must agree.
            for (int nTerm = 0; nTerm < 5; ++nTerm)
                m_borrowers.Replace(s_apszLimitFields[nTerm], anLimits[nTerm]);
        }
        else
        {
            m_borrowers.Replace("RENLIMIT", nRenewal);
            // The flag is written either way, so an unticked box sets RESRENEW to "F" in each
            // chosen record and does not leave the old value standing.
            m_borrowers.Replace("RESRENEW", bRestrict ? "T" : "F");
        }
    };
    (void)RunGlobalChange(this, m_borrowers, change, CText(IDS_165_ITEM, true));
}
