/*
 * Shows, adds, edits, checks and deletes the subscriptions of one periodical, as a page of the
 * details dialog. ShowPeriodical puts the periodical's code as key prefix on the page's view and
 * on the finder list's view, and Redraw copies the current record into the controls. PreAdd
 * commits a new record with defaults at once, so what the operator then edits is an existing
 * record. Save writes the controls back without checking them and so relies on ValidRecord having
 * passed first. SetControls turns the page's state into enabled controls here and into the details
 * dialog's buttons, which the page uses while it is the one shown.
 */
#include "PerSubSubcriptionDlg.h"

#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"
#include "PeriodicalPage.h"

#include "KELCPNT/QorComponent.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "QORDB32/PlaceOverArea.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "win/Wnd.h"

#include <set>
#include <string>

namespace
{

// Bit tested in m_nCurrentBuild: when it is set, the fine and issue boxes are hidden and a start
// date is handled by StartDateAlternative.
constexpr unsigned kBuildAlternativePerSubSubcription = 0x200;
// Subscription numbers run from 0 to 99, so two digits are enough wherever a number is shown.
constexpr int kMaxSubscriptions = 100;
constexpr unsigned kLockWaitMs = 1000;
// With kMaxMonths, the longest length ValidRecord accepts: a year, whether counted in weeks or in
// months.
constexpr int kMaxWeeks = 52;
constexpr int kMaxMonths = 12;

bool Alternative()
{
    return (CQorComponent::m_nCurrentBuild & kBuildAlternativePerSubSubcription) != 0;
}

// The style is a parameter so that the first radio can open the group with WS_GROUP; the other
// three pass 0 and so belong to the same group.
#define KEL201_SUB_RADIO(id, text, yy, style)                                                                         \
    {.nID = id, .nKind = DLG_RADIO, .pszText = text, .dwStyle = style, .x = 10, .y = yy, .cx = 110, .cy = 10}
#define KEL201_SUB_CHECK(id, text, xx)                                                                                \
    {.nID = id, .nKind = DLG_CHECK, .pszText = text, .x = xx, .y = 176, .cx = 84, .cy = 10}

// Code and No. are read-only for the operator, but Save reads both back from their boxes and
// LogTitle reads the number, so Redraw has to have filled them first.
const DLGITEM s_aItemsPerSubSubcription[] = {
    {.nID = IDC_SUB_FIND_AREA, .nKind = DLG_CUSTOM, .x = 4, .y = 2, .cx = 400, .cy = 38},
    {.nID = IDC_SUB_PERCODE, .nKind = DLG_EDIT, .pszText = "Code", .dwStyle = ES_READONLY, .x = 56, .y = 44,
     .cx = 40, .cy = 12, .nLabelCx = 48},
    {.nID = IDC_SUB_NUMBER, .nKind = DLG_EDIT, .pszText = "No.", .dwStyle = ES_READONLY, .x = 124, .y = 44, .cx = 18,
     .cy = 12, .nLabelCx = 22},
    {.nID = IDC_SUB_DESC, .nKind = DLG_EDIT, .pszText = "Description", .pszTip = "What the subscription is for",
     .dwStyle = ES_AUTOHSCROLL, .x = 200, .y = 44, .cx = 204, .cy = 12, .nLabelCx = 52},
    {.nID = IDC_SUB_COPIES, .nKind = DLG_EDIT, .pszText = "Copies", .dwStyle = ES_NUMBER, .x = 56, .y = 58, .cx = 30,
     .cy = 12, .nLabelCx = 48},
    {.nID = IDC_SUB_COST, .nKind = DLG_CURRENCYEDIT, .pszText = "Cost", .x = 124, .y = 58, .cx = 60, .cy = 12,
     .nLabelCx = 30},
    {.nID = IDC_SUB_START, .nKind = DLG_DATEEDIT, .pszText = "Start", .pszTip = "The date the subscription starts",
     .x = 56, .y = 72, .cx = 56, .cy = 12, .nLabelCx = 48},
    {.nID = IDC_SUB_UNITS, .nKind = DLG_EDIT, .pszText = "Length", .dwStyle = ES_NUMBER, .x = 150, .y = 72, .cx = 24,
     .cy = 12, .nLabelCx = 34},
    {.nID = IDC_SUB_LENGTH, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST, .x = 178, .y = 72, .cx = 60, .cy = 12},
    {.nID = IDC_SUB_RENEWAL, .nKind = DLG_DATEEDIT, .pszText = "Renewal", .pszTip = "The date the subscription renews",
     .x = 56, .y = 86, .cx = 56, .cy = 12, .nLabelCx = 48},
    {.nID = IDC_SUB_RENEW_UNITS, .nKind = DLG_EDIT, .pszText = "Length", .dwStyle = ES_NUMBER, .x = 150, .y = 86,
     .cx = 24, .cy = 12, .nLabelCx = 34},
    {.nID = IDC_SUB_RENEW_LENGTH, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST, .x = 178, .y = 86, .cx = 60,
     .cy = 12},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Ordered for and paid by", .x = 4, .y = 102, .cx = 400,
     .cy = 70},
    KEL201_SUB_RADIO(IDC_SUB_PAY_BORROWER, "Borrower", 114, WS_GROUP),
    {.nID = IDC_SUB_BORROWER, .nKind = DLG_EDIT, .dwStyle = ES_AUTOHSCROLL, .x = 124, .y = 112, .cx = 70, .cy = 12},
    {.nID = IDC_SUB_BORROWER_SEARCH, .nKind = DLG_BUTTON, .pszText = "...", .pszTip = "Search", .x = 196, .y = 112,
     .cx = 16, .cy = 12},
    {.nID = IDC_SUB_BORROWER_DESC, .nKind = DLG_STATIC, .pszText = "", .x = 216, .y = 114, .cx = 184, .cy = 10},
    KEL201_SUB_RADIO(IDC_SUB_PAY_DEPARTMENT, "Department or roll class", 128, 0),
    {.nID = IDC_SUB_ROLLCLASS, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST, .x = 124, .y = 126, .cx = 140,
     .cy = 12},
    KEL201_SUB_RADIO(IDC_SUB_PAY_DISSECTION, "Dissection", 142, 0),
    {.nID = IDC_SUB_DISSECTION, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST, .x = 124, .y = 140, .cx = 140,
     .cy = 12},
    KEL201_SUB_RADIO(IDC_SUB_PAY_GIFT, "Gift", 156, 0),
    {.nID = IDC_SUB_GIFT, .nKind = DLG_EDIT, .dwStyle = ES_AUTOHSCROLL, .x = 124, .y = 154, .cx = 200, .cy = 12},
    KEL201_SUB_CHECK(IDC_SUB_GENFINE, "Generate fine", 10),
    KEL201_SUB_CHECK(IDC_SUB_AUTORENEW, "Auto renew", 100),
    KEL201_SUB_CHECK(IDC_SUB_TOBIND, "To be bound", 190),
    KEL201_SUB_CHECK(IDC_SUB_GENISSUES, "Generate issues", 280),
};
const CDlgTemplateReg s_regPerSubSubcription(IDD_SUBSCRIPTIONS_PAGE, "Subscriptions", s_aItemsPerSubSubcription, 410,
                                             190);

const DLGITEM s_aFindItems[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select a subscription",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_HSCROLL},
};
const CDlgTemplateReg s_regFind(IDD_SUBSCRIPTIONS_FIND, "Subscriptions", s_aFindItems);

// The borrower finder of the subscriptions and of the circulation lists'
// add-to-list dialog.
const DLGITEM s_aBorrowerFindItems[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select a borrower",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Select the current borrower",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "Help"},
};
const CDlgTemplateReg s_regBorrowerFind(IDD_BORROWER_FIND, "Find Borrower: Subscriptions: Periodicals: Kel",
                                        s_aBorrowerFindItems);

// The four ways to pay, walked to clear them or to see whether one is ticked. A further way needs
// an entry here, a letter in both Redraw and Save, and a place in ChoosePaymentOption.
constexpr int aRadios[] = {IDC_SUB_PAY_BORROWER, IDC_SUB_PAY_DEPARTMENT, IDC_SUB_PAY_DISSECTION, IDC_SUB_PAY_GIFT};
// Edits that SetControls makes read-only outside the edit state instead of disabling them, so
// their text can still be selected and copied.
constexpr int aEditable[] = {IDC_SUB_DESC,     IDC_SUB_COPIES,       IDC_SUB_COST,    IDC_SUB_START,
                             IDC_SUB_UNITS,    IDC_SUB_RENEWAL,      IDC_SUB_RENEW_UNITS, IDC_SUB_BORROWER,
                             IDC_SUB_GIFT};
// Controls that SetControls disables outside the edit state. The fine and issue boxes are left out
// because they also depend on the build, and the fine box on the payment as well.
constexpr int aEnabled[] = {IDC_SUB_LENGTH,      IDC_SUB_RENEW_LENGTH,   IDC_SUB_BORROWER_SEARCH, IDC_SUB_ROLLCLASS,
                            IDC_SUB_DISSECTION,  IDC_SUB_PAY_BORROWER,   IDC_SUB_PAY_DEPARTMENT,  IDC_SUB_PAY_DISSECTION,
                            IDC_SUB_PAY_GIFT,    IDC_SUB_AUTORENEW,      IDC_SUB_TOBIND};

// Pads with a zero: 7 gives "07" and 42 gives "42".
CText TwoDigits(long n)
{
    char sz[8];
    std::snprintf(sz, sizeof sz, "%02ld", n);
    return CText(sz);
}

} // namespace

// pDetails may be null: the permission is then null too, and the methods that use m_pDetails test
// it first.
CPerSubSubcriptionDlg::CPerSubSubcriptionDlg(CWnd* pParent, CPeriodicalDetailsDlg* pDetails, int nTab,
                                             CThumbButton* pButton)
    : CFileMainDlg(IDD_SUBSCRIPTIONS_PAGE, pParent, 2, nTab, pButton, pDetails ? pDetails->GetPermission() : nullptr),
      m_pDetails(pDetails)
{
    MapCommand(IDC_SUB_PAY_BORROWER, BN_CLICKED, &CPerSubSubcriptionDlg::OnPayBorrower);
    MapCommand(IDC_SUB_PAY_DEPARTMENT, BN_CLICKED, &CPerSubSubcriptionDlg::OnPayDepartment);
    MapCommand(IDC_SUB_PAY_DISSECTION, BN_CLICKED, &CPerSubSubcriptionDlg::OnPayDissection);
    MapCommand(IDC_SUB_PAY_GIFT, BN_CLICKED, &CPerSubSubcriptionDlg::OnPayGift);
    // The date and length boxes act when the focus leaves them and not at each keystroke, so a
    // half-typed date or number does not set a renewal date or a cost.
    MapCommand(IDC_SUB_START, EN_KILLFOCUS, &CPerSubSubcriptionDlg::OnStartDateLeft);
    MapCommand(IDC_SUB_UNITS, EN_KILLFOCUS, &CPerSubSubcriptionDlg::OnStartLengthLeft);
    MapCommand(IDC_SUB_LENGTH, CBN_KILLFOCUS, &CPerSubSubcriptionDlg::OnStartLengthLeft);
    MapCommand(IDC_SUB_RENEWAL, EN_KILLFOCUS, &CPerSubSubcriptionDlg::OnRenewalDateLeft);
    // Filling the payer boxes in Redraw can raise these change notices too; m_bChoosing makes
    // ChoosePaymentOption ignore them then, so that the stored payment is shown and not a derived
    // one.
    AddCommand(IDC_SUB_BORROWER, IDC_SUB_BORROWER, EN_CHANGE, [this](UINT) {
        m_edBorrower.OnUpdate(this);
        ChoosePaymentOption();
    });
    AddCommand(IDC_SUB_BORROWER_SEARCH, IDC_SUB_BORROWER_SEARCH, BN_CLICKED,
               [this](UINT) { m_edBorrower.OnButton(this); });
    for (int nID : {IDC_SUB_ROLLCLASS, IDC_SUB_DISSECTION})
    {
        AddCommand(nID, nID, CBN_SELCHANGE, [this](UINT) { ChoosePaymentOption(); });
        AddCommand(nID, nID, CBN_EDITCHANGE, [this](UINT) { ChoosePaymentOption(); });
    }
    AddCommand(IDC_SUB_GIFT, IDC_SUB_GIFT, EN_CHANGE, [this](UINT) { ChoosePaymentOption(); });
}

CPerSubSubcriptionDlg::~CPerSubSubcriptionDlg() = default;

void CPerSubSubcriptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SUB_DESC, m_edDesc);
    DDX_Control(pDX, IDC_SUB_COPIES, m_edCopies);
    DDX_Control(pDX, IDC_SUB_COST, m_edCost);
    DDX_Control(pDX, IDC_SUB_START, m_edStart);
    DDX_Control(pDX, IDC_SUB_UNITS, m_edUnits);
    DDX_Control(pDX, IDC_SUB_LENGTH, m_cbLength);
    DDX_Control(pDX, IDC_SUB_RENEWAL, m_edRenewal);
    DDX_Control(pDX, IDC_SUB_RENEW_UNITS, m_edRenewUnits);
    DDX_Control(pDX, IDC_SUB_RENEW_LENGTH, m_cbRenewLength);
    DDX_Control(pDX, IDC_SUB_BORROWER, m_edBorrower);
    DDX_Control(pDX, IDC_SUB_ROLLCLASS, m_cbRollClass);
    DDX_Control(pDX, IDC_SUB_DISSECTION, m_cbDissection);
    DDX_Control(pDX, IDC_SUB_GIFT, m_edGift);
}

int CPerSubSubcriptionDlg::OpenFiles()
{
    // The page needs all three views: its subscriptions, and the borrowers by name and by barcode
    // for the borrower box. Any one that will not open makes the method return 0.
    if (!m_persub.MustUse(1, 1) || !m_borrName.Use(0, 1) || !m_borrBarcode.Use(0, 1))
        return 0;
    // No periodical is shown yet: nothing passes until ShowPeriodical.
    m_persub.SetKeyPrefix(0, m_strShown.c_str());
    // Hands m_persub to the base class as the page's view, the one Redraw and Save reach through
    // GetView.
    SetIndex(0, &m_persub);
    return 1;
}

CWnd* CPerSubSubcriptionDlg::CreateFindDlg()
{
    (void)m_findPersub.Use(0, 1);
    // The list has a view of its own, so moving through it does not by itself move m_persub off
    // the record shown. Both views must carry the same prefix, or the list would offer
    // subscriptions of another periodical.
    m_findPersub.SetKeyPrefix(0, m_strShown.c_str());
    auto* pFind = new CFindDlg(IDD_SUBSCRIPTIONS_FIND, this, 0, nullptr);
    pFind->SetIndex(0, &m_findPersub);
    pFind->SetField("PERCODE_SUBNUMBER_DESC");
    pFind->SetSearchKeyLength(5);
    const int aStops[] = {48};
    pFind->SetTabStops(1, aStops);
    pFind->SetHorizontalExtent(1000);
    pFind->SetHeadings(CText(IDS_201_HEAD_SUBSCRIPTIONS, true).c_str());
    pFind->Create(this);
    PlaceOverArea(*this, IDC_SUB_FIND_AREA, *pFind);
    return pFind;
}

int CPerSubSubcriptionDlg::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    // Typing is limited to what each field holds, taken from the table itself, so the boxes follow
    // a change of field length.
    if (CDBViewOuter* pView = GetView())
    {
        m_edDesc.LimitText(pView->GetFieldLength("DESC"));
        m_edCopies.LimitText(pView->GetFieldLength("COPIES"));
        m_edGift.LimitText(pView->GetFieldLength("GIFTCMT"));
        m_edUnits.LimitText(pView->GetFieldLength("SUBUNIT"));
        m_edRenewUnits.LimitText(pView->GetFieldLength("RENEWUNIT"));
        m_edCost.LimitText(pView->GetFieldLength("COST") - 2);
        // One less than the field: Save stores the code with a hyphen, which the combo's own codes
        // leave out.
        m_cbDissection.LimitText(pView->GetFieldLength("DISSCODE") - 1);
    }
    // Hidden boxes still have a tick that Redraw sets and Save reads, so they remain part of the
    // record in this build.
    if (Alternative())
        for (int nID : {IDC_SUB_GENFINE, IDC_SUB_GENISSUES})
        {
            GetDlgItem(nID)->ShowWindow(SW_HIDE);
            GetDlgItem(nID)->EnableWindow(FALSE);
        }
    return 1;
}

void CPerSubSubcriptionDlg::PostInitDialog()
{
    CFileMainDlg::PostInitDialog();
    if (auto* pSearch = GetDlgItemAs<CQorButton>(this, IDC_SUB_BORROWER_SEARCH))
        pSearch->SetIconName("IDI_SEARCH");
    // The combos are filled before the Redraw at the end, because SelectCode can pick a code only
    // from rows that are already there.
    m_cbDissection.Fill();
    m_cbLength.Fill();
    m_cbRenewLength.Fill();
    m_cbRollClass.Fill();
    m_edBorrower.SetDescField("BORROWER_NAME_ROLLCLASS");
    m_edBorrower.SetCodeField("BARCODE");
    // The borrower box works with two views: m_borrBarcode, keyed by the code that is stored, and
    // m_borrName, ordered for finding by name.
    m_edBorrower.SetCodeView(&m_borrBarcode);
    m_edBorrower.SetCodeView2(&m_borrName);
    m_edBorrower.SetButton(IDC_SUB_BORROWER_SEARCH);
    m_edBorrower.SetDescID(IDC_SUB_BORROWER_DESC);
    m_edBorrower.SetFindTemplate(IDD_BORROWER_FIND);
    m_edBorrower.SetFindHeadings(CText(IDS_201_HEAD_BORROWER_LOOKUP, true).c_str());
    m_edBorrower.SetOption1(1);
    m_edBorrower.SetOption2(1000);
    Redraw();
}

// ---- showing -------------------------------------------------------------------------------

void CPerSubSubcriptionDlg::ShowPeriodical(const char* pszPerCode, bool bForce)
{
    // A null code is taken as empty, the same value the page starts with before a periodical is
    // shown.
    const CText strCode = pszPerCode ? pszPerCode : "";
    // The same code again leaves the record alone, so coming back to the page keeps the
    // subscription the operator was on. bForce reloads regardless, for when the records themselves
    // have changed.
    if (bForce || strCode != m_strShown)
    {
        m_strShown = strCode;
        m_persub.SetKeyPrefix(0, strCode.c_str());
        m_findPersub.SetKeyPrefix(0, strCode.c_str());
        // Starts on the periodical's first subscription. -1 means there is none, and PreAdd tests
        // for a number above 0 before it goes back to a record.
        m_nCurrentSubscription = m_persub.GoTop() ? m_persub.RecNo() : -1;
        Refresh();
        PositionFindDlg(0);
    }
    // Runs even when nothing was reloaded, since the details dialog's buttons may have to be set
    // for this page again.
    SetControls(GetState());
}

// Gives an empty date when the control is missing or its text cannot be read as a date, so callers
// need just one test, IsEmpty.
CDate CPerSubSubcriptionDlg::BoxDate(int nID) const
{
    CDate date;
    if (const auto* pEdit = GetDlgItemAs<CDateEdit>(this, nID); !pEdit || !pEdit->GetWindowText(date))
        date.Clear();
    return date;
}

// For the length boxes, callers take a result below 1 as no number entered.
int CPerSubSubcriptionDlg::BoxNumber(int nID) const
{
    return static_cast<int>(GetDlgItemText(nID).AllTrim().AsLong());
}

CText CPerSubSubcriptionDlg::PeriodicalField(const char* pszField) const
{
    // The periodical as the details dialog holds it now: a catalogue record
    // linked a moment ago is already there.
    CDBViewOuter* pPeriod = m_pDetails ? m_pDetails->GetView() : nullptr;
    // The details dialog must hold the same periodical as this page. Without the PERCODE test, the
    // price or the resource of another periodical could be used for this subscription.
    if (!pPeriod || m_pDetails->GetState() == StateEmpty || pPeriod->GetString("PERCODE", 0) != m_strShown)
        return {};
    return pPeriod->GetString(pszField);
}

CText CPerSubSubcriptionDlg::LogTitle() const
{
    // Joins code and number, so subscription 3 of "ABC" is logged as "ABC-03". PreAdd builds the
    // same form for a new record.
    return m_strShown + "-" + TwoDigits(GetDlgItemText(IDC_SUB_NUMBER).AllTrim().AsLong());
}

void CPerSubSubcriptionDlg::Redraw()
{
    if (!IsOpen())
        return;
    // Set while the controls are filled, so that their change notices do not alter the payment
    // radios. Both ways out of this method clear it again, and a new return would have to do so
    // too.
    m_bChoosing = true;
    CDBViewOuter* pView = GetView();
    for (int nID : aRadios)
        CheckDlgButton(nID, BST_UNCHECKED);
    // With no record to show, every box, combo, radio and tick is emptied, so nothing of the
    // previous subscription stays on the page.
    if (GetState() == StateEmpty || !pView || pView->RecNo() < 1)
    {
        for (int nID : {IDC_SUB_PERCODE, IDC_SUB_NUMBER, IDC_SUB_DESC, IDC_SUB_COPIES, IDC_SUB_UNITS,
                        IDC_SUB_RENEW_UNITS, IDC_SUB_GIFT})
            SetDlgItemText(nID, "");
        m_edStart.SetWindowText(CDate());
        m_edRenewal.SetWindowText(CDate());
        m_edBorrower.SetCode("");
        for (CLookUpCombo* pCombo : {static_cast<CLookUpCombo*>(&m_cbLength), static_cast<CLookUpCombo*>(&m_cbRenewLength),
                                     static_cast<CLookUpCombo*>(&m_cbRollClass), static_cast<CLookUpCombo*>(&m_cbDissection)})
            pCombo->ClearSelection();
        for (int nID : {IDC_SUB_GENFINE, IDC_SUB_AUTORENEW, IDC_SUB_TOBIND, IDC_SUB_GENISSUES})
            CheckDlgButton(nID, BST_UNCHECKED);
        m_edCost.SetAmount(0);
        m_bChoosing = false;
        return;
    }
    // Remembered so that PreAdd can go back to this record when an add fails.
    m_nCurrentSubscription = pView->RecNo();
    SetDlgItemText(IDC_SUB_PERCODE, pView->GetString("PERCODE").c_str());
    SetDlgItemText(IDC_SUB_NUMBER, TwoDigits(pView->GetLong("SUBNUMBER")).c_str());
    SetDlgItemText(IDC_SUB_DESC, pView->GetString("DESC").c_str());
    SetDlgItemText(IDC_SUB_COPIES, pView->GetString("COPIES").c_str());
    m_edCost.SetAmount(pView->GetDouble("COST"));
    m_edStart.SetWindowText(pView->GetDate("START"));
    SetDlgItemText(IDC_SUB_UNITS, pView->GetString("SUBUNIT").c_str());
    // A code that is not among the combo's rows clears the selection. Otherwise the choice of the
    // record shown before would stay and could be saved into this one.
    if (!m_cbLength.SelectCode(pView->GetString("SUBLNGTH").c_str()))
        m_cbLength.ClearSelection();
    m_edRenewal.SetWindowText(pView->GetDate("RENEWDATE"));
    SetDlgItemText(IDC_SUB_RENEW_UNITS, pView->GetString("RENEWUNIT").c_str());
    if (!m_cbRenewLength.SelectCode(pView->GetString("RENEWLNGTH").c_str()))
        m_cbRenewLength.ClearSelection();
    m_edBorrower.SetCode(pView->GetString("BORRCODE").c_str());
    if (!m_cbRollClass.SelectCode(pView->GetString("ROLLCLASS").c_str()))
        m_cbRollClass.ClearSelection();
    // The stored code carries a hyphen that the combo's codes do not have, so it is taken off
    // before the search; Save puts it back.
    if (!m_cbDissection.SelectCode(CSubdisCombo::WithoutHyphen(pView->GetString("DISSCODE", 0)).c_str()))
        m_cbDissection.ClearSelection();
    SetDlgItemText(IDC_SUB_GIFT, pView->GetString("GIFTCMT").c_str());
    CheckDlgButton(IDC_SUB_GENFINE, pView->GetBool("GENFINE") ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SUB_AUTORENEW, pView->GetBool("RENEWAUTO") ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SUB_TOBIND, pView->GetBool("TOBIND") ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SUB_GENISSUES, pView->GetBool("GENISSUES") ? BST_CHECKED : BST_UNCHECKED);
    // The letters are those Save writes: B borrower, D dissection, G gift, R department or roll
    // class. Any other value ticks no radio, and ValidRecord then refuses the record until one is
    // chosen.
    const CText strPayment = pView->GetString("PAYMENT");
    const int nRadio = strPayment == "B"   ? IDC_SUB_PAY_BORROWER
                       : strPayment == "D" ? IDC_SUB_PAY_DISSECTION
                       : strPayment == "G" ? IDC_SUB_PAY_GIFT
                       : strPayment == "R" ? IDC_SUB_PAY_DEPARTMENT
                                           : 0;
    if (nRadio)
        CheckDlgButton(nRadio, BST_CHECKED);
    CWnd* pFine = GetDlgItem(IDC_SUB_GENFINE);
    // The borrower radio is enabled by SetControls in the edit state, so its state tells here
    // whether the page is being edited. The fine box needs that and payment by the borrower.
    pFine->EnableWindow(strPayment == "B" && GetDlgItem(IDC_SUB_PAY_BORROWER)->IsWindowEnabled());
    if (!Alternative() && nRadio == IDC_SUB_PAY_BORROWER)
        pFine->ShowWindow(SW_SHOW);
    m_bChoosing = false;
}

void CPerSubSubcriptionDlg::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    // May be called while the dialogs are still being built, when the controls and buttons used
    // below may not be ready.
    if (!IsOpen() || !m_pDetails || m_pDetails->IsInitialising())
        return;
    // Only while the Subscriptions sub-page is the one shown are the
    // details dialog's buttons this page's.
    if (m_pDetails->GetCurrentTab() == IDC_TAB_ORDERING && IsWindowVisible())
    {
        const bool bEdit = nState == StateEdit;
        // Add stays possible with no subscription on show, so that a first one can be made. Delete
        // and Edit need a record, hence the browse state. The right passed along ties each button
        // to the operator's permission.
        m_pDetails->EnableButton(IDC_FM_ADD, !bEdit, CPermission::RightAdd);
        m_pDetails->EnableButton(IDC_FM_DELETE, nState == StateBrowse, CPermission::RightDelete);
        m_pDetails->EnableButton(IDC_FM_EDITSAVE, nState == StateBrowse || bEdit, CPermission::RightModify);
        // One button does both jobs: it reads Save during an edit and Edit otherwise, so its label
        // must change together with the state.
        if (auto* pEditSave = GetDlgItemAs<CQorButton>(m_pDetails, IDC_FM_EDITSAVE))
        {
            pEditSave->SetIconName(bEdit ? "IDI_BAR_SAVE" : "IDI_BAR_EDIT");
            pEditSave->SetWindowText(bEdit ? "&Save" : "&Edit");
        }
        // During an edit, browsing and the list are both blocked, so the record cannot change
        // underneath the typed values.
        m_pDetails->EnableBrowse(!bEdit);
        if (bEdit)
            LockFindDlg();
        else
            UnlockFindDlg();
    }
    const bool bEdit = nState == StateEdit;
    for (int nID : aEditable)
        if (auto* pEdit = GetDlgItemAs<CEdit>(this, nID))
            pEdit->SetReadOnly(!bEdit);
    for (int nID : aEnabled)
        GetDlgItem(nID)->EnableWindow(bEdit);
    if (!Alternative())
    {
        GetDlgItem(IDC_SUB_GENISSUES)->EnableWindow(bEdit);
        // A fine applies to payment by the borrower alone, so the box needs that radio ticked as
        // well as the edit state.
        GetDlgItem(IDC_SUB_GENFINE)->EnableWindow(bEdit && IsDlgButtonChecked(IDC_SUB_PAY_BORROWER) == BST_CHECKED);
    }
}

// Does nothing on this page: SetControls switches browsing through the details dialog's
// EnableBrowse instead.
void CPerSubSubcriptionDlg::EnableBrowse(bool) {}

// ---- the toolbar --------------------------------------------------------------------------

void CPerSubSubcriptionDlg::OnAddItem()
{
    OnAdd();
}

void CPerSubSubcriptionDlg::OnDeleteItem()
{
    OnDelete();
}

void CPerSubSubcriptionDlg::OnEditSaveItem()
{
    OnEditsave();
}

// Creates the new record with its defaults and leaves m_persub on it. Returns 1 if it was
// committed; on 0 the page goes on showing a record as before.
int CPerSubSubcriptionDlg::PreAdd()
{
    if (!m_pDetails || m_pDetails->GetState() == StateEmpty)
        return 0;
    // A second view reads the numbers and holds the logical lock, so m_persub is not moved by the
    // count. The lock is held from before the numbers are read until after the commit, so two
    // desks cannot choose the same number.
    CLPersub others;
    if (!others.Use(0, 1))
        return 0;
    others.SetKeyPrefix(0, m_strShown.c_str());
    BeginWaitCursor();
    // Another desk adding a subscription holds the lock for a moment only.
    const bool bLocked = PumpMessagesUntil([&] { return others.LogicalLock(1) != 0; }, kLockWaitMs);
    if (!bLocked)
    {
        EndWaitCursor();
        MessageBoxA(CText(IDS_201_SUBSCRIPTIONS_BUSY, true).c_str(), CText(IDS_201_ADD, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    std::set<long> used;
    for (int bOn = others.GoTop(); bOn; bOn = others.Skip(1))
        used.insert(others.GetLong("SUBNUMBER"));
    // Takes the lowest free number, so that of a deleted subscription is used again: with 0, 1 and
    // 3 in use the new one is 2. If 0 to 99 are all in use, the search ends at 100 and the add is
    // refused.
    long nNumber = 0;
    while (nNumber < kMaxSubscriptions && used.count(nNumber))
        ++nNumber;
    bool bAdded = false;
    if (nNumber >= kMaxSubscriptions)
    {
        EndWaitCursor();
        MessageBoxA(CText(IDS_201_MAX_SUBSCRIPTIONS, true).c_str(), CText(IDS_201_ADD, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
    }
    else
    {
        // Built from the new number and not by LogTitle, because the number box still shows the
        // previous subscription.
        const CText strTitle = m_strShown + "-" + TwoDigits(nNumber);
        CLogFileScope log(m_persub, strTitle.c_str());
        if (log.IsOpen())
        {
            try
            {
                // Commit is reached only after the whole record is written. If the append fails or
                // an exception is thrown, the transaction ends uncommitted and bAdded stays false.
                CDBTransaction transaction("add a subscription");
                if (m_persub.AppendBlank())
                {
                    (void)m_persub.Lock(0, -1);
                    // The defaults agree with what OnPayDissection sets: payment "D" with issues
                    // and binding both ticked. One copy and automatic renewal are added to that.
                    m_persub.Replace("PERCODE", m_strShown);
                    m_persub.Replace("SUBNUMBER", nNumber);
                    m_persub.Replace("OPERATOR", CQorControl::m_sOperator);
                    m_persub.Replace("RENEWAUTO", true);
                    m_persub.Replace("COPIES", 1L);
                    m_persub.Replace("PAYMENT", "D");
                    m_persub.Replace("GENISSUES", true);
                    m_persub.Replace("TOBIND", true);
                    m_persub.ReplaceRecord();
                    transaction.Commit();
                    bAdded = true;
                }
            }
            catch (const CQorException&)
            {
                bAdded = false;
            }
        }
        log.Close();
        EndWaitCursor();
    }
    // Released after the transaction has ended, so the next desk to get the lock finds this number
    // already in use.
    others.LogicalUnlock();
    // On success the new record becomes the remembered one. After a failure m_persub may be
    // standing elsewhere, so it is put back on the record shown before; Redraw then shows
    // whichever applies.
    if (bAdded)
    {
        GotoDlgCtrl(&m_edDesc);
        m_nCurrentSubscription = m_persub.RecNo();
    }
    else if (m_nCurrentSubscription > 0)
        (void)m_persub.GoTo(m_nCurrentSubscription);
    Redraw();
    return bAdded ? 1 : 0;
}

// Returns 1 if the record was deleted, and 0 if the operator says no, the record cannot be locked
// or the log cannot be opened.
int CPerSubSubcriptionDlg::PreDelete()
{
    if (MessageBoxA(CText(IDS_201_ARE_YOU_SURE, true).c_str(), CText(IDS_201_DELETE, true).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    BeginWaitCursor();
    int nDeleted = 0;
    if (m_persub.Lock(0, -1))
    {
        // Its expected issues keep their number: only the subscription goes.
        {
            // The title comes from the number box, which still shows the record being deleted. The
            // inner block ends the log's scope before the record's lock is given up.
            CLogFileScope log(m_persub, LogTitle().c_str());
            if (log.IsOpen())
            {
                m_persub.Delete();
                nDeleted = 1;
            }
        }
        m_persub.Unlock(-1);
    }
    EndWaitCursor();
    return nDeleted;
}

// ---- checks and save ------------------------------------------------------------------------

void CPerSubSubcriptionDlg::Refusal(UINT nTextID, int nFocusID)
{
    MessageBoxA(CText(nTextID, true).c_str(), CText(IDS_201_SAVE_FAILED, true).c_str(), MB_OK);
    // An ID of 0 leaves the focus where it is.
    if (nFocusID)
        GotoDlgCtrl(GetDlgItem(nFocusID));
}

// Stops at the first rule that fails, shows its message and returns 0, so the operator corrects
// one thing at a time. It can also act: see the step for generated issues below.
int CPerSubSubcriptionDlg::ValidRecord()
{
    bool bPayment = false;
    for (int nID : aRadios)
        bPayment = bPayment || IsDlgButtonChecked(nID) == BST_CHECKED;
    if (!bPayment)
    {
        Refusal(IDS_201_NO_PAYMENT, 0);
        return 0;
    }
    // The length needs both a unit and a number of at least 1; a blank number box counts as 0.
    const CText strLength = m_cbLength.GetCode().AllTrim();
    const int nUnits = BoxNumber(IDC_SUB_UNITS);
    if (strLength.IsEmpty() || nUnits < 1)
    {
        Refusal(IDS_201_NO_LENGTH, IDC_SUB_UNITS);
        return 0;
    }
    // 52 weeks or 12 months pass, while 53 weeks or 13 months are refused. A different unit code
    // is not limited here.
    if ((strLength == "W" && nUnits > kMaxWeeks) || (strLength == "M" && nUnits > kMaxMonths))
    {
        Refusal(IDS_201_SUB_LENGTH, IDC_SUB_UNITS);
        return 0;
    }
    const CText strRenewLength = m_cbRenewLength.GetCode().AllTrim();
    const int nRenewUnits = BoxNumber(IDC_SUB_RENEW_UNITS);
    // The renewal length is optional: its limits, the same as above, apply only when both a number
    // and a unit are given.
    if (!GetDlgItemText(IDC_SUB_RENEW_UNITS).AllTrim().IsEmpty() && !strRenewLength.IsEmpty()
        && ((strRenewLength == "W" && nRenewUnits > kMaxWeeks) || (strRenewLength == "M" && nRenewUnits > kMaxMonths)))
    {
        Refusal(IDS_201_RENEW_LENGTH, IDC_SUB_RENEW_UNITS);
        return 0;
    }
    if (BoxDate(IDC_SUB_START).IsEmpty())
    {
        Refusal(IDS_201_NO_START, IDC_SUB_START);
        return 0;
    }
    // Each ticked payer needs its own box filled: a borrower code, a department or roll class, or
    // a gift text. Payment by dissection is not tested here.
    const bool bNoBorrower = IsDlgButtonChecked(IDC_SUB_PAY_BORROWER) == BST_CHECKED && m_edBorrower.GetCode().IsEmpty();
    const bool bNoDepartment = IsDlgButtonChecked(IDC_SUB_PAY_DEPARTMENT) == BST_CHECKED
                               && m_cbRollClass.GetCode().AllTrim().IsEmpty();
    const bool bNoGift = IsDlgButtonChecked(IDC_SUB_PAY_GIFT) == BST_CHECKED && GetDlgItemText(IDC_SUB_GIFT).AllTrim().IsEmpty();
    if (bNoBorrower || bNoDepartment || bNoGift)
    {
        Refusal(IDS_201_NO_PAYER, 0);
        return 0;
    }
    // Generated issues need a catalogue resource. If the periodical has none, its page is told to
    // act as if New Resource had been pressed. SendMessage returns after the handler has finished,
    // so this comes before the message and before the save.
    if (IsDlgButtonChecked(IDC_SUB_GENISSUES) == BST_CHECKED && PeriodicalField("BRLK").IsEmpty())
    {
        if (CPeriodicalPage* pPage = m_pDetails ? m_pDetails->GetPeriodicalPage() : nullptr)
            pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PER_NEW_RESOURCE, BN_CLICKED), 0);
        MessageBoxA(CText(IDS_201_RESOURCE_MADE, true).c_str(), CText(IDS_201_SAVE, true).c_str(),
                    MB_OK | MB_ICONINFORMATION);
    }
    // Automatic renewal has to know its date; OnRenewalDateLeft keeps the tick and the date
    // together in the same way.
    if (IsDlgButtonChecked(IDC_SUB_AUTORENEW) == BST_CHECKED && BoxDate(IDC_SUB_RENEWAL).IsEmpty())
    {
        Refusal(IDS_201_NO_RENEWAL, 0);
        return 0;
    }
    return 1;
}

void CPerSubSubcriptionDlg::Save()
{
    // Writes the controls into the view's current record, which must still be the one Redraw
    // showed.
    CDBViewOuter* pView = GetView();
    if (!pView)
        return;
    BeginWaitCursor();
    CLogFileScope log(*pView, LogTitle().c_str());
    // As with an add or a delete, the record is changed only while its log is open.
    if (log.IsOpen())
    {
        const CText strDissection = m_cbDissection.GetCode().AllTrim();
        bool bIssues = IsDlgButtonChecked(IDC_SUB_GENISSUES) == BST_CHECKED;
        // In this build a subscription with a dissection never generates issues, whatever tick the
        // hidden box holds.
        if (Alternative() && !strDissection.IsEmpty())
            bIssues = false;
        pView->Replace("GENISSUES", bIssues);
        pView->Replace("BORRCODE", m_edBorrower.GetCode());
        // The combo gives the code without its hyphen, but the table keeps it with one.
        pView->Replace("DISSCODE", CSubdisCombo::WithHyphen(strDissection));
        pView->Replace("PERCODE", GetDlgItemText(IDC_SUB_PERCODE));
        // The box shows the number padded, so "07" goes back into the table as 7.
        pView->Replace("SUBNUMBER", GetDlgItemText(IDC_SUB_NUMBER).AllTrim().AsLong());
        pView->Replace("DESC", GetDlgItemText(IDC_SUB_DESC));
        pView->Replace("COPIES", static_cast<long>(BoxNumber(IDC_SUB_COPIES)));
        pView->Replace("RENEWDATE", BoxDate(IDC_SUB_RENEWAL));
        pView->Replace("START", BoxDate(IDC_SUB_START));
        pView->Replace("RENEWAUTO", IsDlgButtonChecked(IDC_SUB_AUTORENEW) == BST_CHECKED);
        pView->Replace("TOBIND", IsDlgButtonChecked(IDC_SUB_TOBIND) == BST_CHECKED);
        pView->Replace("COST", m_edCost.GetAmount());
        pView->Replace("GIFTCMT", GetDlgItemText(IDC_SUB_GIFT));
        pView->Replace("GENFINE", IsDlgButtonChecked(IDC_SUB_GENFINE) == BST_CHECKED);
        pView->Replace("SUBUNIT", static_cast<long>(BoxNumber(IDC_SUB_UNITS)));
        pView->Replace("RENEWUNIT", static_cast<long>(BoxNumber(IDC_SUB_RENEW_UNITS)));
        pView->Replace("SUBLNGTH", m_cbLength.GetCode());
        pView->Replace("RENEWLNGTH", m_cbRenewLength.GetCode());
        // The reverse of the choice made in Redraw; the two must use the same letters. An empty
        // value means no radio was ticked, which ValidRecord refuses.
        const char* pszPayment = IsDlgButtonChecked(IDC_SUB_PAY_BORROWER) == BST_CHECKED      ? "B"
                                 : IsDlgButtonChecked(IDC_SUB_PAY_DISSECTION) == BST_CHECKED ? "D"
                                 : IsDlgButtonChecked(IDC_SUB_PAY_GIFT) == BST_CHECKED       ? "G"
                                 : IsDlgButtonChecked(IDC_SUB_PAY_DEPARTMENT) == BST_CHECKED ? "R"
                                                                                             : "";
        pView->Replace("PAYMENT", pszPayment);
        pView->Replace("ROLLCLASS", m_cbRollClass.GetCode());
        pView->ReplaceRecord();
    }
    log.Close();
    EndWaitCursor();
}

// ---- payment ----------------------------------------------------------------------------------

void CPerSubSubcriptionDlg::SetCheck(int nID, bool bChecked, bool bEnabled)
{
    CheckDlgButton(nID, bChecked ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(nID)->EnableWindow(bEnabled);
}

// Runs when the operator clicks the radio. ChoosePaymentOption ticks it through CheckDlgButton,
// which sends no BN_CLICKED, so the fine, issue and binding boxes then stay as they are.
void CPerSubSubcriptionDlg::OnPayBorrower()
{
    if (Alternative())
        SetCheck(IDC_SUB_GENFINE, false, false);
    else
    {
        // Payment by the borrower ticks the fine at first but leaves it open to change; the other
        // ways to pay clear the box and disable it.
        SetCheck(IDC_SUB_GENFINE, true, true);
        GetDlgItem(IDC_SUB_GENFINE)->ShowWindow(SW_SHOW);
    }
    CheckDlgButton(IDC_SUB_GENISSUES, BST_UNCHECKED);
    CheckDlgButton(IDC_SUB_TOBIND, BST_UNCHECKED);
}

// OnPayGift calls this as well, so a change here applies to both ways to pay.
void CPerSubSubcriptionDlg::OnPayDepartment()
{
    SetCheck(IDC_SUB_GENFINE, false, false);
    CheckDlgButton(IDC_SUB_GENISSUES, BST_UNCHECKED);
    CheckDlgButton(IDC_SUB_TOBIND, BST_UNCHECKED);
}

void CPerSubSubcriptionDlg::OnPayGift()
{
    OnPayDepartment();
}

// The one way to pay that ticks issues and binding, as PreAdd does for a new subscription.
void CPerSubSubcriptionDlg::OnPayDissection()
{
    SetCheck(IDC_SUB_GENFINE, false, false);
    CheckDlgButton(IDC_SUB_GENISSUES, BST_CHECKED);
    CheckDlgButton(IDC_SUB_TOBIND, BST_CHECKED);
}

// Ticks the radio that fits what has been filled in. Gift comes first, then department or roll
// class, then borrower; with all three blank it is dissection. A gift text together with a
// borrower code therefore gives Gift.
void CPerSubSubcriptionDlg::ChoosePaymentOption()
{
    // Redraw sets m_bChoosing while it fills the boxes, so the stored payment is not replaced by a
    // derived one.
    if (m_bChoosing || !IsOpen())
        return;
    for (int nID : aRadios)
        CheckDlgButton(nID, BST_UNCHECKED);
    int nRadio = IDC_SUB_PAY_DISSECTION;
    if (!GetDlgItemText(IDC_SUB_GIFT).AllTrim().IsEmpty())
        nRadio = IDC_SUB_PAY_GIFT;
    else if (!CText(m_cbRollClass.GetWindowTextString()).AllTrim().IsEmpty())
        nRadio = IDC_SUB_PAY_DEPARTMENT;
    else if (!CText(m_edBorrower.GetWindowTextString()).AllTrim().IsEmpty())
        nRadio = IDC_SUB_PAY_BORROWER;
    CheckDlgButton(nRadio, BST_CHECKED);
}

// ---- dates and cost -------------------------------------------------------------------------

void CPerSubSubcriptionDlg::ProRateCost()
{
    const CText strLength = m_cbLength.GetCode().AllTrim();
    const int nUnits = BoxNumber(IDC_SUB_UNITS);
    // Works for months and weeks alone, and just while the cost is zero: an amount already there,
    // typed or worked out earlier, is kept.
    if ((strLength != "M" && strLength != "W") || nUnits <= 0 || m_edCost.GetAmount() != 0.0)
        return;
    const double fYear = PeriodicalField("SUBSCOST").AsDouble();
    // A month counts as one twelfth of a year and a week as one fifty-second.
    const double fPart = strLength == "M" ? 0.08333333333333333 : 0.019230769230769232;
    // SUBSCOST is treated as the price of one copy for a year. At 120 a year, 3 months of 2 copies
    // cost 120 / 12 * 3 * 2 = 60.
    const double fCost = fYear * fPart * static_cast<double>(nUnits) * static_cast<double>(BoxNumber(IDC_SUB_COPIES));
    m_edCost.SetAmount(fCost);
}

void CPerSubSubcriptionDlg::OnStartDateLeft()
{
    // Leaving the box while browsing must not change anything, so the boxes are filled in only
    // during an edit.
    if (GetState() != StateEdit)
        return;
    const CDate start = BoxDate(IDC_SUB_START);
    if (Alternative())
    {
        if (!start.IsEmpty())
            StartDateAlternative(start);
        return;
    }
    // A start date without a length gets 12 months; a length already entered is kept.
    if (!start.IsEmpty() && BoxNumber(IDC_SUB_UNITS) < 1)
    {
        SetDlgItemText(IDC_SUB_UNITS, "12");
        (void)m_cbLength.SelectCode("M");
    }
    ProRateCost();
}

// Fits the subscription to the calendar year: it runs from the start date to the end of that year
// and renews on 1 January. A start with no full month or week left moves to the next year. Values
// the operator has already entered for length and renewal are kept.
void CPerSubSubcriptionDlg::StartDateAlternative(const CDate& startIn)
{
    CDate start = startIn;
    CDate yearEnd(31, 12, start.GetYear());
    bool bTooLate = false;
    const long nPerYear = PeriodicalField("SUBNO").AsLong();
    const bool bNoUnits = BoxNumber(IDC_SUB_UNITS) < 1;
    // SUBNO decides the unit: up to 12 the rest of the year is counted in months, above that in
    // weeks.
    if (nPerYear <= 12)
    {
        const CDate nextYear(1, 1, start.GetYear() + 1);
        int nSteps = 0;
        CDate step = start;
        // Steps month by month until the date is past 1 January, which is always one step too
        // many. From 15 October the steps reach 15 November, 15 December and 15 January, so nSteps
        // is 3 and the length 2 months. From 1 October it is 4 steps and 3 months.
        do
        {
            step.AddMonth(1);
            ++nSteps;
        } while (!(step > nextYear));
        if (bNoUnits)
        {
            // One step means that less than a whole month is left: 10 December goes straight to 10
            // January. 1 December takes two steps and still gets 1 month.
            if (nSteps < 2)
                bTooLate = true;
            else
            {
                SetDlgItemText(IDC_SUB_UNITS, CText(std::to_string(nSteps - 1)).c_str());
                (void)m_cbLength.SelectCode("M");
            }
        }
    }
    else
    {
        // Whole weeks up to 31 December, the rest dropped: 10 December leaves 21 days and so 3
        // weeks, while 25 December leaves 6 days and so none.
        const long nWeeks = (yearEnd - start) / 7;
        if (bNoUnits)
        {
            if (nWeeks < 1)
                bTooLate = true;
            else
            {
                SetDlgItemText(IDC_SUB_UNITS, CText(std::to_string(nWeeks)).c_str());
                (void)m_cbLength.SelectCode("W");
            }
        }
    }
    // Starts on 1 January of the next year for 12 months instead, also where weeks were counted.
    // yearEnd moves along, so a start of 10 December 2024 becomes 1 January 2025 and renews on 1
    // January 2026.
    if (bTooLate)
    {
        start = CDate(1, 1, start.GetYear() + 1);
        m_edStart.SetWindowText(start);
        SetDlgItemText(IDC_SUB_UNITS, "12");
        (void)m_cbLength.SelectCode("M");
        yearEnd = CDate(31, 12, yearEnd.GetYear() + 1);
    }
    // The renewal is the day after yearEnd, and a date already in the box is left alone.
    if (BoxDate(IDC_SUB_RENEWAL).IsEmpty())
        m_edRenewal.SetWindowText(CDate(1, 1, yearEnd.GetYear() + 1));
    ProRateCost();
}

void CPerSubSubcriptionDlg::OnStartLengthLeft()
{
    if (GetState() != StateEdit)
        return;
    const CDate start = BoxDate(IDC_SUB_START);
    const CText strLength = m_cbLength.GetCode().AllTrim();
    const bool bUnits = !GetDlgItemText(IDC_SUB_UNITS).AllTrim().IsEmpty();
    // The renewal date is worked out only when start, number and unit are all there and the
    // renewal box is blank, so a date entered by hand is not overwritten.
    if (!start.IsEmpty() && bUnits && !strLength.IsEmpty() && BoxDate(IDC_SUB_RENEWAL).IsEmpty())
    {
        CDate renewal = start;
        const int nUnits = BoxNumber(IDC_SUB_UNITS);
        // Weeks are added as days and months by the calendar: from 1 March, 4 weeks give 29 March
        // and 6 months give 1 September.
        if (strLength == "W")
            renewal += 7L * nUnits;
        else if (strLength == "M")
            renewal.AddMonth(nUnits);
        m_edRenewal.SetWindowText(renewal);
        // With a renewal date set, the renewal length needs a value as well. It becomes 12 months
        // where the number is missing or the unit is neither months nor weeks; each is filled in
        // on its own, so "26" with no unit becomes 26 months.
        if (!renewal.IsEmpty())
        {
            if (BoxNumber(IDC_SUB_RENEW_UNITS) < 1)
                SetDlgItemText(IDC_SUB_RENEW_UNITS, "12");
            const CText strRenew = m_cbRenewLength.GetCode().AllTrim();
            if (strRenew != "M" && strRenew != "W")
                (void)m_cbRenewLength.SelectCode("M");
        }
    }
    ProRateCost();
}

void CPerSubSubcriptionDlg::OnRenewalDateLeft()
{
    if (GetState() != StateEdit)
        return;
    // Keeps Auto renew in step with the date: no date clears the tick, which ValidRecord would
    // otherwise refuse, and a date sets it.
    if (BoxDate(IDC_SUB_RENEWAL).IsEmpty())
        CheckDlgButton(IDC_SUB_AUTORENEW, BST_UNCHECKED);
    else
    {
        // The same defaults as in OnStartLengthLeft, for a renewal date entered by hand.
        if (BoxNumber(IDC_SUB_RENEW_UNITS) < 1)
            SetDlgItemText(IDC_SUB_RENEW_UNITS, "12");
        const CText strRenew = m_cbRenewLength.GetCode().AllTrim();
        if (strRenew != "M" && strRenew != "W")
            (void)m_cbRenewLength.SelectCode("M");
        CheckDlgButton(IDC_SUB_AUTORENEW, BST_CHECKED);
    }
    ProRateCost();
}
