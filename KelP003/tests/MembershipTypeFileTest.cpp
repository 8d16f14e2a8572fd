// The membership type file, opened through its menu entry as kel opens it
// and driven through the scripted user: adding, editing and deleting, the
// checks of a save, the code as stored, and a save whose change log cannot
// be opened.
#include "borrowers/AddMembershipTypeDlg.h"
#include "borrowers/MembershipTypeDlg.h"

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/DBView.h"
#include "VUMAX32/LMemtype.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace membershiptypefiletest
{

namespace
{

using D = CMembershipTypeDlg;

constexpr const char* kNoRecords = "There are no records available";

// The tests share one pattern: answers to dialogs and message boxes are queued on m_user first,
// then RunFile opens the file and the test body runs inside the modal dialog. Anything the screen
// asks before its script is queued has no answer waiting.
class CMembershipTypeFileTest : public CLibraryTest
{
protected:
    // Writes straight to the table with no dialog in between, so a test can store what a save
    // would refuse, such as the unit "X". The description is "Type" unless aMore changes the
    // record.
    static void AddType(const char* pszCode, const CFieldValues& aMore)
    {
        CLMemtype memtypes;
        CTestLibrary::AddRecord(memtypes, {{"CODE", pszCode}, {"DESC", "Type"}}, aMore);
    }

    // Opens the file from its menu entry and runs fn on it.
    void RunFile(const std::function<void(D&)>& fn)
    {
        CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
        // A fatal assertion leaves this helper alone; the calling test carries on with the checks
        // after RunFile.
        ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
        bool bOpened = false;
        // The handler holds bOpened and fn by reference, so it must run before RunFile returns. It
        // does, because Run below is what opens the dialog.
        m_user.OnModal(IDD_MEMBERSHIP_TYPE, [&](CWnd* pWnd) -> INT_PTR {
            bOpened = true;
            fn(*static_cast<D*>(pWnd));
            return IDCANCEL;
        });
        EXPECT_TRUE(runner.Run("Circulation", "File", "Membership type"));
        // Without this check an entry that opened nothing would skip every expectation in fn and
        // still pass.
        EXPECT_TRUE(bOpened);
    }

    // The add dialog: pszTyped is typed and Add pressed.
    void TypeCode(const char* pszTyped)
    {
        // The handler runs later, when Add is clicked in the file dialog. It keeps only the
        // pointer, so pszTyped must outlive this call; a literal does.
        m_user.OnModal(IDD_ADD_MEMBERSHIP_TYPE, [pszTyped](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            pDlg->SetDlgItemText(CAddMembershipTypeDlg::IDC_CODE, pszTyped);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
    }

    static void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }
    // The index is the position in the list: 2 is stored as "M" and 3 as "Y", while -1 clears the
    // choice.
    static void SetUnit(D& dlg, int nUnit) { GetDlgItemAs<CComboBox>(&dlg, D::IDC_UNIT)->SetCurSel(nUnit); }
    static int Unit(D& dlg) { return GetDlgItemAs<CComboBox>(&dlg, D::IDC_UNIT)->GetCurSel(); }

    // Every record as "CODE|DESC|PERIOD|UNIT|EXPIRY", CODE untrimmed.
    static std::vector<std::string> Stored()
    {
        // Reads through a table object of its own, so a call made while the dialog is open shows
        // what has reached the file, not what is on the screen.
        std::vector<std::string> rows;
        CLMemtype memtypes;
        EXPECT_TRUE(memtypes.Use(0, 1));
        // The brackets make padding visible: the code AB comes out as "[AB ]". An expiry of
        // 31/12/2027 reads 20271231, and an empty one trims to nothing, so its row ends in a bar.
        for (int bOn = memtypes.GoTop(); bOn && !memtypes.IsEof(); bOn = memtypes.Skip(1))
            rows.push_back(("[" + memtypes.GetString("CODE", 0) + "]|" + memtypes.GetString("DESC") + "|" +
                            std::to_string(memtypes.GetLong("PERIOD")) + "|" + memtypes.GetString("UNIT") + "|" +
                            memtypes.GetDate("EXPIRY").DtoS().AllTrim())
                               .str());
        return rows;
    }

    CScriptedUser m_user;
};

// From the empty file: a type added (typed lower case after a blank),
// edited and deleted through the menu entry.
TEST_F(CMembershipTypeFileTest, MenuEntryAddsEditsAndDeletesAType)
{
    {
        // The inner block releases this runner before RunFile loads the module through another
        // one.
        CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
        ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
        const CMenuEntry* pEntry = runner.Find("Circulation", "File", "Membership type");
        ASSERT_NE(pEntry, nullptr);
        EXPECT_EQ(pEntry->nPosition, 40u);
        EXPECT_EQ(pEntry->strNumber, "179");
    }
    // Queued in the order the boxes appear: the file opens empty, the delete asks, and removing
    // the only record brings the empty notice back.
    m_user.ExpectMessageBox(kNoRecords, IDOK, std::string("Empty file"), MB_OK | MB_ICONINFORMATION);
    TypeCode(" ab");
    m_user.ExpectMessageBox("Are you sure?", IDYES, std::string("Delete"), MB_YESNO | MB_ICONQUESTION);
    m_user.ExpectMessageBox(kNoRecords, IDOK, std::string("Empty file"));
    RunFile([this](D& dlg) {
        EXPECT_EQ(dlg.GetCaption(), "Membership type: File: Circulation: Kel");
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
        Click(dlg, IDC_FM_ADD);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_CODE), "AB");
        EXPECT_TRUE(GetDlgItemAs<CEdit>(&dlg, D::IDC_CODE)->IsReadOnly());
        dlg.SetDlgItemText(D::IDC_DESC, "Annual");
        dlg.SetDlgItemText(D::IDC_PERIOD, "1");
        SetUnit(dlg, 3);
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
        // Checked with the dialog still open, so the save itself must have written the record, not
        // the closing of the file.
        EXPECT_EQ(Stored(), std::vector<std::string>{"[AB ]|Annual|1|Y|"});

        EXPECT_TRUE(GetDlgItemAs<CEdit>(&dlg, D::IDC_DESC)->IsReadOnly());
        EXPECT_FALSE(dlg.GetDlgItem(D::IDC_UNIT)->IsWindowEnabled());
        // The same button starts an edit in browse state and saves in edit state, so each change
        // takes two clicks.
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_TRUE(dlg.GetDlgItem(D::IDC_UNIT)->IsWindowEnabled());
        dlg.SetDlgItemText(D::IDC_PERIOD, "6");
        SetUnit(dlg, 2);
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_EQ(Stored(), std::vector<std::string>{"[AB ]|Annual|6|M|"});

        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        screencheck::Show(pWindow);
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;

        Click(dlg, IDC_FM_DELETE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_CODE), "");
    });
    EXPECT_TRUE(Stored().empty());
    m_user.ForgetScript();
}

TEST_F(CMembershipTypeFileTest, AnExistingOrBlankCodeIsRefused)
{
    AddType("AB", {{"PERIOD", "1"}, {"UNIT", "Y"}});
    m_user.ExpectMessageBox("A code must be entered", IDOK, std::string("Add"));
    // TypeCode presses Add once; here the same dialog must survive the blank code and then take a
    // second try. The lower case "ab" has to collide with the stored AB.
    m_user.OnModal(IDD_ADD_MEMBERSHIP_TYPE, [this](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(CAddMembershipTypeDlg::IDC_CODE, "  ");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        EXPECT_TRUE(pDlg->IsOpen());
        EXPECT_EQ(m_user.Beeps().size(), 1u);
        pDlg->SetDlgItemText(CAddMembershipTypeDlg::IDC_CODE, "ab");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return pDlg->GetResult();
    });
    m_user.ExpectMessageBox("Unable to add.  Code already exists.", IDOK, std::string("Add"));
    RunFile([](D& dlg) {
        Click(dlg, IDC_FM_ADD);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    });
    EXPECT_EQ(Stored(), std::vector<std::string>{"[AB ]|Type|1|Y|"});
}

// A save needs a description, and without a default expiry a length above
// 0 and a unit; each refusal beeps and puts the focus on what is missing.
// With a default expiry, an empty length and no unit are saved as 0 and
// empty. A letter that is no unit shows none.
TEST_F(CMembershipTypeFileTest, TheChecksOfASave)
{
    AddType("AB", {{"PERIOD", "3"}, {"UNIT", "X"}});
    RunFile([this](D& dlg) {
        EXPECT_EQ(Unit(dlg), -1);
        Click(dlg, IDC_FM_EDITSAVE);
        struct SCase
        {
            const char *pszDesc, *pszPeriod;
            int nUnit;
            int nFocus;
        };
        // Each row lacks one thing only, so the focus shows which check refused it. A length of
        // "0" and an empty one are refused alike.
        const SCase aCases[] = {
            {"", "3", 1, D::IDC_DESC},
            {"Termly", "0", 1, D::IDC_PERIOD},
            {"Termly", "", 1, D::IDC_PERIOD},
            {"Termly", "3", -1, D::IDC_UNIT},
        };
        for (const SCase& c : aCases)
        {
            SCOPED_TRACE(c.nFocus);
            // Clears the beeps of the previous row; otherwise the count of one would fail from the
            // second row on.
            m_user.ClearRecords();
            dlg.SetDlgItemText(D::IDC_DESC, c.pszDesc);
            dlg.SetDlgItemText(D::IDC_PERIOD, c.pszPeriod);
            SetUnit(dlg, c.nUnit);
            Click(dlg, IDC_FM_EDITSAVE);
            // Staying in edit state also lets the next row be typed without starting a new edit.
            EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
            EXPECT_EQ(m_user.Beeps().size(), 1u);
            EXPECT_EQ(m_user.MessageBoxCount(), 0u);
            EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(c.nFocus));
        }
        EXPECT_EQ(Stored(), std::vector<std::string>{"[AB ]|Type|3|X|"});
        // The description is still "Termly" from the last refused row, so only the expiry date
        // makes this save acceptable.
        dlg.SetDlgItemText(D::IDC_PERIOD, "");
        SetUnit(dlg, -1);
        dlg.SetDlgItemText(D::IDC_EXPIRY, "31/12/2027");
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    });
    EXPECT_EQ(Stored(), std::vector<std::string>{"[AB ]|Termly|0||20271231"});
}

// A save whose change log cannot be opened writes nothing, and leaves the
// log closed: the next save writes.
TEST_F(CMembershipTypeFileTest, ASaveWithoutItsLogWritesNothingAndTheNextOneWrites)
{
    AddType("AB", {{"PERIOD", "1"}, {"UNIT", "Y"}});
    RunFile([](D& dlg) {
        Click(dlg, IDC_FM_EDITSAVE);
        dlg.SetDlgItemText(D::IDC_DESC, "Lost");
        // Armed just before the save and for one opening only, then reset before the file is read
        // and saved again.
        CDBView::FailLogOpensForTest(dlg.GetView()->GetName().c_str(), 1);
        Click(dlg, IDC_FM_EDITSAVE);
        CDBView::FailLogOpensForTest("", 0);
        EXPECT_EQ(Stored(), std::vector<std::string>{"[AB ]|Type|1|Y|"});
        // This click must start a new edit, so the failed save has to have returned to browse
        // state. Had it stayed in edit, this click would store "Lost" and the last one would not
        // save "Kept".
        Click(dlg, IDC_FM_EDITSAVE);
        dlg.SetDlgItemText(D::IDC_DESC, "Kept");
        Click(dlg, IDC_FM_EDITSAVE);
    });
    EXPECT_EQ(Stored(), std::vector<std::string>{"[AB ]|Kept|1|Y|"});
}

TEST_F(CMembershipTypeFileTest, KelListsTheMembershipTypeFile)
{
    QProcess process;
    // Starts from the full system environment because the set handed to the process replaces what
    // it would inherit.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KEL_OPERATOR_RIGHTS", "31");
    // Lets Qt run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(Library().GetHome()));
    process.start(QString::fromStdString(std::string(KELP003_MODULE_DIR) + "/kel"), {"--list"});
    // False after 30 seconds, and also when the program could not be started.
    ASSERT_TRUE(process.waitForFinished(30000));
    const std::string strOut = process.readAllStandardOutput().toStdString();
    // The position 40 and number 179 are those the first test reads from the module's own entry,
    // so both must change together.
    EXPECT_NE(strOut.find("Circulation\tFile\tMembership type\t40\t179\n"), std::string::npos) << strOut;
}

} // namespace

} // namespace membershiptypefiletest
