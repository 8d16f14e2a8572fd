// The frame's Borrower page; see BorrowerPage.h.
#include "borrowers/BorrowerPage.h"

#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/EditMembershipDlg.h"
#include "borrowers/FilteredBorrBarcode.h"
#include "borrowers/FilteredBorrName.h"
#include "circulation/1005Component.h"
#include "circulation/MembershipCharge.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LFineled.h"
#include "win/SecureRandom.h"

#include <cstring>

#include <memory>

namespace
{
// Resource ids of the texts the page shows, each read through CText(id, true). Those for charges
// are gathered by MembershipCharge, and those for a renewal that cannot be made or run become the
// text of a CQorException.
constexpr unsigned IDS_NAME = 15107;              // "Name"
constexpr unsigned IDS_MALE = 15108;              // "Male"
constexpr unsigned IDS_FEMALE = 15109;            // "Female"
constexpr unsigned IDS_SELF = 15114;              // "Self"
constexpr unsigned IDS_SURNAME = 15138;           // "Surname"
constexpr unsigned IDS_CREATE_RENEWAL = 15156;    // "Unable to create renewal component"
constexpr unsigned IDS_CREATE_CALCULATION = 15157;
constexpr unsigned IDS_RUN_RENEWAL = 15158;       // "Unable to run renewal component"
constexpr unsigned IDS_STARTS_IN_FUTURE = 15159;
constexpr unsigned IDS_RENEW = 15160;             // "Renew"
constexpr unsigned IDS_ENTIRELY_IN_PAST = 15161;
constexpr unsigned IDS_MEMBER_RENEWAL = 15162;    // "Member renewal"
constexpr unsigned IDS_MEMBERSHIP_RENEWAL = 15163;
constexpr unsigned IDS_AMOUNT_CHARGED = 15165;
constexpr unsigned IDS_NEW_MEMBER = 15166;        // "New member"
constexpr unsigned IDS_NEW_MEMBERSHIP = 15167;    // "New membership"
constexpr unsigned IDS_RENEWAL_NOT_RECORDED = 15168;
constexpr unsigned IDS_NEW_NOT_RECORDED = 15169;
constexpr unsigned IDS_NEW_PIN = 15170;           // "The new PIN for this borrower is"
constexpr unsigned IDS_BORROWER_PIN = 15171;      // "Borrower PIN"
constexpr unsigned IDS_RECALCULATE = 15181;
constexpr unsigned IDS_EXPIRY_DATE = 15182;
constexpr unsigned IDS_EDIT_MEMBERSHIP = 15183;
constexpr unsigned IDS_NEW_CHARGE_QUESTION = 15184;
constexpr unsigned IDS_RENEWAL_CHARGE_QUESTION = 15185;

// A bit tested with & in CQorComponent::m_nCurrentBuild: 0x21 has it, 0x1F has not. InitDialog
// hides the scholastic year on it, and ShowScholasticYear and SetEditable must test it too, or
// they would show or enable the combo again.
constexpr unsigned kBuildNoScholasticYear = 0x20;
// Ties the template registered below as s_regMasterFind to the master field, which is given the
// same id in PostInitDialog.
constexpr UINT IDD_MASTER_FIND = 15117;
// The tab parts the two column headings, and the list box has LBS_USETABSTOPS so that tabs in its
// rows make columns as well.
constexpr unsigned IDS_MASTER_FIND_HEADINGS = 17963; // "Borrower\tBarcode"

using P = CBorrowerPage;

// Placed in the frame's page area (412 x 140): identity on the left,
// personal data and the loan limits in the middle, membership on the right.
const DLGITEM s_itemsBorrower[] = {
    {.nID = P::IDC_BARCODE, .nKind = DLG_EDIT, .pszText = "Barcode", .pszTip = "The borrower's barcode",
     .dwStyle = ES_READONLY, .x = 66, .y = 2, .cx = 72, .cy = 12, .nLabelCx = 60},
    {.nID = P::IDC_CHANGE_BARCODE, .nKind = DLG_BUTTON, .pszText = "Change",
     .pszTip = "Click to change the borrower's barcode", .dwStyle = WS_DISABLED, .x = 140, .y = 1, .cx = 36, .cy = 13},
    {.nID = P::IDC_TYPE, .nKind = DLG_COMBO, .pszText = "Borrower type", .pszTip = "The type of borrower",
     .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED, .x = 66, .y = 15, .cx = 72, .cy = 12, .nLabelCx = 60},
    {.nID = P::IDC_CHANGE_TYPE, .nKind = DLG_BUTTON, .pszText = "Change",
     .pszTip = "Click to change the borrower's type", .dwStyle = WS_DISABLED, .x = 140, .y = 14, .cx = 36, .cy = 13},
    {.nID = P::IDC_SURNAME_LABEL, .nKind = DLG_STATIC, .pszText = "Surname", .x = 4, .y = 30, .cx = 60, .cy = 10},
    {.nID = P::IDC_SURNAME, .nKind = DLG_EDIT, .pszTip = "The borrower's surname", .x = 66, .y = 28, .cx = 110,
     .cy = 12},
    {.nID = P::IDC_INSTITUTION, .nKind = DLG_EDIT, .pszTip = "The name of the organisation",
     .dwStyle = ES_MULTILINE | CTS_HIDDEN, .x = 66, .y = 28, .cx = 110, .cy = 25},
    {.nID = P::IDC_GIVENNAME_LABEL, .nKind = DLG_STATIC, .pszText = "Given name", .x = 4, .y = 43, .cx = 60,
     .cy = 10},
    {.nID = P::IDC_GIVENNAME, .nKind = DLG_EDIT, .pszTip = "The borrower's given name", .x = 66, .y = 41, .cx = 110,
     .cy = 12},
    {.nID = P::IDC_MASTER_LABEL, .nKind = DLG_STATIC, .pszText = "Master", .x = 4, .y = 56, .cx = 60, .cy = 10},
    {.nID = P::IDC_MASTER, .nKind = DLG_EDIT,
     .pszTip = "The head of family or other master borrower for the borrowing group", .x = 66, .y = 54, .cx = 80,
     .cy = 12},
    {.nID = P::IDC_SEARCH, .nKind = DLG_BUTTON, .pszText = "...", .pszTip = "Search", .x = 148, .y = 54, .cx = 28,
     .cy = 12},
    {.nID = P::IDC_COMMENT_LABEL, .nKind = DLG_STATIC, .pszText = "Comment", .x = 4, .y = 69, .cx = 60, .cy = 10},
    {.nID = P::IDC_COMMENT, .nKind = DLG_EDIT, .pszTip = "A comment about the borrower", .x = 66, .y = 67,
     .cx = 110, .cy = 12},
    {.nID = P::IDC_MESSAGE, .nKind = DLG_EDIT, .pszText = "Message",
     .pszTip = "A message shown at the circulation desk", .x = 66, .y = 80, .cx = 110, .cy = 12, .nLabelCx = 60},
    {.nID = P::IDC_LOANCAT, .nKind = DLG_COMBO, .pszText = "Loan category",
     .pszTip = "The borrower's loan category", .dwStyle = CBS_DROPDOWNLIST, .x = 66, .y = 93, .cx = 110, .cy = 12,
     .nLabelCx = 60},
    {.nKind = DLG_STATIC, .pszText = "PIN", .x = 4, .y = 108, .cx = 60, .cy = 10},
    {.nID = P::IDC_RESET_PIN, .nKind = DLG_BUTTON, .pszText = "Reset PIN", .pszTip = "Give the borrower a new PIN",
     .x = 66, .y = 106, .cx = 60, .cy = 13},
    {.nID = P::IDC_HOUSEBOUND_LABEL, .nKind = DLG_STATIC, .pszText = "Housebound", .x = 4, .y = 123, .cx = 60,
     .cy = 10},
    {.nID = P::IDC_HOUSEBOUND, .nKind = DLG_CHECK, .pszTip = "The borrower is housebound", .x = 66, .y = 122,
     .cx = 12, .cy = 12},

    {.nID = P::IDC_SEX_LABEL, .nKind = DLG_STATIC, .pszText = "Sex (M/F)", .x = 180, .y = 4, .cx = 62, .cy = 10},
    {.nID = P::IDC_SEX, .nKind = DLG_COMBO, .pszTip = "The borrower's sex", .dwStyle = CBS_DROPDOWNLIST, .x = 244,
     .y = 2, .cx = 46, .cy = 12},
    {.nID = P::IDC_STUDENT_CODE_LABEL, .nKind = DLG_STATIC, .pszText = "Student code", .x = 180, .y = 17, .cx = 62,
     .cy = 10},
    {.nID = P::IDC_STUDENT_CODE, .nKind = DLG_EDIT, .pszTip = "The student's code", .x = 244, .y = 15, .cx = 46,
     .cy = 12},
    {.nID = P::IDC_DEPARTMENT_LABEL, .nKind = DLG_STATIC, .pszText = "Department", .dwStyle = CTS_HIDDEN, .x = 180,
     .y = 17, .cx = 62, .cy = 10},
    {.nID = P::IDC_DEPARTMENT, .nKind = DLG_COMBO, .pszTip = "The staff member's department",
     .dwStyle = CBS_DROPDOWNLIST | CTS_HIDDEN, .x = 244, .y = 15, .cx = 46, .cy = 12},
    {.nID = P::IDC_DOB_LABEL, .nKind = DLG_STATIC, .pszText = "Date of birth", .x = 180, .y = 30, .cx = 62, .cy = 10},
    {.nID = P::IDC_DOB, .nKind = DLG_DATEEDIT, .pszTip = "The borrower's date of birth", .x = 244, .y = 28, .cx = 46,
     .cy = 12},
    {.nID = P::IDC_SCHYEAR_LABEL, .nKind = DLG_STATIC, .pszText = "Scholastic year", .x = 180, .y = 43, .cx = 62,
     .cy = 10},
    {.nID = P::IDC_SCHYEAR, .nKind = DLG_COMBO, .pszTip = "The student's scholastic year",
     .dwStyle = CBS_DROPDOWNLIST, .x = 244, .y = 41, .cx = 46, .cy = 12},
    {.nID = P::IDC_ROLLCLASS_LABEL, .nKind = DLG_STATIC, .pszText = "Roll class", .x = 180, .y = 56, .cx = 62,
     .cy = 10},
    {.nID = P::IDC_ROLLCLASS, .nKind = DLG_COMBO, .pszTip = "The student's roll class", .dwStyle = CBS_DROPDOWNLIST,
     .x = 244, .y = 54, .cx = 46, .cy = 12},
    {.nKind = DLG_GROUPBOX, .pszText = "Loan Limits", .x = 180, .y = 68, .cx = 110, .cy = 69},
    {.nID = P::IDC_LIMIT1_LABEL, .nKind = DLG_STATIC, .x = 184, .y = 79, .cx = 58, .cy = 10},
    {.nID = P::IDC_LIMIT1, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 244, .y = 78, .cx = 42, .cy = 10},
    {.nID = P::IDC_LIMIT2_LABEL, .nKind = DLG_STATIC, .x = 184, .y = 90, .cx = 58, .cy = 10},
    {.nID = P::IDC_LIMIT2, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 244, .y = 89, .cx = 42, .cy = 10},
    {.nID = P::IDC_LIMIT3_LABEL, .nKind = DLG_STATIC, .x = 184, .y = 101, .cx = 58, .cy = 10},
    {.nID = P::IDC_LIMIT3, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 244, .y = 100, .cx = 42, .cy = 10},
    {.nID = P::IDC_LIMIT4_LABEL, .nKind = DLG_STATIC, .x = 184, .y = 112, .cx = 58, .cy = 10},
    {.nID = P::IDC_LIMIT4, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 244, .y = 111, .cx = 42, .cy = 10},
    {.nID = P::IDC_LIMIT5_LABEL, .nKind = DLG_STATIC, .x = 184, .y = 123, .cx = 58, .cy = 10},
    {.nID = P::IDC_LIMIT5, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 244, .y = 122, .cx = 42, .cy = 10},

    {.nKind = DLG_GROUPBOX, .pszText = "Membership", .x = 294, .y = 0, .cx = 114, .cy = 94},
    {.nKind = DLG_STATIC, .pszText = "Membership type", .x = 298, .y = 10, .cx = 106, .cy = 10},
    {.nID = P::IDC_MEMTYPE, .nKind = DLG_COMBO, .pszTip = "Borrower membership type", .dwStyle = CBS_DROPDOWNLIST,
     .x = 298, .y = 21, .cx = 106, .cy = 12},
    {.nID = P::IDC_SINCE, .nKind = DLG_DATEEDIT, .pszText = "Since", .pszTip = "Initial membership date", .x = 340,
     .y = 35, .cx = 64, .cy = 12, .nLabelCx = 40},
    {.nID = P::IDC_START, .nKind = DLG_DATEEDIT, .pszText = "Start",
     .pszTip = "The start of the current membership period", .x = 340, .y = 48, .cx = 64, .cy = 12, .nLabelCx = 40},
    {.nID = P::IDC_EXPIRY, .nKind = DLG_DATEEDIT, .pszText = "Expiry",
     .pszTip = "The date on which the borrower will no longer be a member of the library", .x = 340, .y = 61,
     .cx = 64, .cy = 12, .nLabelCx = 40},
    {.nID = P::IDC_RENEW, .nKind = DLG_BUTTON, .pszText = "Renew", .pszTip = "Renew", .x = 300, .y = 77, .cx = 50,
     .cy = 13},
    {.nID = P::IDC_EDIT_MEMBERSHIP, .nKind = DLG_BUTTON, .pszText = "Edit", .pszTip = "Edit membership details",
     .x = 354, .y = 77, .cx = 50, .cy = 13},
};
// The table puts some controls on the same spot, and the Show methods choose between them. The
// institution's box runs from y 28 to 53 and covers surname (28 to 40) and given name (41 to 53);
// student code and department both stand at 244, 15. A control moved here must keep clear of its
// neighbours in both layouts.
const CDlgTemplateReg s_regBorrower(IDD_BORROWER_PAGE, "Borrower", s_itemsBorrower, 412, 140);

// The master lookup's list of borrowers.
constexpr int IDC_MASTER_LIST = 2013;
constexpr int IDC_MASTER_HELP = 57670;
// LBS_NOTIFY is needed for the list to tell the dialog of selections and double clicks, and
// BS_DEFPUSHBUTTON makes Enter accept the highlighted borrower.
const DLGITEM s_aMasterFindItems[] = {
    {.nID = IDC_MASTER_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select a borrower from the list",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Accept the highlighted borrower",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = IDC_MASTER_HELP, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_regMasterFind(IDD_MASTER_FIND, "Master: Borrower: Circulation: Kel", s_aMasterFindItems);

// Deletes the renewal calculation on every way out.
struct SRenewal
{
    // Owns the component. pCalculation is got from it through ConvertTo and is not owned, so it
    // must not be deleted or used once pComponent is gone.
    std::unique_ptr<CQorComponent> pComponent;
    IRenewalCalculation* pCalculation = nullptr;
};

// Makes the component by its number and asks it for the calculation by interface name. Either step
// giving null throws a CQorException with its own text, so a caller that gets a value back can use
// both pointers without testing them. If the second step throws, the unique_ptr frees the
// component.
SRenewal CreateRenewal()
{
    SRenewal renewal;
    CMenuComponents menu;
    renewal.pComponent.reset(menu.GetComponent("1005"));
    if (!renewal.pComponent)
        throw CQorException(4, CText(IDS_CREATE_RENEWAL, true).c_str(), "");
    // The static_cast checks nothing at run time: the name in the string and the type in the cast
    // have to agree.
    renewal.pCalculation = static_cast<IRenewalCalculation*>(renewal.pComponent->ConvertTo("IRenewalCalculation"));
    if (!renewal.pCalculation)
        throw CQorException(4, CText(IDS_CREATE_CALCULATION, true).c_str(), "");
    return renewal;
}

// Runs the calculation on this thread. A calculation that ran but failed
// (a type not on file) gives back the dates it was given: that is no
// renewal, and its reason is named.
void RunRenewal(SRenewal& renewal)
{
    // Two different failures are told apart: Do returning false means the component did not run,
    // while m_bSucceeded at 0 means it ran without a result. Callers read the warning and the
    // dates after this has returned, so both must throw here.
    if (!renewal.pComponent->Do(true))
        throw CQorException(4, CText(IDS_RUN_RENEWAL, true).c_str(), "");
    if (renewal.pComponent->m_bSucceeded == 0)
        throw CQorException(4, (CText(IDS_RUN_RENEWAL, true) + ": " + renewal.pComponent->GetReason()).c_str(), "");
}


// Overwrites the characters before clear, since clear by itself just sets the length and leaves
// them in memory. explicit_bzero is used because a plain memset on a buffer about to be dropped
// may be optimised away. An empty string is left as it is.
void Wipe(std::string& str)
{
    if (!str.empty())
        explicit_bzero(str.data(), str.size());
    str.clear();
}
} // namespace

// Puts together the codes and texts of a charge. A new membership gives event "N" with context
// "M", a renewal event "M" with context "R"; "M" thus occurs in both roles and the two must not be
// swapped. OnRenew passes false, OnEditMembership passes true when the borrower had no membership
// type before.
SMembershipCharge CBorrowerPage::MembershipCharge(bool bNew)
{
    SMembershipCharge charge;
    charge.pszEvent = bNew ? "N" : "M";
    charge.pszContext = bNew ? "M" : "R";
    charge.strItem = CText(bNew ? IDS_NEW_MEMBER : IDS_MEMBER_RENEWAL, true);
    charge.strDesc = CText(bNew ? IDS_NEW_MEMBERSHIP : IDS_MEMBERSHIP_RENEWAL, true);
    // Left empty for a new membership. On this page a successful charge is reported by OnRenew
    // alone, which asks for the renewal texts; OnEditMembership reports failures, which use
    // strNotRecorded.
    charge.strCharged = bNew ? CText() : CText(IDS_AMOUNT_CHARGED, true);
    charge.strNotRecorded = CText(bNew ? IDS_NEW_NOT_RECORDED : IDS_RENEWAL_NOT_RECORDED, true);
    return charge;
}

// Connects the buttons and fields to their handlers. No control exists yet at this point, so
// whatever needs a window waits for InitDialog or PostInitDialog.
CBorrowerPage::CBorrowerPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerDataPage(IDD_BORROWER_PAGE, pFrame, nTab, pButton)
{
    m_btnChangeBarcode.SetType(4);
    m_btnChangeType.SetType(4);
    m_btnEdit.SetType(16);
    MapCommand(IDC_RESET_PIN, BN_CLICKED, &CBorrowerPage::OnResetPin);
    MapCommand(IDC_RENEW, BN_CLICKED, &CBorrowerPage::OnRenew);
    MapCommand(IDC_EDIT_MEMBERSHIP, BN_CLICKED, &CBorrowerPage::OnEditMembership);
    MapCommand(IDC_SEARCH, BN_CLICKED, &CBorrowerPage::OnSearch);
    MapCommand(IDC_MASTER, EN_UPDATE, &CBorrowerPage::OnUpdateMaster);
    // Windows sends EN_UPDATE to the parent of an edit control, not to the control itself, so the
    // page hands it back to the date field it came from. The other three date fields need the
    // same.
    AddCommand(IDC_DOB, IDC_DOB, EN_UPDATE, [this](UINT) { m_editDob.OnUpdate(); });
    AddCommand(IDC_EXPIRY, IDC_EXPIRY, EN_UPDATE, [this](UINT) { m_editExpiry.OnUpdate(); });
    AddCommand(IDC_SINCE, IDC_SINCE, EN_UPDATE, [this](UINT) { m_editSince.OnUpdate(); });
    AddCommand(IDC_START, IDC_START, EN_UPDATE, [this](UINT) { m_editStart.OnUpdate(); });
    // The page does nothing more when a type is picked by hand: the Renew button and the date
    // fields keep their state until the next Refresh or SetEditable looks at the selection.
    AddCommand(IDC_MEMTYPE, IDC_MEMTYPE, CBN_SELCHANGE, [](UINT) {});
}

// A PIN that was shown but not taken by TakePendingPin is overwritten here, as the string's own
// destructor would free it with its digits still in memory.
CBorrowerPage::~CBorrowerPage() { Wipe(m_strPendingPin); }

// The DDX_Control lines tie the member objects to their windows, so they must have run before a
// member such as m_cmbSex is used. The DDX_Text and DDX_Check lines copy values, to the controls
// on UpdateData(FALSE) and back on UpdateData(TRUE). Combos, date fields and the master have no
// value member here: Refresh and ShowMaster write to those controls directly.
void CBorrowerPage::DoDataExchange(CDataExchange* pDX)
{
    CBorrowerDataPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MASTER, m_editMaster);
    DDX_Control(pDX, IDC_CHANGE_BARCODE, m_btnChangeBarcode);
    DDX_Control(pDX, IDC_CHANGE_TYPE, m_btnChangeType);
    DDX_Control(pDX, IDC_EDIT_MEMBERSHIP, m_btnEdit);
    DDX_Control(pDX, IDC_RENEW, m_btnRenew);
    DDX_Control(pDX, IDC_SEARCH, m_btnSearch);
    DDX_Control(pDX, IDC_RESET_PIN, m_btnResetPin);
    DDX_Control(pDX, IDC_TYPE, m_cmbType);
    DDX_Control(pDX, IDC_SEX, m_cmbSex);
    DDX_Control(pDX, IDC_DEPARTMENT, m_cmbDepartment);
    DDX_Control(pDX, IDC_ROLLCLASS, m_cmbRollClass);
    DDX_Control(pDX, IDC_SCHYEAR, m_cmbSchYear);
    DDX_Control(pDX, IDC_LOANCAT, m_cmbLoanCat);
    DDX_Control(pDX, IDC_MEMTYPE, m_cmbMemtype);
    DDX_Control(pDX, IDC_DOB, m_editDob);
    DDX_Control(pDX, IDC_SINCE, m_editSince);
    DDX_Control(pDX, IDC_START, m_editStart);
    DDX_Control(pDX, IDC_EXPIRY, m_editExpiry);
    DDX_Text(pDX, IDC_BARCODE, m_strBarcode);
    DDX_Text(pDX, IDC_STUDENT_CODE, m_strStudentCode);
    DDX_Text(pDX, IDC_COMMENT, m_strComment);
    DDX_Text(pDX, IDC_GIVENNAME, m_strGivenName);
    DDX_Check(pDX, IDC_HOUSEBOUND, m_nHousebound);
    DDX_Text(pDX, IDC_INSTITUTION, m_strInstitution);
    // m_nLimit[0] belongs to IDC_LIMIT1 and so on to m_nLimit[4] and IDC_LIMIT5. SetEditable,
    // m_nInUse and the LIMITCAT fields in Refresh follow the same order, so a change has to be
    // made in all of them.
    const int aLimitIDs[5] = {IDC_LIMIT1, IDC_LIMIT2, IDC_LIMIT3, IDC_LIMIT4, IDC_LIMIT5};
    for (int i = 0; i < 5; ++i)
        DDX_Text(pDX, aLimitIDs[i], m_nLimit[i]);
    DDX_Text(pDX, IDC_MESSAGE, m_strMessage);
    DDX_Text(pDX, IDC_SURNAME, m_strSurname);
}

// Prepares the controls once the base class has succeeded; when it returns 0 nothing here is
// touched. Lists and lookups are filled later, in PostInitDialog, and the record's values come
// with Refresh.
int CBorrowerPage::InitDialog()
{
    if (!CBorrowerDataPage::InitDialog())
        return 0;
    // Done once: ShowScholasticYear returns early on the same bit, so label and combo stay hidden
    // whatever the borrower type.
    if (CQorComponent::m_nCurrentBuild & kBuildNoScholasticYear)
    {
        GetDlgItem(IDC_SCHYEAR_LABEL)->ShowWindow(SW_HIDE);
        m_cmbSchYear.ShowWindow(SW_HIDE);
        m_cmbSchYear.EnableWindow(FALSE);
    }
    // OnRenew and OnEditMembership dereference m_pFineled without a test when they book a charge,
    // so it has to exist before a button can be pressed.
    m_pFineled = std::make_unique<CLFineled>();
    m_pFineled->MustUse(1, 1);
    m_btnSearch.SetIconName("IDI_SEARCH");
    m_btnRenew.SetIconName("IDI_BAR_RENEW");
    m_btnEdit.SetIconName("IDI_BAR_EDIT");
    m_btnResetPin.SetIconName("IDI_BAR_PASSWORD");
    // The order matters, because Refresh selects by index: Female is 0 and Male is 1. The combo
    // has no CBS_SORT style, so the strings stay as added in whatever language they are.
    // ResetContent keeps a second run from doubling them.
    m_cmbSex.ResetContent();
    m_cmbSex.AddString(CText(IDS_FEMALE, true).c_str());
    m_cmbSex.AddString(CText(IDS_MALE, true).c_str());

    if (CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr)
    {
        // Limits typing to the length of the field in the frame's view, so that the text fits the
        // column. An id whose control is not a CEdit is passed over.
        auto limit = [&](int nID, const char* pszField) {
            if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(nID)))
                pEdit->LimitText(pView->GetFieldLength(pszField));
        };
        limit(IDC_BARCODE, "BARCODE");
        // The institution gets a fixed limit of 100 instead of a field length. The cast is
        // unchecked, so the control must remain an edit in the table above.
        static_cast<CEdit*>(GetDlgItem(IDC_INSTITUTION))->LimitText(100);
        limit(IDC_SURNAME, "SURNAME");
        limit(IDC_GIVENNAME, "GIVENNAME");
        limit(IDC_STUDENT_CODE, "CODE");
        limit(IDC_COMMENT, "COMMENT");
        limit(IDC_MESSAGE, "MESSAGE");
        limit(IDC_LIMIT1, "LIMITCAT1");
        limit(IDC_LIMIT2, "LIMITCAT2");
        limit(IDC_LIMIT3, "LIMITCAT3");
        limit(IDC_LIMIT4, "LIMITCAT4");
        limit(IDC_LIMIT5, "LIMITCAT5");
        // The length comes from the category view, not from the borrower view, and is asked for
        // only when that view is there and open.
        if (CDBViewOuter* pCat = m_pFrame->GetBorrCatView(); pCat && pCat->IsOpen())
            m_cmbLoanCat.LimitText(pCat->GetFieldLength("DESC"));
    }
    // These five calls also fill m_nInUse, which SetEditable reads to decide which limits may be
    // edited, so they must come before the page is first made editable.
    SetLimitCaption(GetDlgItem(IDC_LIMIT1), GetDlgItem(IDC_LIMIT1_LABEL), &m_nInUse[0], 0);
    SetLimitCaption(GetDlgItem(IDC_LIMIT2), GetDlgItem(IDC_LIMIT2_LABEL), &m_nInUse[1], 1);
    SetLimitCaption(GetDlgItem(IDC_LIMIT3), GetDlgItem(IDC_LIMIT3_LABEL), &m_nInUse[2], 2);
    SetLimitCaption(GetDlgItem(IDC_LIMIT4), GetDlgItem(IDC_LIMIT4_LABEL), &m_nInUse[3], 3);
    SetLimitCaption(GetDlgItem(IDC_LIMIT5), GetDlgItem(IDC_LIMIT5_LABEL), &m_nInUse[4], 4);
    // Makes the first Refresh lay out the fields whatever IsWindowVisible says. That call gives
    // false for a control on a hidden page, even one that will appear with it: for a borrower
    // without a sex field, ShowSex(false) would find false equal to false, return, and leave the
    // combo to appear later.
    m_nForceLayout = 1;
    return 1;
}

// Fills the lists and sets up the master lookup. The combos have to be filled before Refresh,
// whose SelectCode calls look for the record's codes in them.
void CBorrowerPage::PostInitDialog()
{
    m_cmbLoanCat.Fill();
    m_cmbType.Fill();
    // The option is set before Fill, here as for the department below; keep that order, since Fill
    // is what builds the list.
    m_cmbMemtype.SetOption(1);
    m_cmbMemtype.Fill();
    m_cmbRollClass.Fill();
    m_cmbSchYear.Fill();
    m_editMaster.SetDescField("BORROWER_NAME_ROLLCLASS");
    m_editMaster.SetCodeField("BARCODE");
    if (m_pFrame)
    {
        // The master field searches the same two filtered views in which ShowMaster excludes the
        // current borrower, so a change of exclusion there reaches the lookup here. Without a
        // frame the field gets no views.
        m_editMaster.SetCodeView2(m_pFrame->GetFilteredNameView());
        m_editMaster.SetCodeView(m_pFrame->GetFilteredBarcodeView());
    }
    m_editMaster.SetButton(IDC_SEARCH);
    m_editMaster.SetFindTemplate(IDD_MASTER_FIND);
    m_editMaster.SetFindHeadings(CText(IDS_MASTER_FIND_HEADINGS, true).c_str());
    m_editMaster.SetOption1(1000);
    m_cmbDepartment.SetOption(1);
    m_cmbDepartment.Fill();
    CBorrowerDataPage::PostInitDialog();
}

// Drops a PIN that was not saved, as the page object may outlive its window and the PIN must not
// be taken for a later borrower.
void CBorrowerPage::PostEndDialog()
{
    ClearPendingPin();
    CBorrowerDataPage::PostEndDialog();
}

// Takes the caption of a limit from the system parameters. An empty term means the limit is not in
// use: *pInUse becomes 0 and the field is disabled, hidden and read-only. With the term at index 1
// blank, for example, m_nInUse[1] is 0 and IDC_LIMIT2 disappears while the others stay where they
// are. pEdit and pLabel may be null, pInUse may not.
void CBorrowerPage::SetLimitCaption(CWnd* pEdit, CWnd* pLabel, int* pInUse, int nIndex)
{
    const CText strCaption = CQorControl::m_sParams.GetSpecTerm(nIndex).AllTrim();
    if (pLabel)
        pLabel->SetWindowText(strCaption.c_str());
    *pInUse = strCaption.IsEmpty() ? 0 : 1;
    if (strCaption.IsEmpty() && pEdit)
    {
        pEdit->EnableWindow(FALSE);
        pEdit->ShowWindow(SW_HIDE);
        // SetEditable leaves a limit not in use alone: it stays read-only.
        if (auto* pLimit = dynamic_cast<CEdit*>(pEdit))
            pLimit->SetReadOnly(TRUE);
    }
}

// False without a frame, so callers may use it as a single test before they enable something.
bool CBorrowerPage::IsEditing() const { return m_pFrame && m_pFrame->GetState() == CFileMainDlg::StateEdit; }

// Shows and enables, or hides and disables, the controls named. SW_SHOWNA shows without
// activating. With bCombo the last id must be the combo, because that is the one looked up again
// below, and ids must not be empty. Edit fields stay enabled when shown; SetEditable locks them by
// making them read-only instead.
void CBorrowerPage::ShowGroup(std::initializer_list<int> ids, bool bShow, bool bCombo)
{
    for (int nID : ids)
        if (CWnd* pWnd = GetDlgItem(nID))
        {
            pWnd->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
            pWnd->EnableWindow(bShow);
        }
    // A combo shown is usable only while the frame edits.
    if (bShow && bCombo)
        if (CWnd* pCombo = GetDlgItem(*(ids.end() - 1)))
            pCombo->EnableWindow(IsEditing() && m_bEditable);
}

// Swaps the name fields: an institution has one tall box in place of surname and given name.
// IDC_SURNAME_LABEL is left out of both groups because it serves both, Refresh changing its text
// between "Name" and "Surname".
void CBorrowerPage::ShowInstitution(bool bShow)
{
    if (GetDlgItem(IDC_INSTITUTION)->IsWindowVisible() == bShow && !m_nForceLayout)
        return;
    ShowGroup({IDC_SURNAME, IDC_GIVENNAME, IDC_GIVENNAME_LABEL}, !bShow, false);
    ShowGroup({IDC_INSTITUTION}, bShow, false);
}

// Returns early when the state is already right, unless a layout is forced, which avoids flicker
// and leaves the enabled state as SetEditable set it. The label comes first and the combo last in
// the list, as ShowGroup expects; the other combo groups are built the same way.
void CBorrowerPage::ShowSex(bool bShow)
{
    if (m_cmbSex.IsWindowVisible() == bShow && !m_nForceLayout)
        return;
    ShowGroup({IDC_SEX_LABEL, IDC_SEX}, bShow, true);
}

void CBorrowerPage::ShowStudentCode(bool bShow)
{
    if (GetDlgItem(IDC_STUDENT_CODE)->IsWindowVisible() == bShow && !m_nForceLayout)
        return;
    ShowGroup({IDC_STUDENT_CODE_LABEL, IDC_STUDENT_CODE}, bShow, false);
}

void CBorrowerPage::ShowDepartment(bool bShow)
{
    if (m_cmbDepartment.IsWindowVisible() == bShow && !m_nForceLayout)
        return;
    ShowGroup({IDC_DEPARTMENT_LABEL, IDC_DEPARTMENT}, bShow, true);
}

void CBorrowerPage::ShowDateOfBirth(bool bShow)
{
    if (m_editDob.IsWindowVisible() == bShow && !m_nForceLayout)
        return;
    ShowGroup({IDC_DOB_LABEL, IDC_DOB}, bShow, false);
}

void CBorrowerPage::ShowScholasticYear(bool bShow)
{
    // Tested before the forced layout is considered, since m_nForceLayout is set on the first
    // Refresh and would otherwise let the combo through.
    if (CQorComponent::m_nCurrentBuild & kBuildNoScholasticYear)
        return;
    if (m_cmbSchYear.IsWindowVisible() == bShow && !m_nForceLayout)
        return;
    ShowGroup({IDC_SCHYEAR_LABEL, IDC_SCHYEAR}, bShow, true);
}

void CBorrowerPage::ShowRollClass(bool bShow)
{
    if (m_cmbRollClass.IsWindowVisible() == bShow && !m_nForceLayout)
        return;
    ShowGroup({IDC_ROLLCLASS_LABEL, IDC_ROLLCLASS}, bShow, true);
}

// Fills the page from the record the frame's view stands on, or blanks it. Nothing here moves the
// view to m_nLoadedRecNo, so the view must already be on that record when Load is called. Which
// fields are read and shown follows the frame's Has methods for the borrower's type.
void CBorrowerPage::Refresh()
{
    // Paired with DecNoClose at the end, so a return added in between would leave the count
    // raised.
    IncNoClose();
    CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr;
    auto showAll = [&] {
        // Uses m_pFrame without a test: the blank branch checks it before the call, and in the
        // other branch a view was found, which needs a frame.
        ShowInstitution(m_pFrame->HasInstitution());
        ShowSex(m_pFrame->HasSex());
        ShowStudentCode(m_pFrame->HasStudentCode());
        ShowDepartment(m_pFrame->HasDepartment());
        ShowDateOfBirth(m_pFrame->HasBirthDate());
        ShowScholasticYear(m_pFrame->HasScholasticYear());
        ShowRollClass(m_pFrame->HasRollClass());
    };
    // Record numbers start at 1 here: 0 or less, like a missing view, gives the empty page with
    // Renew hidden.
    if (m_nLoadedRecNo < 1 || !pView)
    {
        m_strBarcode = m_strStudentCode = m_strComment = m_strGivenName = m_strInstitution = m_strMessage =
            m_strSurname = "";
        m_nHousebound = 0;
        for (int& n : m_nLimit)
            n = 0;
        m_cmbSex.SetCurSel(-1);
        for (CDateEdit* pEdit : {&m_editDob, &m_editSince, &m_editStart, &m_editExpiry})
            pEdit->SetWindowText("");
        m_cmbDepartment.ClearSelection();
        m_cmbMemtype.ClearSelection();
        m_cmbRollClass.ClearSelection();
        m_cmbSchYear.ClearSelection();
        m_cmbType.ClearSelection();
        m_btnRenew.ShowWindow(SW_HIDE);
        m_btnRenew.EnableWindow(FALSE);
        m_editMaster.SetWindowText("");
        if (m_pFrame)
            showAll();
        // The text, check and limit members reach the controls with this call; the combos and
        // dates above were set directly.
        UpdateData(FALSE);
    }
    else
    {
        m_strBarcode = pView->GetString("BARCODE").AllTrim();
        const CText strType = pView->GetString("INTEXT");
        // A code that is not in the list clears the selection, since otherwise the combo would go
        // on showing the type of the borrower before. The other combos are treated alike.
        if (!m_cmbType.SelectCode(strType.c_str()))
            m_cmbType.ClearSelection();
        if (m_pFrame->HasInstitution())
        {
            m_strInstitution = pView->GetString("INSTITUTION").AllTrim();
            SetDlgItemText(IDC_SURNAME_LABEL, CText(IDS_NAME, true).c_str());
        }
        else
        {
            m_strSurname = pView->GetString("SURNAME").AllTrim();
            m_strGivenName = pView->GetString("GIVENNAME").AllTrim();
            SetDlgItemText(IDC_SURNAME_LABEL, CText(IDS_SURNAME, true).c_str());
        }
        if (m_pFrame->HasSex())
            m_cmbSex.SetCurSel(pView->GetString("SEX").AllTrim() == "M" ? 1 : 0);
        // Department and roll class are both kept in GROUPCODE, and the borrower's type decides
        // which combo reads it. The list chosen must therefore match the type, or the code is not
        // found and the combo is cleared.
        if (m_pFrame->HasDepartment() && !m_cmbDepartment.SelectCode(pView->GetString("GROUPCODE").c_str()))
            m_cmbDepartment.ClearSelection();
        if (m_pFrame->HasStudentCode())
            m_strStudentCode = pView->GetString("CODE").AllTrim();
        if (m_pFrame->HasBirthDate())
            m_editDob.SetWindowText(pView->GetDate("DOB"));
        if (m_pFrame->HasScholasticYear() && !m_cmbSchYear.SelectCode(pView->GetString("SCHYEAR_CODE").c_str()))
            m_cmbSchYear.ClearSelection();
        if (m_pFrame->HasRollClass() && !m_cmbRollClass.SelectCode(pView->GetString("GROUPCODE").c_str()))
            m_cmbRollClass.ClearSelection();
        m_strComment = pView->GetString("COMMENT").AllTrim();
        ShowMaster();
        m_strMessage = pView->GetString("MESSAGE").AllTrim();
        if (!m_cmbLoanCat.SelectCode(pView->GetString("BORRCAT").c_str()))
            m_cmbLoanCat.ClearSelection();
        if (!m_cmbMemtype.SelectCode(pView->GetString("MEMTYPE").AllTrim().c_str()))
            m_cmbMemtype.ClearSelection();
        // The field names run crosswise to the captions: "Since" is MEMBSTART and "Start" is
        // MEMSINCE. OnRenew and OnEditMembership write by the same pairing, so it has to be
        // changed in all three or in none.
        m_editSince.SetWindowText(pView->GetDate("MEMBSTART"));
        m_editStart.SetWindowText(pView->GetDate("MEMSINCE"));
        m_editExpiry.SetWindowText(pView->GetDate("EXPIRY"));
        // Renew needs a membership to start from, so it is hidden without a type. With one it is
        // visible but works only while the frame edits a borrower already on file; OnRenew tests
        // these conditions again.
        if (m_cmbMemtype.GetCurSel() < 0)
        {
            m_btnRenew.ShowWindow(SW_HIDE);
            m_btnRenew.EnableWindow(FALSE);
        }
        else
        {
            m_btnRenew.ShowWindow(SW_SHOWNA);
            m_btnRenew.EnableWindow(IsEditing() && !m_pFrame->m_bNewBorrower);
        }
        const char* apszLimits[5] = {"LIMITCAT1", "LIMITCAT2", "LIMITCAT3", "LIMITCAT4", "LIMITCAT5"};
        for (int i = 0; i < 5; ++i)
            m_nLimit[i] = static_cast<int>(pView->GetLong(apszLimits[i]));
        m_nHousebound = pView->GetBool("HBOUND") ? 1 : 0;
        UpdateData(FALSE);
        showAll();
    }
    // Cleared after showAll has run in either branch; from here on the Show methods may trust
    // IsWindowVisible and skip what is already right.
    m_nForceLayout = 0;
    DecNoClose();
}

// No flag is kept: the answer is read from the text in the field, compared with "Self" in the
// language in use. ShowMaster must have run for the current borrower first.
bool CBorrowerPage::MasterIsSelf() const { return CText(m_editMaster.GetWindowTextString()) == CText(IDS_SELF, true); }

// Sets the master field and the lookup for the current borrower. The exclusions come first and
// apply even when there is no record, while the field itself is then emptied.
void CBorrowerPage::ShowMaster()
{
    if (!m_pFrame)
        return;
    if (CFilteredBorrBarcode* pBarcode = m_pFrame->GetFilteredBarcodeView())
    {
        // The old exclusion is cleared before the new one is added; otherwise borrowers looked at
        // earlier would stay missing from the lookup. Excluding the borrower's own barcode keeps
        // it from being offered as its own master.
        pBarcode->ClearExclusions();
        pBarcode->AddExclusion(m_pFrame->GetBarcode().c_str());
    }
    if (CFilteredBorrName* pName = m_pFrame->GetFilteredNameView())
    {
        pName->ClearExclusions();
        pName->AddExclusion(m_pFrame->GetBarcode().c_str());
    }
    CDBViewOuter* pView = m_pFrame->GetView();
    if (!pView || m_nLoadedRecNo < 1)
    {
        m_editMaster.SetWindowText("");
        return;
    }
    m_editMaster.SetCode(pView->GetString("MASTER", 0).c_str());
    // A padded key: a member of 1234 does not make 123 a head.
    const CText strBarcode = pView->GetString("BARCODE", 0);
    CDBViewOuter* pMasters = m_pFrame->GetMasterView();
    // The borrower heads a group when a record names this barcode as its MASTER; "Self" then
    // replaces the code set above. The comparison after Seek makes sure the record found really
    // carries this barcode. An empty barcode is kept out because it would equal the empty MASTER
    // of a borrower without one.
    if (!strBarcode.AllTrim().IsEmpty() && pMasters && pMasters->Seek(pMasters->Key(strBarcode.c_str())) &&
        pMasters->GetString("MASTER").AllTrim() == strBarcode.AllTrim())
        m_editMaster.SetWindowText(CText(IDS_SELF, true).c_str());
}

// Reads the page again for another record or when forced. For the same record the fields keep what
// the user has typed, and just the master and the barcode are brought up to date, the barcode from
// the frame and not from the record.
void CBorrowerPage::Load(long nRecNo, bool bForce)
{
    if (bForce || nRecNo != m_nLoadedRecNo)
    {
        // Set before Refresh, which decides by this number whether there is a record to show, as
        // does ShowMaster.
        m_nLoadedRecNo = nRecNo;
        Refresh();
        return;
    }
    ShowMaster();
    if (m_pFrame)
        SetDlgItemText(IDC_BARCODE, CText(m_pFrame->GetBarcode()).AllTrim().c_str());
}

// Locks or frees the fields. Edit controls become read-only, so their text can still be selected
// and copied, while combos and buttons are disabled. Fields that the borrower's type lacks are
// passed over, so a hidden combo is not enabled behind the layout.
void CBorrowerPage::SetEditable(bool bEditable)
{
    CBorrowerDataPage::SetEditable(bEditable);
    auto edit = [&](int nID, bool b) {
        if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(nID)))
            pEdit->SetReadOnly(!b);
    };
    auto enable = [&](int nID, bool b) {
        if (CWnd* pWnd = GetDlgItem(nID))
            pWnd->EnableWindow(b);
    };
    if (!m_pFrame)
        return;
    if (m_pFrame->HasInstitution())
        edit(IDC_INSTITUTION, bEditable);
    else
    {
        edit(IDC_SURNAME, bEditable);
        edit(IDC_GIVENNAME, bEditable);
    }
    if (m_pFrame->HasStudentCode())
        edit(IDC_STUDENT_CODE, bEditable);
    if (m_pFrame->HasDepartment())
        enable(IDC_DEPARTMENT, bEditable);
    if (m_pFrame->HasBirthDate())
        edit(IDC_DOB, bEditable);
    if (m_pFrame->HasScholasticYear() && !(CQorComponent::m_nCurrentBuild & kBuildNoScholasticYear))
        enable(IDC_SCHYEAR, bEditable);
    if (m_pFrame->HasRollClass())
        enable(IDC_ROLLCLASS, bEditable);
    if (m_pFrame->HasSex())
        enable(IDC_SEX, bEditable);
    edit(IDC_COMMENT, bEditable);

    // ShowMaster must come before MasterIsSelf, which reads the text it leaves in the field. It
    // also sets the master from the record again. The head of a group cannot be given a master, so
    // for "Self" both the field and its search button stay locked.
    ShowMaster();
    const bool bMaster = bEditable && !MasterIsSelf();
    edit(IDC_MASTER, bMaster);
    enable(IDC_SEARCH, bMaster);

    edit(IDC_MESSAGE, bEditable);
    enable(IDC_LOANCAT, bEditable);

    // Without a membership type, type and dates can be entered on the page. Once there is one they
    // are locked even while editing, and change through Renew or Edit membership, which write the
    // record and any charge together.
    if (m_cmbMemtype.GetCurSel() < 0)
    {
        enable(IDC_MEMTYPE, bEditable);
        for (int nID : {IDC_SINCE, IDC_START, IDC_EXPIRY})
            edit(nID, bEditable);
    }
    else
    {
        enable(IDC_MEMTYPE, false);
        for (int nID : {IDC_SINCE, IDC_START, IDC_EXPIRY})
            edit(nID, false);
    }

    const int aLimitIDs[5] = {IDC_LIMIT1, IDC_LIMIT2, IDC_LIMIT3, IDC_LIMIT4, IDC_LIMIT5};
    // A limit with no caption is skipped, which keeps the read-only state SetLimitCaption gave it.
    for (int i = 0; i < 5; ++i)
        if (m_nInUse[i])
            edit(aLimitIDs[i], bEditable);
    enable(IDC_HOUSEBOUND, bEditable);
    enable(IDC_RESET_PIN, bEditable);
}

// bEnable governs the two Change buttons; the membership Edit button follows the frame's edit
// state instead, whatever is passed.
void CBorrowerPage::EnableChangeButtons(bool bEnable)
{
    m_btnChangeBarcode.Enable(bEnable);
    m_btnChangeType.Enable(bEnable);
    m_btnEdit.Enable(IsEditing());
}

// ---- the PIN ----------------------------------------------------------------------

void CBorrowerPage::OnResetPin()
{
    // Makes four random digits, shows them and keeps them as pending; nothing is written here, the
    // PIN waits for TakePendingPin. An earlier pending PIN is wiped first, so pressing the button
    // twice leaves just the second one valid for saving.
    Wipe(m_strPendingPin);
    m_strPendingPin = securerandom::Digits(4);
    std::string strText = CText(IDS_NEW_PIN, true).str() + ": " + m_strPendingPin;
    MessageBoxA(strText.c_str(), CText(IDS_BORROWER_PIN, true).c_str(), MB_OK | MB_ICONINFORMATION);
    // The message text contains the PIN as well, so it is wiped as soon as the box is closed.
    Wipe(strText);
}

// Hands the pending PIN over once: a second call returns false unless a new one was made in
// between. On false strPin is left unchanged. After a true result the copy in strPin is the
// caller's to look after.
bool CBorrowerPage::TakePendingPin(CText& strPin)
{
    if (m_strPendingPin.empty())
        return false;
    strPin = CText(m_strPendingPin.c_str());
    Wipe(m_strPendingPin);
    return true;
}

void CBorrowerPage::ClearPendingPin() { Wipe(m_strPendingPin); }

// ---- Renew --------------------------------------------------------------------------

void CBorrowerPage::OnRenew()
{
    // Renews in three steps: calculate the new period, let the user confirm an unusual one, then
    // write period and charge in one transaction. The date fields on the page change last, so each
    // earlier way out leaves them as they were.
    CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr;
    if (!pView || m_nLoadedRecNo < 1 || !IsEditing() || m_pFrame->m_bNewBorrower || m_cmbMemtype.GetCurSel() < 0)
        return;
    CWaitScope wait(*this);
    CDate start, expiry;
    try
    {
        SRenewal renewal = CreateRenewal();
        // The calculation starts from the dates shown on the page, not from the record. It is told
        // to roll to the next period, which OnEditMembership does not ask for.
        m_editStart.GetWindowText(start);
        m_editExpiry.GetWindowText(expiry);
        renewal.pCalculation->SetLMemtype(m_pFrame->GetMemtypeView());
        renewal.pCalculation->SetMemtype(m_cmbMemtype.GetCode().c_str());
        renewal.pCalculation->SetStart(start);
        renewal.pCalculation->SetExpiry(expiry);
        renewal.pCalculation->SetRollToNext(true);
        RunRenewal(renewal);
        const int nWarning = renewal.pCalculation->GetWarning();
        if (nWarning == IRenewalCalculation::WARNING_FUTURE || nWarning == IRenewalCalculation::WARNING_PAST)
        {
            const unsigned nText =
                nWarning == IRenewalCalculation::WARNING_FUTURE ? IDS_STARTS_IN_FUTURE : IDS_ENTIRELY_IN_PAST;
            // Asked for a period wholly in the future or the past. Any answer but Yes leaves here,
            // before anything is written, and the calculation is freed with its scope.
            if (MessageBoxA(CText(nText, true).c_str(), CText(IDS_RENEW, true).c_str(), MB_YESNO | MB_ICONQUESTION) !=
                IDYES)
                return;
        }
        // Copied out while the calculation still exists: it is deleted at the end of this try
        // block, and the dates are needed for the record and the page.
        start = renewal.pCalculation->GetStart();
        expiry = renewal.pCalculation->GetExpiry();
    }
    catch (const CQorException& e)
    {
        e.ReportError();
        return;
    }

    // The new period and its charge are one change: neither is written
    // without the other.
    const CText strBarcode = pView->GetString("BARCODE", 0);
    const CText strMaster = pView->GetString("MASTER").AllTrim();
    const SMembershipCharge charge = MembershipCharge(false);
    // The event code chooses the fee. An amount of 0 or less books nothing, and as bCharged starts
    // as true the renewal is still committed.
    const double dAmount = MembershipChargeAmount(charge.pszEvent, strBarcode);
    bool bCharged = true;
    {
        CDBTransaction transaction("renew the membership");
        {
            CLogFileScope log(*pView, strBarcode.AllTrim().c_str());
            // Without an open log nothing is replaced and Commit is not reached. The page keeps
            // its old dates.
            if (!log.IsOpen())
                return;
            // Only the current period moves: MEMSINCE and EXPIRY are written, while MEMBSTART,
            // shown as "Since", keeps the date of first membership.
            pView->Replace("MEMSINCE", start);
            pView->Replace("EXPIRY", expiry);
            pView->ReplaceRecord();
            log.Close();
        }
        if (dAmount > 0)
            bCharged = BookMembershipCharge(*m_pFineled, charge, strBarcode, strMaster, CDate::GetSysDate(), dAmount);
        // Reached after the record has been written, so a charge that failed must skip the commit;
        // otherwise the member would have the new period without the fee.
        if (bCharged)
            transaction.Commit();
    }
    if (!bCharged)
    {
        ReportMembershipCharge(this, charge, false, dAmount);
        return;
    }
    m_editStart.SetWindowText(start);
    m_editExpiry.SetWindowText(expiry);
    // A renewal without a fee ends silently; the new dates on the page are its only sign.
    if (dAmount > 0)
        ReportMembershipCharge(this, charge, true, dAmount);
}

// ---- Edit membership ----------------------------------------------------------------------

void CBorrowerPage::OnEditMembership()
{
    // Lets the user change type and dates in a dialog, may recalculate the expiry and offer a
    // charge, then writes both together. The old values are kept throughout, for three uses: to
    // see whether something changed, to tell a new membership from a changed one, and to restore
    // the page if nothing is written.
    CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr;
    if (!pView || m_nLoadedRecNo < 1)
        return;
    CEditMembershipDlg dlg(this, GetPermission());
    const int nOldSelected = m_cmbMemtype.GetCurSel();
    // No selection gives an empty code, which is how bNew is decided further down.
    const CText strOldCode = nOldSelected < 0 ? CText() : m_cmbMemtype.GetCode();
    CDate oldStart, oldSince, oldExpiry;
    m_editStart.GetWindowText(oldStart);
    m_editSince.GetWindowText(oldSince);
    m_editExpiry.GetWindowText(oldExpiry);
    dlg.m_nSelected = nOldSelected;
    dlg.SetStart(oldStart);
    dlg.SetSince(oldSince);
    dlg.SetExpiry(oldExpiry);
    if (dlg.DoModal() != IDOK)
        return;

    // The dialog works with an index, not a code, so its list must have the same order as this
    // combo. The selection is set here because GetCode, called next, reads the code from it.
    m_cmbMemtype.SetCurSel(dlg.m_nSelected);
    const CText strNewCode = dlg.m_nSelected < 0 ? CText() : m_cmbMemtype.GetCode();
    const CDate newStart = dlg.GetStart();
    const CDate newSince = dlg.GetSince();
    CDate newExpiry = dlg.GetExpiry();
    if (strNewCode.IsEmpty() || (strNewCode == strOldCode && newStart == oldStart && newSince == oldSince &&
                                 newExpiry == oldExpiry))
        return;

    CWaitScope wait(*this);
    // An empty expiry is recalculated without asking, as there is no date to keep. If the dialog
    // gave one, the user chooses, and with No that date is written as entered.
    bool bRecalculate = newExpiry.IsEmpty();
    if (!bRecalculate)
        bRecalculate = MessageBoxA(CText(IDS_RECALCULATE, true).c_str(), CText(IDS_EXPIRY_DATE, true).c_str(),
                                   MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (bRecalculate)
    {
        try
        {
            SRenewal renewal = CreateRenewal();
            renewal.pCalculation->SetLMemtype(m_pFrame->GetMemtypeView());
            renewal.pCalculation->SetMemtype(strNewCode.c_str());
            renewal.pCalculation->SetStart(newStart);
            // Just type and start are given, so the expiry follows from the new start instead of
            // the old period, and the calculation is not rolled on to the next one.
            renewal.pCalculation->SetRollToNext(false);
            RunRenewal(renewal);
            newExpiry = renewal.pCalculation->GetExpiry();
            // Shown before the record is written; the branch for a failed write puts the old
            // expiry back.
            m_editExpiry.SetWindowText(newExpiry);
        }
        catch (const CQorException& e)
        {
            // Reported; the membership is written without a new expiry.
            e.ReportError();
        }
    }

    // A borrower without a type before gets event "N" and the question for a new membership. A
    // mere change, such as a new expiry on an existing type, counts as a renewal with event "M".
    const bool bNew = strOldCode.IsEmpty();
    const SMembershipCharge charge = MembershipCharge(bNew);
    const CText strBarcode = pView->GetString("BARCODE", 0);
    const CText strMaster = pView->GetString("MASTER").AllTrim();
    const double dAmount = MembershipChargeAmount(charge.pszEvent, strBarcode);
    bool bCharge = false;
    if (dAmount > 0)
    {
        const CText strQuestion = CText(bNew ? IDS_NEW_CHARGE_QUESTION : IDS_RENEWAL_CHARGE_QUESTION, true) +
                                  "\r\n" + MembershipChargeText(dAmount);
        // Declining refuses the charge, not the edit: bCharge stays false, nothing is booked, and
        // the membership is still written.
        bCharge = MessageBoxA(strQuestion.c_str(), CText(IDS_EDIT_MEMBERSHIP, true).c_str(),
                              MB_YESNO | MB_ICONQUESTION) == IDYES;
    }

    // Together the two flags tell three outcomes apart. Written: bWritten is true. Log not open:
    // bWritten false and bCharged still true, so the page is restored without a message. Charge
    // not booked: both false, so it is restored and the failure reported.
    bool bWritten = false;
    bool bCharged = true;
    {
        CDBTransaction transaction("edit the membership");
        // Declared after the transaction and so destroyed before it, which keeps the log inside
        // the transaction on each way out of the block.
        CLogFileScope log(*pView, strBarcode.AllTrim().c_str());
        if (log.IsOpen())
        {
            // Booked before the fields are replaced, so a charge that fails leaves the view's
            // record untouched and the commit is skipped.
            if (bCharge)
                bCharged =
                    BookMembershipCharge(*m_pFineled, charge, strBarcode, strMaster, CDate::GetSysDate(), dAmount);
            if (bCharged)
            {
                pView->Replace("MEMTYPE", strNewCode);
                pView->Replace("MEMSINCE", newStart);
                pView->Replace("MEMBSTART", newSince);
                pView->Replace("EXPIRY", newExpiry);
                pView->ReplaceRecord();
                log.Close();
                transaction.Commit();
                // Set after the commit, so that the page is not left showing a membership that was
                // not stored.
                bWritten = true;
                // The frame's save charges a new membership only once.
                if (bNew && bCharge && m_pFrame)
                    m_pFrame->NoteNewMembershipCharged();
            }
        }
    }
    if (!bWritten)
    {
        // Nothing was written: the page shows the membership as stored.
        m_cmbMemtype.SetCurSel(nOldSelected);
        // Needed even though the new dates are not shown until the end: the expiry may already
        // have been replaced by the recalculated one, and the type was selected before the write.
        m_editStart.SetWindowText(oldStart);
        m_editSince.SetWindowText(oldSince);
        m_editExpiry.SetWindowText(oldExpiry);
        if (!bCharged)
            ReportMembershipCharge(this, charge, false, dAmount);
        return;
    }
    // The type is already selected, so the dates are what remains to be shown. newExpiry is the
    // date that was stored, recalculated or as entered.
    m_editStart.SetWindowText(newStart);
    m_editSince.SetWindowText(newSince);
    m_editExpiry.SetWindowText(newExpiry);
}
