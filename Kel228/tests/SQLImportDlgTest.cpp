// "Foreign System Import" (228) and its orchestrator (1229) through the
// scripted user and the real message queue: nothing ticked, the fixed order
// of the readers and the progress total whatever the ticking, completion
// boxes, Cancel and Escape while importing (No goes on, Yes stops the
// running reader and runs no later one), and a connection the driver
// refuses. Readers are stand-ins that record their runs, except where the
// test says so.
#include "1229Component.h"
#include "1231Component.h"
#include "1232Component.h"
#include "Kel228Ids.h"
#include "ReaderTestSupport.h"
#include "SQLImportDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "QORDB32/QorProgressCtrl.h"
#include "testing/ScreenCheck.h"
#include "win/ProgramLog.h"
#include "win/Wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sqlimportdlgtest
{

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace {

using namespace readertest;

constexpr unsigned kWaitMs = 20000;

// The completion of an import of resources and borrowers into a library
// with no loan rule for the categories they arrive with.
constexpr const char* kNoRulesForEither =
    "Data Import Succeeded\n\nNothing imported can be lent until these loan categories have a loan rule:\n"
    "resource loan category \"A\"\nborrower loan category \"A\"\n"
    "Set them up under Circulation > File > Resource Loan Category, and Borrower Loan Category with its Loans page.";

// What the stand-in readers did, in order.
struct SReaderLog
{
    std::mutex mutex;
    std::vector<std::string> aRan;
    std::atomic<bool> bHeldRunning{false};
    std::atomic<int> nImports{0};  // orchestrators made
    std::string strNoteFrom;       // the reader that gives strNote with its success
    std::string strNote;
};
SReaderLog g_log;

// A reader that records its number; bHold: it runs until its abort flag is
// up (bounded), then fails as a cancelled reader does; bFail: it fails.
class CStandInReader : public CQorComponent, public ISQLData, public IProgressSupport
{
public:
    CStandInReader(const char* pszNumber, bool bHold, bool bFail)
        : CQorComponent(pszNumber, 65, false), m_bHold(bHold), m_bFail(bFail)
    {
    }
    void* ConvertTo(const char* pszName) override
    {
        if (std::string(pszName) == "ISQLData")
            return static_cast<ISQLData*>(this);
        if (std::string(pszName) == "IProgressSupport")
            return static_cast<IProgressSupport*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    void SetSession(CSession session) override { m_bSession = session.IsOpen(); }
    void SetDataSource(CDataSource source) override { m_bSource = source.IsOpen(); }
    void SetProgress(IProgress*) override {}
    void Run() override
    {
        {
            std::lock_guard lock(g_log.mutex);
            g_log.aRan.push_back(GetID());
        }
        m_bSucceeded = m_bSession && m_bSource && !m_bFail ? 1 : 0;
        {
            std::lock_guard lock(g_log.mutex);
            if (m_bSucceeded && GetID() == g_log.strNoteFrom)
                SetReason(g_log.strNote.c_str());
        }
        if (!m_bHold)
            return;
        g_log.bHeldRunning = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!IsAborting() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        g_log.bHeldRunning = false;
        m_bSucceeded = 0;
        SetReason("Operation cancelled by user request");
    }

private:
    bool m_bHold;
    bool m_bFail;
    bool m_bSession = false;
    bool m_bSource = false;
};

void Click(CQorDlg& dlg, int nID) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

void PressEscape(CQorDlg& dlg)
{
    auto* pWidget = static_cast<QWidget*>(dlg.GetNativeWidget());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &escape);
}

class CSQLImportDlgTest : public CForeignImportTest
{
protected:
    CSQLImportDlgTest()
    {
        CMenuComponents::RegisterModule("Kel228", &GetMenuComponent);
        CMenuComponents::RegisterFactory(kComponent1229, [] {
            ++g_log.nImports;
            return new C1229Component(1);
        });
        UseStandIns();
        m_permission.SetRights(CPermission::RightAll);
        std::lock_guard lock(g_log.mutex);
        g_log.aRan.clear();
        g_log.nImports = 0;
        g_log.strNoteFrom.clear();
        g_log.strNote.clear();
    }
    ~CSQLImportDlgTest() override
    {
        for (const char* pszNumber : {kComponent1228, kComponent1229, kComponent1230, kComponent1231, kComponent1232})
            CMenuComponents::RegisterFactory(pszNumber, nullptr);
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }

    // Stand-ins for the four readers; pszHeld runs until stopped, pszFailing fails.
    static void UseStandIns(const char* pszHeld = "", const char* pszFailing = "")
    {
        for (const char* pszNumber : {kComponent1228, kComponent1230, kComponent1231, kComponent1232})
        {
            const std::string strNumber = pszNumber;
            const bool bHold = strNumber == pszHeld, bFail = strNumber == pszFailing;
            CMenuComponents::RegisterFactory(pszNumber, [strNumber, bHold, bFail] {
                return new CStandInReader(strNumber.c_str(), bHold, bFail);
            });
        }
    }

    // Opens the dialog and runs fn in it; the dialog is cancelled after.
    void RunDialog(const std::function<void(CSQLImportDlg&)>& fn)
    {
        bool bRan = false;
        m_user.OnModal(IDD_SQL_IMPORT, [&](CWnd* pWnd) -> INT_PTR {
            bRan = true;
            auto& dlg = *static_cast<CSQLImportDlg*>(pWnd);
            fn(dlg);
            if (dlg.GetResult() == 0 && !dlg.IsRunning())
                Click(dlg, IDCANCEL);
            EXPECT_EQ(dlg.GetResult(), IDCANCEL);
            return dlg.GetResult();
        });
        CSQLImportDlg dlg(nullptr, &m_permission);
        dlg.DoModal();
        EXPECT_TRUE(bRan);
    }

    // Types the connection and ticks the boxes in the order given.
    void Fill(CSQLImportDlg& dlg, const std::vector<int>& aTicks)
    {
        dlg.SetDlgItemText(IDC_228_SERVER, "server");
        dlg.SetDlgItemText(IDC_228_DATABASE, Foreign().GetPath().c_str());
        dlg.SetDlgItemText(IDC_228_USER, "");
        dlg.SetDlgItemText(IDC_228_PASSWORD, "");
        for (int nID : aTicks)
            dlg.CheckDlgButton(nID, 1);
    }

    static bool WaitForEnd(CSQLImportDlg& dlg)
    {
        return PumpMessagesUntil([&] { return !dlg.IsRunning(); }, kWaitMs);
    }

    static std::vector<std::string> Ran()
    {
        std::lock_guard lock(g_log.mutex);
        return g_log.aRan;
    }

    CPermission m_permission;
};

TEST_F(CSQLImportDlgTest, FitsTheScreenWithNoControlOverAnother)
{
    RunDialog([&](CSQLImportDlg& dlg) {
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        ASSERT_NE(pWindow, nullptr);
        screencheck::Show(pWindow);
        EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "foreign-system-import").empty());
        EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
    });
}

TEST_F(CSQLImportDlgTest, OKWithNothingTickedSaysSoAndMakesNoImport)
{
    m_user.ExpectMessageBox("You need to select at least one type of data to load.  Please try again.", IDOK,
                            "Load failed", MB_OK | MB_ICONEXCLAMATION);
    RunDialog([&](CSQLImportDlg& dlg) {
        EXPECT_EQ("Foreign System Import: System: Data Loading: Kel", dlg.GetCaption());
        EXPECT_EQ("", dlg.GetDlgItemText(IDC_228_STATUS));
        Fill(dlg, {});
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->IsWindowEnabled());
    });
    EXPECT_EQ(0, g_log.nImports);
}

TEST_F(CSQLImportDlgTest, TheReadersRunInTheirFixedOrderWithATotalOfTheKindsTicked)
{
    const struct
    {
        const char* pszName;
        std::vector<int> aTicks;
        std::vector<std::string> aRan;
        const char* pszDone;
    } aCases[] = {
        {"only transactions", {IDC_228_LOANS}, {"1232"}, "Data Import Succeeded"},
        // The fixture library has no loan categories and no loan rules.
        {"all four, ticked backwards",
         {IDC_228_LOANS, IDC_228_BORROWERS, IDC_228_PERIODICALS, IDC_228_RESOURCES},
         {"1228", "1230", "1231", "1232"},
         kNoRulesForEither},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        {
            std::lock_guard lock(g_log.mutex);
            g_log.aRan.clear();
        }
        m_user.ExpectMessageBox(c.pszDone, IDOK, "Load Succeeded", MB_OK | MB_ICONEXCLAMATION);
        RunDialog([&](CSQLImportDlg& dlg) {
            Fill(dlg, c.aTicks);
            Click(dlg, IDOK);
            ASSERT_TRUE(dlg.IsRunning());
            EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
            EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->IsWindowEnabled());
            ASSERT_TRUE(WaitForEnd(dlg));
            auto* pProgress = GetDlgItemAs<CQorProgressCtrl>(&dlg, IDC_228_PROGRESS);
            EXPECT_EQ(static_cast<long>(c.aRan.size()), pProgress->GetTotal());
            EXPECT_EQ(static_cast<long>(c.aRan.size()), pProgress->GetPos());
            EXPECT_EQ("Load Complete", pProgress->GetCaption());
            EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        });
        EXPECT_EQ(c.aRan, Ran());
    }
}

TEST_F(CSQLImportDlgTest, AFailedReaderFailsTheImportAndTheReadersAfterItStillRun)
{
    UseStandIns("", kComponent1230);
    // A reader that fails without a word is named: never an empty box.
    m_user.ExpectMessageBox("Periodical Load failed", IDOK, "Load failed", MB_OK | MB_ICONEXCLAMATION);
    RunDialog([&](CSQLImportDlg& dlg) {
        Fill(dlg, {IDC_228_RESOURCES, IDC_228_PERIODICALS, IDC_228_BORROWERS});
        Click(dlg, IDOK);
        ASSERT_TRUE(WaitForEnd(dlg));
    });
    EXPECT_EQ(std::vector<std::string>({"1228", "1230", "1231"}), Ran());
}

TEST_F(CSQLImportDlgTest, CancelAndEscapeNeverCloseAnImportAndYesStopsIt)
{
    UseStandIns(kComponent1230);
    m_user.ExpectMessageBox("Do you want to stop the import?", IDNO, "Foreign System Import",
                            MB_YESNO | MB_ICONQUESTION);
    m_user.ExpectMessageBox("Do you want to stop the import?", IDNO, "Foreign System Import",
                            MB_YESNO | MB_ICONQUESTION);
    m_user.ExpectMessageBox("Do you want to stop the import?", IDYES, "Foreign System Import",
                            MB_YESNO | MB_ICONQUESTION);
    m_user.ExpectMessageBox("Operation cancelled by user request", IDOK, "Load failed", MB_OK | MB_ICONEXCLAMATION);
    RunDialog([&](CSQLImportDlg& dlg) {
        Fill(dlg, {IDC_228_RESOURCES, IDC_228_PERIODICALS, IDC_228_BORROWERS, IDC_228_LOANS});
        Click(dlg, IDOK);
        ASSERT_TRUE(PumpMessagesUntil([] { return g_log.bHeldRunning.load(); }, kWaitMs));
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        PressEscape(dlg);
        EXPECT_EQ(0, dlg.GetResult());
        EXPECT_TRUE(dlg.IsRunning());
        EXPECT_TRUE(g_log.bHeldRunning);
        Click(dlg, IDCANCEL);
        ASSERT_TRUE(WaitForEnd(dlg));
        EXPECT_EQ(0, dlg.GetResult());
    });
    EXPECT_EQ(std::vector<std::string>({"1228", "1230"}), Ran());
}

// A connection that fails once said nothing under "Load failed": now the
// driver's first message is shown (or the refusal of a typed value), every
// message goes to kel.log, and the password is in neither.
TEST_F(CSQLImportDlgTest, AFailedConnectionShowsTheDriversFirstMessageAndLogsThemAll)
{
    CMenuComponents::UnregisterModule(&GetMenuComponent);
    const std::string strLog = CProgramLog::GetPath();
    const struct
    {
        const char* pszName;
        std::string strDriver;
        std::string strDatabase;
        const char* pszPassword;
        const char* pszShownStart;  // the box's text starts so
    } aCases[] = {
        {"a database the driver refuses", Foreign().GetDriverAttributes() + ";NoCreat=1",
         Library().GetHome() + "/no such database", "secret", "[SQLite]connect failed"},
        {"no such driver", "DRIVER={No Such Driver}", Foreign().GetPath(), "secret", "[unixODBC]"},
        {"a password the driver cannot be given", Foreign().GetDriverAttributes(), Foreign().GetPath(),
         "secret;LoadExt=x", "The Password holds"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        std::error_code error;
        std::filesystem::remove(strLog, error);
        CQorControl::m_sParams.SetText(CDataSource::DriverSetting, c.strDriver.c_str());
        m_user.ClearRecords();
        m_user.AnswerMessageBox(IDOK);
        RunDialog([&](CSQLImportDlg& dlg) {
            Fill(dlg, {IDC_228_RESOURCES, IDC_228_LOANS});
            dlg.SetDlgItemText(IDC_228_DATABASE, c.strDatabase.c_str());
            dlg.SetDlgItemText(IDC_228_PASSWORD, c.pszPassword);
            Click(dlg, IDOK);
            ASSERT_TRUE(WaitForEnd(dlg));
        });
        const auto aBoxes = m_user.MessageBoxes();
        ASSERT_EQ(1u, aBoxes.size());
        const std::string strShown = aBoxes[0].strText;
        EXPECT_EQ("Load failed", aBoxes[0].strCaption);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), aBoxes[0].nType);
        EXPECT_EQ(0u, strShown.find(c.pszShownStart)) << strShown;
        EXPECT_EQ(std::string::npos, strShown.find('\n')) << strShown;
        const std::string strLogged = ReadFile(strLog);
        EXPECT_NE(std::string::npos, strLogged.find("Foreign System Import: " + strShown)) << strLogged;
        EXPECT_EQ(std::string::npos, strLogged.find("secret")) << strLogged;
        EXPECT_EQ(std::vector<std::string>(), Ran());
        EXPECT_EQ(std::vector<std::string>(), LoadFiles());
    }
}

// A reader that fails once left "Load failed" with an empty text: the box
// now says why (the row or the query, with the driver's words), the log
// keeps it, and the reader after it still runs.
TEST_F(CSQLImportDlgTest, AReaderThatFailsSaysWhyUnderLoadFailed)
{
    Foreign().Populate({.nBooks = 0, .nPeople = 10, .nLoans = 10});
    Foreign().FailReadingFrom("dbo.t_person", 4);
    Foreign().Exec("DROP TABLE dbo.t_leadbook");
    CMenuComponents::RegisterFactory(kComponent1231, [] { return new C1231Component(1); });
    CMenuComponents::RegisterFactory(kComponent1232, [] { return new C1232Component(1); });
    m_user.AnswerMessageBox(IDOK);
    RunDialog([&](CSQLImportDlg& dlg) {
        Fill(dlg, {IDC_228_BORROWERS, IDC_228_LOANS});
        Click(dlg, IDOK);
        ASSERT_TRUE(WaitForEnd(dlg));
    });
    const auto aBoxes = m_user.MessageBoxes();
    ASSERT_EQ(1u, aBoxes.size());
    EXPECT_EQ("Load failed", aBoxes[0].strCaption);
    const std::string& strText = aBoxes[0].strText;
    const size_t nRow = strText.find("Row 4 of dbo.t_person could not be read: ");
    const size_t nQuery = strText.find("\n\nThe foreign database could not be read: ");
    EXPECT_EQ(0u, nRow) << strText;
    EXPECT_NE(std::string::npos, nQuery) << strText;
    EXPECT_NE(std::string::npos, strText.find("t_leadbook", nQuery)) << strText;
    const std::string strLogged = ReadFile(CProgramLog::GetPath());
    EXPECT_NE(std::string::npos, strLogged.find("Foreign System Import: Row 4 of dbo.t_person")) << strLogged;
    EXPECT_NE(std::string::npos, strLogged.find("Foreign System Import: The foreign database could not be read"))
        << strLogged;
    EXPECT_EQ(std::vector<std::string>(), LoadFiles());
}

// A second import of a kind before the shutdown once showed the refusal in
// a box of its own, then an empty "Load failed" under a full bar that read
// "Load Complete", and kel.log had neither: now one box says why, the
// status line says what was loaded, and the log keeps both.
TEST_F(CSQLImportDlgTest, AnImportRefusedForALoadStillWaitingSaysWhyInOneBox)
{
    CMenuComponents::RegisterFactory(kComponent1231, [] { return new C1231Component(1); });
    CMenuComponents::RegisterFactory(kComponent1232, [] { return new C1232Component(1); });
    const std::string strLog = CProgramLog::GetPath();
    const std::string strWaiting = ": There is already data present.  Please run a shutdown and try again.";
    const struct
    {
        const char* pszName;
        std::vector<std::string> aWaiting;  // load files left by the import before
        std::string strText;
        std::string strStatus;
        long nBar;
    } aCases[] = {
        {"both kinds waiting", {"BL000009.DAT", "GL000009.DAT"},
         "Borrower Load failed" + strWaiting + "\n\nTransaction Load failed" + strWaiting, "Nothing was loaded", 0},
        {"the borrowers waiting", {"BL000009.DAT"}, "Borrower Load failed" + strWaiting,
         "Only part of the data was loaded: see the message", 2},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        for (const std::string& strName : LoadFiles())
            std::filesystem::remove(LoadDirectory() + "/" + strName);
        for (const std::string& strName : c.aWaiting)
            std::ofstream(LoadDirectory() + "/" + strName).put('x');
        std::error_code error;
        std::filesystem::remove(strLog, error);
        m_user.ClearRecords();
        m_user.ExpectMessageBox(c.strText.c_str(), IDOK, "Load failed", MB_OK | MB_ICONEXCLAMATION);
        RunDialog([&](CSQLImportDlg& dlg) {
            Fill(dlg, {IDC_228_BORROWERS, IDC_228_LOANS});
            Click(dlg, IDOK);
            ASSERT_TRUE(WaitForEnd(dlg));
            auto* pProgress = GetDlgItemAs<CQorProgressCtrl>(&dlg, IDC_228_PROGRESS);
            EXPECT_EQ(c.strStatus, pProgress->GetCaption());
            EXPECT_EQ(c.nBar, pProgress->GetPos());
            EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        });
        EXPECT_EQ(1u, m_user.MessageBoxCount());
        const std::string strLogged = ReadFile(strLog);
        EXPECT_NE(std::string::npos, strLogged.find("Foreign System Import: Borrower Load failed" + strWaiting))
            << strLogged;
        EXPECT_NE(std::string::npos, strLogged.find("Foreign System Import: " + c.strStatus)) << strLogged;
    }
}

// kel.ini's [import] section names the driver over the library setting.
TEST_F(CSQLImportDlgTest, KelIniNamesTheDriverOverTheLibrarySetting)
{
    CQorControl::m_sParams.SetText(CDataSource::DriverSetting, "DRIVER={No Such Driver}");
    const std::string strAttributes = Foreign().GetDriverAttributes();  // DRIVER={name};more
    const size_t nClose = strAttributes.find('}');
    std::string strIni = "[import]\ndriver=" + strAttributes.substr(8, nClose - 8) + "\n";
    for (size_t n = nClose + 2; n < strAttributes.size();)
    {
        const size_t nEnd = std::min(strAttributes.find(';', n), strAttributes.size());
        strIni += strAttributes.substr(n, nEnd - n) + "\n";
        n = nEnd + 1;
    }
    std::ofstream(Library().GetHome() + "/kel.ini") << strIni;
    m_user.ExpectMessageBox("Data Import Succeeded", IDOK, "Load Succeeded", MB_OK | MB_ICONEXCLAMATION);
    RunDialog([&](CSQLImportDlg& dlg) {
        Fill(dlg, {IDC_228_LOANS});
        Click(dlg, IDOK);
        ASSERT_TRUE(WaitForEnd(dlg));
    });
    EXPECT_EQ(std::vector<std::string>({"1232"}), Ran());
}

// What a reader says with its success reaches the completion, before the
// loan categories that still want a rule.
TEST_F(CSQLImportDlgTest, AReasonAReaderGivesWithItsSuccessIsShown)
{
    {
        std::lock_guard lock(g_log.mutex);
        g_log.strNoteFrom = kComponent1231;
        g_log.strNote = "3 borrowers had no name";
    }
    Library().AddLoanCategory("A");
    m_user.ExpectMessageBox(
        "Data Import Succeeded\n\n3 borrowers had no name\n\nNothing imported can be lent until these loan "
        "categories have a loan rule:\nborrower loan category \"A\"\nSet them up under Circulation > File > Resource "
        "Loan Category, and Borrower Loan Category with its Loans page.",
        IDOK, "Load Succeeded", MB_OK | MB_ICONEXCLAMATION);
    RunDialog([&](CSQLImportDlg& dlg) {
        Fill(dlg, {IDC_228_BORROWERS});
        Click(dlg, IDOK);
        ASSERT_TRUE(WaitForEnd(dlg));
    });
}

// The loan categories the imported data arrives with ("A" for copies the
// MARC load makes and for the borrowers) are named until the library has
// each category and a loan rule that lends with them.
TEST_F(CSQLImportDlgTest, TheCategoriesWithoutALoanRuleAreNamedUntilOneLends)
{
    const std::string strResource = "resource loan category \"A\"";
    const std::string strBorrower = "borrower loan category \"A\"";
    const struct
    {
        const char* pszName;
        std::function<void()> fnSetUp;  // added to what the cases before added
        bool bResources, bBorrowers;
        bool bNamesResource, bNamesBorrower;
    } aCases[] = {
        {"nothing set up, resources only", [] {}, true, false, true, false},
        {"nothing set up, borrowers only", [] {}, false, true, false, true},
        {"only the categories", [&] {
             Library().AddLoanCategory("A");
             Library().AddBorrowerCategory("A");
         }, true, true, true, true},
        {"a rule for other categories", [&] {
             Library().AddLoanCategory("B");
             Library().AddDueDateRule("A", "B", 14);
             Library().AddDueDateRule("C", "A", 14);
         }, true, true, true, true},
        {"the same rules, one kind imported", [] {}, true, false, false, false},
        {"a rule for the pair", [&] { Library().AddDueDateRule("A", "A", 14); }, true, true, false, false},
        {"neither kind imported", [] {}, false, false, false, false},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        c.fnSetUp();
        const std::string strText = C1229Component::MissingLoanRules(c.bResources, c.bBorrowers).str();
        EXPECT_EQ(c.bNamesResource, strText.find(strResource) != std::string::npos) << strText;
        EXPECT_EQ(c.bNamesBorrower, strText.find(strBorrower) != std::string::npos) << strText;
        EXPECT_EQ(c.bNamesResource || c.bNamesBorrower, !strText.empty()) << strText;
    }
}

}  // namespace

} // namespace sqlimportdlgtest
