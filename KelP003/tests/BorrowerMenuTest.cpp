// The borrower file opened through its menu entry as kel opens it, and
// driven through the scripted user: found by name, by barcode and by a
// simulated fingerprint; the menu place as kel lists it; and the rights.
#include "borrowers/BorrowerDetailsDlg.h"

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/DBView.h"
#include "outside/FingerprintMonitorComponent.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScriptedUser.h"
#include "win/Wnd.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace borrowermenutest
{

namespace
{

// The longest wait, in milliseconds, for the frame to react to a fingerprint; it matters only when
// the expected change doesn't come.
constexpr unsigned kWaitMs = 5000;

class CBorrowerMenuTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        // The surnames and barcodes sort differently: by surname the order is 5678, 9999, 1234. A
        // record reached by barcode order can't pass for one found by name.
        Library().AddBorrower("1234", {{"SURNAME", "Zed"}});
        Library().AddBorrower("5678", {{"SURNAME", "Adams"}});
        Library().AddBorrower("9999", {{"SURNAME", "Moss"}});
    }

    static CText Shown(CFileMainDlg& frame) { return frame.GetView()->GetString("BARCODE"); }
    // Names and barcodes go through the same edit box and button, so the frame has to tell from
    // the text alone which one it was given.
    static void Find(CFileMainDlg& frame, const char* pszText)
    {
        frame.SetDlgItemText(IDC_FM_FINDEDIT, pszText);
        GetDlgItemAs<CButton>(&frame, IDC_FM_FIND)->Click();
    }

    CScriptedUser m_user;
};

TEST_F(CBorrowerMenuTest, MenuEntryOpensTheFileThatFindsByNameBarcodeAndFingerprint)
{
    CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    const CMenuEntry* pEntry = runner.Find("Circulation", "File", "Borrower");
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->nPosition, 5u);
    EXPECT_EQ(pEntry->strNumber, "151");

    // The simulated reader is switched on through a static call and not through the frame, so it's
    // set before the frame opens and switched off again after Run.
    CFingerprintMonitor::SetSimulatedReader(true);
    // The checks inside the handler run only if the dialog opens. Without this flag, a run that
    // never opened it would skip them unnoticed.
    bool bOpened = false;
    m_user.OnModal(CBorrowerDetailsDlg::TemplateId(), [&](CWnd* pWnd) -> INT_PTR {
        bOpened = true;
        auto& frame = *static_cast<CFileMainDlg*>(pWnd);
        EXPECT_EQ(frame.GetCaption(), "Borrower Details: Circulation: Kel");
        EXPECT_TRUE(frame.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled());
        // "Mo" is only the start of Moss, so a partial surname must be enough to reach barcode
        // 9999.
        Find(frame, "Mo");
        EXPECT_EQ(Shown(frame), "9999");
        Find(frame, "1234");
        EXPECT_EQ(Shown(frame), "1234");
        // The identification comes from another thread. The join only waits for that call to
        // return; the frame's move to 5678 is then awaited while this thread pumps messages.
        std::thread([] { CFingerprintMonitor::SimulateIdentification("5678"); }).join();
        EXPECT_TRUE(PumpMessagesUntil([&] { return Shown(frame) == "5678"; }, kWaitMs));
        // The list in the find dialog must follow a record reached by fingerprint, not just the
        // view.
        EXPECT_EQ(frame.GetFindDlg()->GetSelectedRecNo(), frame.GetView()->RecNo());
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Circulation", "File", "Borrower"));
    CFingerprintMonitor::SetSimulatedReader(false);
    EXPECT_TRUE(bOpened);
}

TEST_F(CBorrowerMenuTest, AddStaysDisabledWithoutTheAddRight)
{
    // Every right but add (8) on the borrower file.
    CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31 151=23");
    // Entry 151 is the borrower file, and its own value replaces the general 31: 31 - 8 = 23.
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    m_user.OnModal(CBorrowerDetailsDlg::TemplateId(), [](CWnd* pWnd) -> INT_PTR {
        auto& frame = *static_cast<CFileMainDlg*>(pWnd);
        EXPECT_FALSE(frame.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled());
        EXPECT_TRUE(frame.GetDlgItem(IDC_FM_EDITSAVE)->IsWindowEnabled());
        // Entering and leaving edit mode sets the buttons again, so Add is checked a second time
        // to show that the missing right still holds.
        GetDlgItemAs<CButton>(&frame, IDC_FM_EDITSAVE)->Click(); // editing, then back
        frame.SendMessage(WM_COMMAND, IDCANCEL);
        EXPECT_FALSE(frame.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled());
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Circulation", "File", "Borrower"));
}

TEST_F(CBorrowerMenuTest, KelListsTheBorrowerFile)
{
    // Here kel runs as a process of its own, so the rights reach it through the environment and
    // the library through the working directory. The offscreen platform lets it run without a
    // display.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KEL_OPERATOR_RIGHTS", "31");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(Library().GetHome()));
    process.start(QString::fromStdString(std::string(KELP003_MODULE_DIR) + "/kel"), {"--list"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const std::string strOut = process.readAllStandardOutput().toStdString();
    // The fields are separated by tabs and end with the position and number, 5 and 151, that the
    // first test reads from the entry itself.
    EXPECT_NE(strOut.find("Circulation\tFile\tBorrower\t5\t151\n"), std::string::npos) << strOut;
}

} // namespace

} // namespace borrowermenutest
