// The scholastic-year rollover: a table of files and borrowers with the
// years and roll classes after the change, in both modes and both
// directions; a file without a change-to code, completed through component
// 914 from the rollover opened through its menu entry; and a borrower held
// locked elsewhere.
#include "circfiles/GroupFileDlg.h"
#include "circfiles/SchYrChangeDlg.h"

#include "QORDB32/DBView.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LRoll.h"
#include "VUMAX32/LSchyr.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

using D = CSchYrChangeDlg;

constexpr const char* kDone = "The change has completed successfully";

struct SBorrower
{
    const char* pszBarcode;
    const char* pszType;
    const char* pszYear;
    const char* pszRoll;
};

class CSchYrChangeDlgTest : public CLibraryTest
{
protected:
    CSchYrChangeDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    static void AddCodes(CDBViewOuter&& file, const std::vector<std::pair<const char*, const char*>>& vecCodes)
    {
        for (const auto& [pszCode, pszNext] : vecCodes)
            CTestLibrary::AddRecord(file, {{"CODE", pszCode}, {"DESC", CText("Group ") + pszCode}, {"NEXT", pszNext}},
                                    {});
    }

    void AddBorrowers(const std::vector<SBorrower>& vecBorrowers)
    {
        for (const SBorrower& b : vecBorrowers)
            Library().AddBorrower(b.pszBarcode,
                                  {{"INTEXT", b.pszType}, {"SCHYEAR_CODE", b.pszYear}, {"GROUPCODE", b.pszRoll}});
    }

    // Barcode to "year/roll class".
    static std::map<std::string, std::string> Borrowers()
    {
        std::map<std::string, std::string> map;
        CLBorrow borrowers;
        EXPECT_TRUE(borrowers.Use(0, 1));
        for (int bOn = borrowers.GoTop(); bOn; bOn = borrowers.Skip(1))
            map[borrowers.GetString("BARCODE").str()] =
                (borrowers.GetString("SCHYEAR_CODE") + "/" + borrowers.GetString("GROUPCODE")).str();
        return map;
    }

    // Runs the dialog (straight, not through the menu) with fn.
    void RunDialog(const std::function<void(D&)>& fn)
    {
        m_user.OnModal(D::IDD, [&](CWnd* pWnd) -> INT_PTR {
            fn(*static_cast<D*>(pWnd));
            return IDCANCEL;
        });
        D dlg(nullptr, &m_permission);
        dlg.DoModal();
    }

    static void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }
    static void Select(CQorDlg& dlg, int nID, const char* pszCode)
    {
        auto* pCombo = GetDlgItemAs<CSchYrCombo>(&dlg, nID);
        ASSERT_TRUE(pCombo->SelectCode(pszCode)) << pszCode;
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), 0);
    }

    CScriptedUser m_user;
    CPermission m_permission;
};

TEST_F(CSchYrChangeDlgTest, MovesStudentsOnByTheFiles)
{
    // Years 7 -> 8 -> 9, and 9 stays: 8 and 9 share the NEXT code 9. Roll
    // classes A -> B -> C, and C stays.
    const std::vector<std::pair<const char*, const char*>> vecYears = {{"7", "8"}, {"8", "9"}, {"9", "9"}};
    const std::vector<std::pair<const char*, const char*>> vecRolls = {{"A", "B"}, {"B", "C"}, {"C", "C"}};
    const std::vector<SBorrower> vecBorrowers = {
        {"S7", "D", "7", "A"}, {"S8", "D", "8", "B"}, {"S9", "D", "9", "C"}, {"SX", "D", "X", "A"},
        {"F8", "F", "8", "A"}, {"I8", "I", "8", "A"}, {"E8", "E", "8", "A"},
    };
    const struct
    {
        const char* pszName;
        bool bOneYear;
        const char* pszOld;
        const char* pszNew;
        bool bDecrement;
        bool bRollClass;
        std::map<std::string, std::string> mapAfter; // the borrowers that changed
    } aCases[] = {
        {"all years, increment", false, "", "", false, false, {{"S7", "8/A"}, {"S8", "9/B"}, {"S9", "9/C"}}},
        {"all years, increment, roll class", false, "", "", false, true,
         {{"S7", "8/B"}, {"S8", "9/C"}, {"S9", "9/C"}}},
        // NEXT to CODE: 8 -> 7, 9 -> 8 (the first record with NEXT 9); 7 is
        // no NEXT code, so year 7 stays.
        {"all years, decrement", false, "", "", true, true, {{"S8", "7/A"}, {"S9", "8/B"}}},
        {"one year", true, "8", "7", false, false, {{"S8", "7/B"}}},
        // The Decrement box is disabled in this mode, yet still turns the
        // roll-class map round.
        {"one year, roll class, decrement", true, "8", "9", true, true, {{"S8", "9/A"}}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CTestLibrary library;
        AddCodes(CLSchyr(), vecYears);
        AddCodes(CLRoll(), vecRolls);
        AddBorrowers(vecBorrowers);
        std::map<std::string, std::string> mapExpected = Borrowers();
        for (const auto& [strBarcode, strAfter] : c.mapAfter)
            mapExpected[strBarcode] = strAfter;

        m_user.ExpectMessageBox(kDone, IDOK, std::string("Scholastic Year"), MB_OK);
        RunDialog([&](D& dlg) {
            EXPECT_TRUE(dlg.IsDlgButtonChecked(D::IDC_ALL_YEARS));
            EXPECT_FALSE(dlg.GetDlgItem(D::IDC_CURRENT_YEAR)->IsWindowEnabled());
            EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
            if (c.bDecrement)
            {
                Click(dlg, D::IDC_DECREMENT);
                EXPECT_EQ(dlg.GetDlgItemText(IDOK), "Decrement");
            }
            if (c.bRollClass)
                Click(dlg, D::IDC_ROLL_CLASS);
            if (c.bOneYear)
            {
                Click(dlg, D::IDC_ONE_YEAR);
                EXPECT_FALSE(dlg.GetDlgItem(D::IDC_DECREMENT)->IsWindowEnabled());
                EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                Select(dlg, D::IDC_CURRENT_YEAR, c.pszOld);
                EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                Select(dlg, D::IDC_NEW_YEAR, c.pszNew);
                EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
            }
            Click(dlg, IDOK);
            // The dialog stays open with its controls enabled again.
            EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
            EXPECT_EQ(dlg.GetDlgItem(D::IDC_CURRENT_YEAR)->IsWindowEnabled(), c.bOneYear);
        });
        EXPECT_EQ(Borrowers(), mapExpected);
        EXPECT_EQ(m_user.MessageBoxCount(), 1u);
        m_user.ClearRecords();
    }
}

// A year without a change-to code brings the prompt: No changes nothing;
// Yes opens the scholastic year file (component 914) through the registry,
// the user completes the record there, and the change proceeds. A student
// held locked elsewhere is passed over.
TEST_F(CSchYrChangeDlgTest, MenuEntryCompletesTheFileThroughComponent914)
{
    AddCodes(CLSchyr(), {{"7", "8"}, {"8", ""}});
    AddBorrowers({{"S7", "D", "7", ""}, {"S8", "D", "8", ""}, {"L7", "D", "7", ""}});
    CLBorrow other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.GoTo(3));
    ASSERT_EQ(other.GetString("BARCODE"), "L7");
    ASSERT_TRUE(other.Lock(0, -1));

    CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    const char* pszQuestion = "One or more entries in the scholastic year authority file have no change to code. "
                              "Do you wish to maintain scholastic years?";
    m_user.ExpectMessageBox(pszQuestion, IDNO, std::string("Scholastic year error"), MB_YESNO);
    m_user.ExpectMessageBox(pszQuestion, IDYES, std::string("Scholastic year error"), MB_YESNO);
    m_user.OnModal(CSchYrFileDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
        auto& file = *static_cast<CGroupFileDlg*>(pWnd);
        file.SetDlgItemText(IDC_FM_FINDEDIT, "8");
        Click(file, IDC_FM_FIND);
        EXPECT_EQ(file.GetTable().GetString("CODE"), "8");
        Click(file, IDC_FM_EDITSAVE);
        Click(file, IDC_GRP_NO_CHANGE);
        Click(file, IDC_FM_EDITSAVE);
        return IDCANCEL;
    });
    m_user.ExpectMessageBox("1 record(s) in use at another desk were passed over and not changed:\r\nL7", IDOK,
                            std::string("Scholastic Year"));
    m_user.ExpectMessageBox(kDone, IDOK, std::string("Scholastic Year"));
    bool bOpened = false;
    m_user.OnModal(D::IDD, [&](CWnd* pWnd) -> INT_PTR {
        bOpened = true;
        auto& dlg = *static_cast<D*>(pWnd);
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        screencheck::Show(pWindow);
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
        Click(dlg, IDOK);
        EXPECT_EQ(Borrowers(), (std::map<std::string, std::string>{{"L7", "7/"}, {"S7", "7/"}, {"S8", "8/"}}));
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Circulation", "Global Change", "Scholastic Year"));
    EXPECT_TRUE(bOpened);
    other.Unlock(-1);
    EXPECT_EQ(Borrowers(), (std::map<std::string, std::string>{{"L7", "7/"}, {"S7", "8/"}, {"S8", "8/"}}));
}

// The first click on Decrement turns "&Increment" into "Decrement", the
// next back into "Increment".
TEST_F(CSchYrChangeDlgTest, DecrementSwapsTheCaption)
{
    RunDialog([](D& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(IDOK), "&Increment");
        Click(dlg, D::IDC_DECREMENT);
        EXPECT_EQ(dlg.GetDlgItemText(IDOK), "Decrement");
        Click(dlg, D::IDC_DECREMENT);
        EXPECT_EQ(dlg.GetDlgItemText(IDOK), "Increment");
    });
}

} // namespace
