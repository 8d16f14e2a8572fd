// The circulation export: the blocks the worker writes for each kind of log
// record, the byte-order mark by locale, and the dialog's OK, completion
// and refusals (the log held by another program, a target that cannot be
// created), with the log emptied only after the operator's Yes.
#include "circulation/1055Component.h"
#include "circulation/1056Component.h"
#include "circulation/CirculationExportDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "LocaleTextFile.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LCirtrns.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "win/FileDialog.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

// Exercises the export of the circulation log in two ways. Export runs C1056Component on the
// test's own thread and returns the bytes it wrote; the dialog tests go through Open and RunOK,
// where the worker's end is known by its message box and IsExporting. Log and LogCount open the
// log through short-lived views of their own, so that they do not hold it while an export needs it
// alone. The function declared here gives the module's components, and SetUp registers it so that
// the dialog can reach its worker.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

constexpr unsigned kWaitMs = 20000;
// What the three records of LogLoanReturnAndReservation give: the second carries B1 too, yet its
// RETURN block leaves it out, and F is the kind of the reservation.
constexpr const char* kLoanReturnReserveLines =
    "LOAN\r\nB1\r\nC1\r\nFINISH\r\n"
    "RETURN\r\nC2\r\nFINISH\r\n"
    "RESERVE\r\nB1\r\nC3\r\nF\r\nFINISH\r\n";

std::string ReadBytes(const std::string& strPath)
{
    // Binary, so that line ends and the byte-order mark arrive as written; a file that cannot be
    // opened gives an empty string.
    std::ifstream in(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Utf16(const std::string& strAscii)
{
    // Low byte first, as the mark FF FE says: "LO" becomes FF FE 4C 00 4F 00. The zero high bytes
    // are right for ASCII text only.
    std::string str = "\xFF\xFE";
    for (char c : strAscii)
    {
        str += c;
        str += '\0';
    }
    return str;
}

class CirculationExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
        m_library.SetParameter("MCMobile", "T");
        (void)CQorControl::m_sParams.LoadL9Appl();
    }

    void TearDown() override
    {
        // The dialog goes first, then its worker is waited for, as the library's files must
        // outlive whatever still uses them.
        m_pDlg.reset();
        EXPECT_TRUE(CQorComponent::WaitForInvoked(kWaitMs));
    }

    static void Log(const char* pszCommand, const char* pszBorrower, const char* pszItem, const char* pszType)
    {
        CLCirtrns log;
        log.MustUse(1, 1);
        ASSERT_TRUE(log.AppendBlank());
        log.Replace("COMMAND", pszCommand);
        log.Replace("BORRCODE", pszBorrower);
        log.Replace("BARCODE", pszItem);
        log.Replace("TYPE", pszType);
        log.ReplaceRecord();
    }

    // The loan, the return that names its borrower and the reservation of
    // kind "F".
    static void LogLoanReturnAndReservation()
    {
        Log("LOAN", "B1", "C1", " ");
        Log("RETURN", "B1", "C2", " ");
        Log("RESERVE", "B1", "C3", "F");
    }

    static long LogCount()
    {
        CLCirtrns log;
        log.MustUse(0, 1);
        long n = 0;
        for (int bOn = log.GoTop(); bOn; bOn = log.Skip(1))
            ++n;
        return n;
    }

    std::string Target(const char* pszName = "SCExport.dat") const
    {
        return (std::filesystem::path(m_library.GetHome()) / pszName).string();
    }

    // Runs the worker on this thread over the whole log.
    std::string Export(unsigned long nLocale)
    {
        // The worker only borrows this view and has let go of it after Do, as m_pSource shows;
        // declared before the worker, it also outlives it.
        CLCirtrns log;
        EXPECT_TRUE(log.Use(2, 1));
        C1056Component worker;
        auto* pExport = static_cast<IRemoteCirculationExport*>(worker.ConvertTo("IRemoteCirculationExport"));
        pExport->SetTargetFile(Target().c_str());
        pExport->SetLocale(nLocale);
        pExport->SetSource(&log);
        EXPECT_TRUE(worker.Do(true));
        EXPECT_EQ(worker.m_bSucceeded, 1) << worker.GetReason().str();
        EXPECT_EQ(worker.m_pSource, nullptr);
        return ReadBytes(Target());
    }

    CCirculationExportDlg& Open()
    {
        m_pDlg = std::make_unique<CCirculationExportDlg>();
        EXPECT_TRUE(m_pDlg->Create());
        return *m_pDlg;
    }

    // OK, then the end of the worker and the completion message.
    bool RunOK(size_t nBoxes)
    {
        // OK starts the worker and returns. nBoxes counts the boxes since the test began, not new
        // ones, and a box can be answered before the dialog has left its exporting state, so both
        // are waited for.
        m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return m_user.WaitForMessageBoxes(nBoxes, kWaitMs) &&
               PumpMessagesUntil([this] { return !m_pDlg->IsExporting(); }, kWaitMs);
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    std::unique_ptr<CCirculationExportDlg> m_pDlg;
};

TEST_F(CirculationExportTest, EachCommandWritesItsLinesAndAReturnNamesNoBorrower)
{
    LogLoanReturnAndReservation();
    EXPECT_EQ(Export(0), kLoanReturnReserveLines);
}

TEST_F(CirculationExportTest, ByteOrderMarkOnlyForUtf16)
{
    // The mark depends on the locale alone: an empty log still gives FF FE under UTF-16, and
    // nothing at all under 0.
    const struct
    {
        bool bRecords;
        unsigned long nLocale;
        std::string strExpected;
    } aCases[] = {
        {true, CLocaleTextFile::LOCALE_UTF16, Utf16(kLoanReturnReserveLines)},
        {true, 1033, kLoanReturnReserveLines},
        {false, CLocaleTextFile::LOCALE_UTF16, "\xFF\xFE"},
        {false, 0, ""},
    };
    for (const auto& c : aCases)
    {
        CLCirtrns log;
        log.MustUse(2, 1);
        log.Zap();
        // The view stays in scope to the end of the round, so it is closed by hand before Log and
        // Export open the log through views of their own.
        log.Close();
        if (c.bRecords)
            LogLoanReturnAndReservation();
        EXPECT_EQ(Export(c.nLocale), c.strExpected) << c.nLocale << " records " << c.bRecords;
    }
}

TEST_F(CirculationExportTest, NoKeepsTheLogAndYesEmptiesIt)
{
    LogLoanReturnAndReservation();
    Open();
    m_pDlg->m_editFile.SetWindowText(Target().c_str());
    m_user.ExpectMessageBox("Export completed. Was the export file created successfully?", IDNO, "Satellite update",
                            MB_YESNO | MB_ICONQUESTION);
    ASSERT_TRUE(RunOK(1));
    // After No the dialog stays open with all three records in the log, so the same export can be
    // run again; the file and its remembered path stay too.
    EXPECT_TRUE(m_pDlg->IsOpen());
    EXPECT_EQ(LogCount(), 3);
    EXPECT_EQ(ReadBytes(Target()).substr(0, 2), "\xFF\xFE"); // the first locale is UTF-16
    EXPECT_EQ(CQorControl::m_sParams.GetMCTransOutPath().str(), Target());

    m_user.ExpectMessageBox("Export completed. Was the export file created successfully?", IDYES);
    ASSERT_TRUE(RunOK(2));
    EXPECT_EQ(m_pDlg->GetResult(), IDOK);
    EXPECT_EQ(LogCount(), 0);
}

TEST_F(CirculationExportTest, BrowseAsksForTheExportDestinationPath)
{
    Open();
    // The chooser opens inside the SendMessage below, so its handler has to be in place first.
    m_user.OnModal(CFileDialog::IDD_FILE_SAVE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pChooser = static_cast<CFileDialog*>(pWnd);
        EXPECT_EQ(pChooser->GetTitle(), CText("Export destination path"));
        pChooser->SetPathName(Target("Out.dat").c_str());
        return IDOK;
    });
    m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPORT_BROWSE, BN_CLICKED), 0);
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_EXPORT_FILE), Target("Out.dat"));
}

TEST_F(CirculationExportTest, EmptyFileFieldKeepsOKDisabled)
{
    Open();
    m_pDlg->m_editFile.SetWindowText("");
    EXPECT_FALSE(m_pDlg->GetDlgItem(IDOK)->IsWindowEnabled());
    m_pDlg->m_editFile.SetWindowText(Target().c_str());
    EXPECT_TRUE(m_pDlg->GetDlgItem(IDOK)->IsWindowEnabled());
}

TEST_F(CirculationExportTest, LogHeldByAnotherProgramRefusesOK)
{
    LogLoanReturnAndReservation();
    // aReady tells the test that the child has the log open; aEnd keeps the child, and so its hold
    // on the log, alive until the dialog has been refused.
    int aReady[2], aEnd[2];
    ASSERT_EQ(::pipe(aReady), 0);
    ASSERT_EQ(::pipe(aEnd), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        // The child leaves through _exit, which runs no destructors, so its copy of the fixture
        // cannot tidy up files the test still uses.
        CLCirtrns log;
        const char c = log.Use(1, 1) ? 'y' : 'n';
        (void)!::write(aReady[1], &c, 1);
        char cEnd;
        (void)!::read(aEnd[0], &cEnd, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(aReady[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    Open();
    m_pDlg->m_editFile.SetWindowText(Target().c_str());
    m_user.ExpectMessageBox("Unable to open the LCIRTRNS.D file in exclusive mode. Please ensure that other "
                            "Circulation windows are not open on any workstation while this option is run.",
                            IDOK, "Error attempting to export files");
    m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(m_pDlg->IsExporting());
    EXPECT_TRUE(m_pDlg->GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_FALSE(std::filesystem::exists(Target()));

    (void)!::write(aEnd[1], "x", 1);
    // Waiting for the child's end makes sure its hold is gone before LogCount opens the log.
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    for (int fd : {aReady[0], aReady[1], aEnd[0], aEnd[1]})
        ::close(fd);
    EXPECT_EQ(LogCount(), 3);
}

TEST_F(CirculationExportTest, UncreatableTargetEndsUnderExportError)
{
    LogLoanReturnAndReservation();
    Open();
    m_pDlg->m_editFile.SetWindowText(Target("no-such-folder/SCExport.dat").c_str());
    // The text holds the path, so the box is answered unseen and its parts are checked afterwards;
    // the worker's failure also ends in exactly one box.
    m_user.AnswerMessageBox(IDOK);
    ASSERT_TRUE(RunOK(1));
    const auto boxes = m_user.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].strCaption, "Export error");
    EXPECT_EQ(boxes[0].Icon(), static_cast<UINT>(MB_ICONSTOP));
    EXPECT_NE(boxes[0].strText.find("no-such-folder"), std::string::npos) << boxes[0].strText;
    EXPECT_TRUE(m_pDlg->IsOpen());
    EXPECT_TRUE(m_pDlg->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    EXPECT_EQ(LogCount(), 3);
}

TEST_F(CirculationExportTest, OfferedOnlyAtASatellite)
{
    C1055Component component;
    EXPECT_TRUE(component.IsRunnable());
    EXPECT_EQ(component.GetAliasPart(0, 2).str(), "Export circulation");
    EXPECT_EQ(component.GetAliasPosition(0), 20u);
    EXPECT_EQ(component.GetAliasPosition(1), 0xFFFFFFFFu);
    // The same component object follows the new value at once, with no second LoadL9Appl.
    m_library.SetParameter("MCMobile", "F");
    EXPECT_FALSE(component.IsRunnable());
}

} // namespace
