// The scholastic-year rollover; see SchYrChangeDlg.h.
#include "circfiles/SchYrChangeDlg.h"

#include "circfiles/GlobalChangeProgressDlg.h"
#include "circfiles/GlobalChangeTexts.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorException.h"

#include <memory>
#include <optional>

namespace
{

// Turns the user's choice of mode into code maps and hands them to a CScholasticRollover, whose
// change RunGlobalChange applies to the borrower view. The click handlers only keep the controls
// in step with the mode; the work starts in OnOK, which finishes an unfinished run before it will
// start a new one. For a new run CompleteMap has a map built by BuildCodeMap and, while the map is
// empty, sends the user to the component that edits the file. The controls stay disabled while
// borrowers are being changed.
const DLGITEM s_aItems16401[] = {
    {.nID = CSchYrChangeDlg::IDC_ALL_YEARS, .nKind = DLG_RADIO, .pszText = "Increment all student scholastic years",
     .dwStyle = WS_GROUP},
    {.nID = CSchYrChangeDlg::IDC_DECREMENT, .nKind = DLG_CHECK, .pszText = "Decrement rather than increment"},
    {.nID = CSchYrChangeDlg::IDC_ONE_YEAR, .nKind = DLG_RADIO, .pszText = "Change one student scholastic year"},
    {.nID = CSchYrChangeDlg::IDC_CURRENT_YEAR, .nKind = DLG_COMBO, .pszText = "Current scholastic year",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = CSchYrChangeDlg::IDC_NEW_YEAR, .nKind = DLG_COMBO, .pszText = "New scholastic year",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = CSchYrChangeDlg::IDC_ROLL_CLASS, .nKind = DLG_CHECK, .pszText = "Also change roll class"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&Increment", .pszTip = "Change the students' scholastic years",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},
};
const CDlgTemplateReg s_reg16401(CSchYrChangeDlg::IDD, "Scholastic Year: Global Change: Circulation: Kel",
                                 s_aItems16401);

CText SchYrChangeText(unsigned nID)
{
    return CText(nID, true);
}

std::string Trimmed(const CText& str)
{
    return str.AllTrim().str();
}

// The caption without its accelerator marks.
CText WithoutAccelerator(const CText& str)
{
    std::string s;
    for (char c : str.str())
        if (c != '&')
            s += c;
    return CText(s.c_str());
}

} // namespace

void BuildCodeMap(CDBViewOuter& file, bool bDecrement, CCodeMap& map)
{
    map.clear();
    for (int bOn = file.GoTop(); bOn; bOn = file.Skip(1))
    {
        const std::string strCode = Trimmed(file.GetString("CODE"));
        const std::string strNext = Trimmed(file.GetString("NEXT"));
        // A record with CODE 7 and NEXT 8 gives 7 to 8 when incrementing and 8 to 7 when
        // decrementing.
        const std::string& strKey = bDecrement ? strNext : strCode;
        const std::string& strValue = bDecrement ? strCode : strNext;
        if (strValue.empty())
        {
            // An empty map is the sign CompleteMap tests for, so entries gathered before the
            // incomplete record must go too. A file without records ends the same way.
            map.clear();
            return;
        }
        // emplace keeps an entry that is already there. When decrementing with 7 and 8 both
        // leading to 9, students of 9 go back to 7 if record 7 comes first.
        map.emplace(strKey, strValue);
    }
}

CSchYrChangeDlg::CSchYrChangeDlg(CWnd* pParent, CPermission* pPermission) : CQorDlg(IDD, pParent, 1, pPermission)
{
    MapCommand(IDC_ALL_YEARS, BN_CLICKED, &CSchYrChangeDlg::OnAllYears);
    MapCommand(IDC_ONE_YEAR, BN_CLICKED, &CSchYrChangeDlg::OnOneYear);
    MapCommand(IDC_DECREMENT, BN_CLICKED, &CSchYrChangeDlg::OnDecrement);
    MapCommand(IDC_CURRENT_YEAR, CBN_SELCHANGE, &CSchYrChangeDlg::UpdateOK);
    MapCommand(IDC_NEW_YEAR, CBN_SELCHANGE, &CSchYrChangeDlg::UpdateOK);
}

CSchYrChangeDlg::~CSchYrChangeDlg() = default;

void CSchYrChangeDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CURRENT_YEAR, m_cCurrent);
    DDX_Control(pDX, IDC_NEW_YEAR, m_cNew);
    DDX_Control(pDX, IDOK, m_cChange);
}

int CSchYrChangeDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    if (!Guarded([this] {
            m_borrowers.MustUse(1, 1);
            m_rolls.MustUse(1, 1);
            m_years.MustUse(1, 1);
        }))
        return 0;
    CheckDlgButton(IDC_ROLL_CLASS, BST_UNCHECKED);
    CheckDlgButton(IDC_DECREMENT, BST_UNCHECKED);
    return 1;
}

void CSchYrChangeDlg::PostInitDialog()
{
    m_cCurrent.Fill();
    m_cNew.Fill();
    CheckRadioButton(IDC_ALL_YEARS, IDC_ONE_YEAR, IDC_ALL_YEARS);
    // Called directly because CheckRadioButton sets the marks without sending BN_CLICKED, so the
    // handler would not run by itself.
    OnAllYears();
    // OnAllYears has just moved the focus to the decrement box; this brings it back to the first
    // choice.
    GotoDlgCtrl(GetDlgItem(IDC_ALL_YEARS));
    CQorDlg::PostInitDialog();
}

void CSchYrChangeDlg::OnAllYears()
{
    GetDlgItem(IDC_DECREMENT)->EnableWindow(TRUE);
    m_cCurrent.EnableWindow(FALSE);
    m_cNew.EnableWindow(FALSE);
    GotoDlgCtrl(GetDlgItem(IDC_DECREMENT));
    UpdateOK();
}

void CSchYrChangeDlg::OnOneYear()
{
    GetDlgItem(IDC_DECREMENT)->EnableWindow(FALSE);
    m_cCurrent.EnableWindow(TRUE);
    m_cNew.EnableWindow(TRUE);
    GotoDlgCtrl(&m_cCurrent);
    UpdateOK();
}

void CSchYrChangeDlg::UpdateOK()
{
    if (!IsDlgButtonChecked(IDC_ONE_YEAR))
        m_cChange.EnableWindow(TRUE);
    else
        m_cChange.EnableWindow(m_cCurrent.GetSelectedRecNo() > 0 && m_cNew.GetSelectedRecNo() > 0);
}

// Toggles by the caption on the button, not by the state of the check box. The two agree because
// the template starts with "&Increment", InitDialog clears the box, and each click changes both.
void CSchYrChangeDlg::OnDecrement()
{
    // The first caption carries its accelerator mark ("&Increment").
    const bool bIncrement = WithoutAccelerator(GetDlgItemText(IDOK)) == SchYrChangeText(IDS_ROLL_INCREMENT);
    SetDlgItemText(IDOK, SchYrChangeText(bIncrement ? IDS_ROLL_DECREMENT : IDS_ROLL_INCREMENT).c_str());
}

void CSchYrChangeDlg::BuildYearMap()
{
    BuildCodeMap(m_years, IsDlgButtonChecked(IDC_DECREMENT) != 0, m_mapYears);
}

void CSchYrChangeDlg::BuildRollMap()
{
    m_mapRolls.clear();
    if (IsDlgButtonChecked(IDC_ROLL_CLASS))
        BuildCodeMap(m_rolls, IsDlgButtonChecked(IDC_DECREMENT) != 0, m_mapRolls);
}

void CSchYrChangeDlg::EnableControls(bool bEnable)
{
    GetDlgItem(IDC_ALL_YEARS)->EnableWindow(bEnable);
    GetDlgItem(IDC_ONE_YEAR)->EnableWindow(bEnable);
    GetDlgItem(IDC_ROLL_CLASS)->EnableWindow(bEnable);
    GetDlgItem(IDC_DECREMENT)->EnableWindow(bEnable);
    m_cChange.EnableWindow(bEnable);
    // When disabling, this is false in either mode; when enabling, the combos come back only in
    // the one-year mode, the only one that reads them.
    const bool bCombos = bEnable && IsDlgButtonChecked(IDC_ONE_YEAR);
    m_cCurrent.EnableWindow(bCombos);
    m_cNew.EnableWindow(bCombos);
}

// The map argument must be the very member that pfnBuild fills, such as m_mapYears with
// BuildYearMap: the loop sees the rebuilt map only through this reference. It ends when the map
// has entries or the user declines, so a file left incomplete brings the question up again.
bool CSchYrChangeDlg::CompleteMap(void (CSchYrChangeDlg::*pfnBuild)(), const CCodeMap& map, unsigned nQuestion,
                                  unsigned nCaption, const char* pszComponent, unsigned nMissing)
{
    (this->*pfnBuild)();
    while (map.empty())
    {
        if (MessageBoxA(SchYrChangeText(nQuestion), SchYrChangeText(nCaption), MB_YESNO) != IDYES)
            return false;
        std::unique_ptr<CQorComponent> pFile(CMenuComponents().GetComponent(pszComponent));
        if (!pFile)
            throw CQorException(4, SchYrChangeText(nMissing).c_str(), "");
        pFile->UpdateState(nullptr);
        pFile->Do(true);
        // The component is destroyed before the file is read again for the next attempt.
        pFile.reset();
        (this->*pfnBuild)();
    }
    return true;
}

void CSchYrChangeDlg::OnOK()
{
    // The button's state carries the rule set by UpdateOK, so a call that arrives while it is
    // disabled, as in the one-year mode with a year not chosen, starts nothing.
    if (!m_cChange.IsWindowEnabled())
        return;
    CWaitScope wait(*this);
    // A rollover stopped before its end is completed first, with the
    // choices and maps it began with.
    if (const std::optional<CText> strChoices = CGlobalChangeRun::Unfinished(CScholasticRollover::kKind))
    {
        EnableControls(false);
        // The destructor enables the controls again on every way out of this block, an exception
        // included.
        struct CEnableAgain
        {
            CSchYrChangeDlg& dlg;
            ~CEnableAgain() { dlg.EnableControls(true); }
        } enableAgain{*this};
        // Built from the saved choices alone, so what the dialog shows now has no influence. A new
        // rollover needs another press of the button.
        if (ChangeBorrowers(CScholasticRollover(CChoices(*strChoices))))
            MessageBoxA(SchYrChangeText(IDS_ROLL_DONE), SchYrChangeText(IDS_ROLL_CAPTION), MB_OK);
        return;
    }
    const bool bOneYear = IsDlgButtonChecked(IDC_ONE_YEAR) != 0;
    CText strOld;
    CText strNew;
    if (bOneYear)
    {
        strOld = m_cCurrent.GetCode();
        strNew = m_cNew.GetCode();
    }
    else if (!CompleteMap(&CSchYrChangeDlg::BuildYearMap, m_mapYears, IDS_ROLL_YEAR_INCOMPLETE, IDS_ROLL_YEAR_ERROR,
                          "914", IDS_ROLL_NO_914))
        return;
    if (IsDlgButtonChecked(IDC_ROLL_CLASS) &&
        !CompleteMap(&CSchYrChangeDlg::BuildRollMap, m_mapRolls, IDS_ROLL_CLASS_INCOMPLETE, IDS_ROLL_CLASS_ERROR,
                     "915", IDS_ROLL_NO_915))
        return;
    // BuildRollMap has not run in this case, so a map left from an earlier press would otherwise
    // still move the roll classes.
    if (!IsDlgButtonChecked(IDC_ROLL_CLASS))
        m_mapRolls.clear();

    // Disabled only now, so the returns above, where the user declined to complete a file, have
    // nothing to restore.
    EnableControls(false);
    struct CEnableAgain
    {
        CSchYrChangeDlg& dlg;
        ~CEnableAgain() { dlg.EnableControls(true); }
    } enableAgain{*this};
    // m_mapYears may still hold a map from an earlier press, so the one-year mode passes an empty
    // one. The codes are trimmed because NewYear compares them with a trimmed field.
    if (ChangeBorrowers(CScholasticRollover(bOneYear, Trimmed(strOld), Trimmed(strNew),
                                            bOneYear ? CCodeMap() : m_mapYears, m_mapRolls)))
        MessageBoxA(SchYrChangeText(IDS_ROLL_DONE), SchYrChangeText(IDS_ROLL_CAPTION), MB_OK);
}

// The change built here points back to rollover and m_borrowers, so it must not be used after this
// call. Without a first borrower, or with any end other than Completed, the result is false and
// OnOK shows no completion message.
bool CSchYrChangeDlg::ChangeBorrowers(const CScholasticRollover& rollover)
{
    if (!m_borrowers.GoTop())
        return false;
    // The change log of every batch carries the first borrower's barcode.
    const CGlobalChangeRun::SChange change = rollover.Change(m_borrowers, m_borrowers.GetString("BARCODE"));
    return RunGlobalChange(this, m_borrowers, change, SchYrChangeText(IDS_ROLL_CAPTION)).eEnd ==
           CGlobalChangeRun::EEnd::Completed;
}
