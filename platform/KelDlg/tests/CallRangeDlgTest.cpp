// The call-number range group of the report dialogs, with and without the
// All and Range radios: which controls are enabled, what the edits hold
// after typing, and the form PreReportCallNumber leaves for the modules.
#include "KelDlg/CallRangeDlg.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr UINT IDD_CALL_RADIOS = 59331;  // apart from the other test templates of this binary
constexpr UINT IDD_CALL_PLAIN = 59332;
constexpr UINT IDD_CALL_PART = 59333;
constexpr int IDC_FORMAT = 1022;
constexpr int IDC_LABEL_FROM = 1098;
constexpr int IDC_LABEL_TO = 1099;

const int s_aEdits[] = {IDC_CALL_LOC_FROM, IDC_CALL_CLAS_FROM, IDC_CALL_SUFFIX_FROM,
                        IDC_CALL_LOC_TO,   IDC_CALL_CLAS_TO,   IDC_CALL_SUFFIX_TO};

#define KEL_CALL_EDITS                                                                                        \
    {.nID = IDC_LABEL_FROM, .nKind = DLG_STATIC, .pszText = "From"},                                         \
        {.nID = IDC_CALL_LOC_FROM, .nKind = DLG_EDIT, .pszText = "Location"},                                \
        {.nID = IDC_CALL_CLAS_FROM, .nKind = DLG_EDIT, .pszText = "Class"},                                  \
        {.nID = IDC_CALL_SUFFIX_FROM, .nKind = DLG_EDIT, .pszText = "Suffix"},                               \
        {.nID = IDC_LABEL_TO, .nKind = DLG_STATIC, .pszText = "To"},                                         \
        {.nID = IDC_CALL_LOC_TO, .nKind = DLG_EDIT, .pszText = "Location"},                                  \
        {.nID = IDC_CALL_CLAS_TO, .nKind = DLG_EDIT, .pszText = "Class"},                                    \
        {.nID = IDC_CALL_SUFFIX_TO, .nKind = DLG_EDIT, .pszText = "Suffix"}

const DLGITEM s_aRadios[] = {
    {.nID = IDC_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_CALL_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP},
    {.nID = IDC_CALL_RANGE, .nKind = DLG_RADIO, .pszText = "Range"},
    KEL_CALL_EDITS,
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_regRadios(IDD_CALL_RADIOS, "Call range test", s_aRadios);

const DLGITEM s_aPlain[] = {
    {.nID = IDC_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .dwStyle = CBS_DROPDOWNLIST},
    KEL_CALL_EDITS,
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_regPlain(IDD_CALL_PLAIN, "Call range test", s_aPlain);

// A template with the location and class edits only, and one radio: the
// group takes what is there and counts as having no radios.
const DLGITEM s_aPart[] = {
    {.nID = IDC_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_CALL_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP},
    {.nID = IDC_CALL_LOC_FROM, .nKind = DLG_EDIT, .pszText = "Location"},
    {.nID = IDC_CALL_CLAS_FROM, .nKind = DLG_EDIT, .pszText = "Class"},
    {.nID = IDC_CALL_LOC_TO, .nKind = DLG_EDIT, .pszText = "Location"},
    {.nID = IDC_CALL_CLAS_TO, .nKind = DLG_EDIT, .pszText = "Class"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_regPart(IDD_CALL_PART, "Call range test", s_aPart);

// A report dialog wired as the header asks of derived dialogs.
class CTestCallRangeDlg : public CCallRangeDlg
{
public:
    CTestCallRangeDlg(UINT nTemplate, CPermission* pPermission)
        : CCallRangeDlg(static_cast<int>(nTemplate), nullptr, "CALLR", "", 1, pPermission)
    {
        MapCommand(IDC_CALL_ALL, BN_CLICKED, &CCallRangeDlg::OnAllCallRadio);
        MapCommand(IDC_CALL_RANGE, BN_CLICKED, &CCallRangeDlg::OnRangeCallRadio);
        MapCommand(IDC_CALL_LOC_FROM, EN_UPDATE, &CCallRangeDlg::OnUpdateLocFrom);
        MapCommand(IDC_CALL_LOC_TO, EN_UPDATE, &CCallRangeDlg::OnUpdateLocTo);
        MapCommand(IDC_CALL_CLAS_FROM, EN_UPDATE, &CCallRangeDlg::OnUpdateClasFrom);
        MapCommand(IDC_CALL_CLAS_TO, EN_UPDATE, &CCallRangeDlg::OnUpdateClasTo);
        m_pReportCombo = &m_cFormats;
    }

    void EnableWindow(int bEnable) override
    {
        CCallRangeDlg::EnableWindow(bEnable);
        EnableCallNumber(bEnable);
    }
    bool PreReport() override
    {
        PreReportCallNumber();
        return false;
    }

    // The six edits' texts; "-" for an edit the template lacks.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> vec;
        for (int nID : s_aEdits)
            vec.push_back(GetDlgItem(nID) ? GetDlgItemText(nID).str() : "-");
        return vec;
    }
    // Which of the six edits are enabled: "1" or "0" each, "-" when absent.
    std::string Enabled()
    {
        std::string str;
        for (int nID : s_aEdits)
            str += GetDlgItem(nID) ? (GetDlgItem(nID)->IsWindowEnabled() ? '1' : '0') : '-';
        return str;
    }
    void Click(int nID) { GetDlgItemAs<CButton>(this, nID)->Click(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CCallRangeDlg::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_FORMAT, m_cFormats);
    }

private:
    CReportCombo m_cFormats;
};

class CCallRangeDlgTest : public ::testing::Test
{
protected:
    CCallRangeDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(CCallRangeDlgTest, TheRadiosSwitchTheRangeOnAndOff)
{
    CTestCallRangeDlg dlg(IDD_CALL_RADIOS, &m_permission);
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(dlg.HasCallRadios());

    dlg.Click(IDC_CALL_RANGE);
    EXPECT_TRUE(dlg.IsCallRangeOn());
    EXPECT_EQ(dlg.Enabled(), "111111");
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDC_CALL_LOC_FROM)) << "Range puts the user in the first edit";

    // Typing keeps the location and class edits in upper case.
    dlg.SetDlgItemText(IDC_CALL_LOC_FROM, "ref");
    dlg.SetDlgItemText(IDC_CALL_CLAS_FROM, " 59x.2");
    dlg.SetDlgItemText(IDC_CALL_LOC_TO, "Ref");
    dlg.SetDlgItemText(IDC_CALL_CLAS_TO, "599z");
    dlg.SetDlgItemText(IDC_CALL_SUFFIX_FROM, " ab ");
    EXPECT_EQ(dlg.Texts(), (Texts{"REF", " 59X.2", " ab ", "REF", "599Z", ""}));

    // All empties and disables the range; the modules then read no bounds.
    dlg.Click(IDC_CALL_ALL);
    EXPECT_FALSE(dlg.IsCallRangeOn());
    EXPECT_EQ(dlg.Enabled(), "000000");
    EXPECT_EQ(dlg.Texts(), (Texts{"", "", "", "", "", ""}));
    EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, IDC_CALL_ALL)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, IDC_CALL_RANGE)->GetCheck(), BST_UNCHECKED);

    // Range again: the edits come back, empty.
    dlg.Click(IDC_CALL_RANGE);
    EXPECT_EQ(dlg.Enabled(), "111111");
    EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, IDC_CALL_ALL)->GetCheck(), BST_UNCHECKED);
    dlg.DestroyWindow();
}

TEST_F(CCallRangeDlgTest, TheGroupFollowsTheDialogsEnablingAndKeepsTheRadiosChoice)
{
    CTestCallRangeDlg dlg(IDD_CALL_RADIOS, &m_permission);
    ASSERT_TRUE(dlg.Create());
    dlg.Click(IDC_CALL_ALL);

    // Locked, as during a run: labels, radios and edits.
    dlg.EnableWindow(0);
    EXPECT_EQ(dlg.Enabled(), "000000");
    for (int nID : {IDC_LABEL_FROM, IDC_LABEL_TO, IDC_CALL_ALL, IDC_CALL_RANGE})
        EXPECT_FALSE(dlg.GetDlgItem(nID)->IsWindowEnabled()) << nID;
    // Range clicked while the group is off (by code): the edits stay off.
    dlg.OnRangeCallRadio();
    EXPECT_EQ(dlg.Enabled(), "000000");
    EXPECT_FALSE(dlg.IsCallRangeOn());

    // Unlocked: the radios and labels come back, the edits as Range says.
    dlg.EnableWindow(1);
    for (int nID : {IDC_LABEL_FROM, IDC_LABEL_TO, IDC_CALL_ALL, IDC_CALL_RANGE})
        EXPECT_TRUE(dlg.GetDlgItem(nID)->IsWindowEnabled()) << nID;
    EXPECT_TRUE(dlg.IsCallRangeOn());
    EXPECT_EQ(dlg.Enabled(), "111111");
    dlg.Click(IDC_CALL_ALL);
    dlg.EnableWindow(0);
    dlg.EnableWindow(1);
    EXPECT_EQ(dlg.Enabled(), "000000") << "All chosen: the edits stay off";
    dlg.DestroyWindow();
}

TEST_F(CCallRangeDlgTest, PreReportLeavesTrimmedUpperCaseBoundsOrNoneUnderAll)
{
    const struct
    {
        const char* pszWhat;
        UINT nTemplate;
        int nRadio;  // clicked before typing; 0 none
        Texts vecWant;
    } aCases[] = {
        {"Range chosen", IDD_CALL_RADIOS, IDC_CALL_RANGE, {"REF", "59X.2", "AB", "REF", "599", "C"}},
        {"no radios: the range is always on", IDD_CALL_PLAIN, 0, {"REF", "59X.2", "AB", "REF", "599", "C"}},
        {"some edits only", IDD_CALL_PART, 0, {"REF", "59X.2", "-", "REF", "599", "-"}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        CTestCallRangeDlg dlg(c.nTemplate, &m_permission);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.HasCallRadios(), c.nTemplate == IDD_CALL_RADIOS);
        if (c.nRadio)
            dlg.Click(c.nRadio);
        const char* aTyped[] = {" ref ", "59x.2 ", " ab", "REF", "599", "c "};
        for (size_t i = 0; i < 6; ++i)
            if (dlg.GetDlgItem(s_aEdits[i]))
                dlg.SetDlgItemText(s_aEdits[i], aTyped[i]);
        dlg.PreReportCallNumber();
        EXPECT_EQ(dlg.Texts(), c.vecWant);
        EXPECT_TRUE(dlg.IsCallRangeOn());
        dlg.DestroyWindow();
    }

    // Locked, as a run locks the dialog before PreReport: the bounds stay.
    {
        CTestCallRangeDlg locked(IDD_CALL_RADIOS, &m_permission);
        ASSERT_TRUE(locked.Create());
        locked.Click(IDC_CALL_RANGE);
        locked.SetDlgItemText(IDC_CALL_LOC_FROM, " ref");
        locked.EnableWindow(0);
        locked.PreReportCallNumber();
        EXPECT_EQ(locked.Texts(), (Texts{"REF", "", "", "", "", ""}));
        locked.DestroyWindow();
    }

    // All chosen after typing: every bound empty.
    CTestCallRangeDlg dlg(IDD_CALL_RADIOS, &m_permission);
    ASSERT_TRUE(dlg.Create());
    dlg.Click(IDC_CALL_RANGE);
    dlg.SetDlgItemText(IDC_CALL_LOC_FROM, "REF");
    GetDlgItemAs<CButton>(&dlg, IDC_CALL_ALL)->SetCheck(BST_CHECKED);
    GetDlgItemAs<CButton>(&dlg, IDC_CALL_RANGE)->SetCheck(BST_UNCHECKED);
    dlg.PreReportCallNumber();
    EXPECT_EQ(dlg.Texts(), (Texts{"", "", "", "", "", ""}));
    dlg.DestroyWindow();
}
