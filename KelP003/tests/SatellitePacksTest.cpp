// The satellite table packs: five tables packed at a central library and
// unpacked at a satellite, the dialogs' checks of their folders, and every
// way an update from central can fail leaving the satellite's tables as
// they were.
#include "circulation/059Component.h"
#include "circulation/1057Component.h"
#include "circulation/1058Component.h"
#include "circulation/1059Component.h"
#include "circulation/SatelliteUpdateDlg.h"
#include "QORDB32/Progress.h"
#include "win/FileDialog.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KELCPNT/Rebuild.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/ALock.h"
#include "VUMAX32/LFinelog.h"
#include "VUMAX32/TamselDB.h"
#include "outside/FileCompressor.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <utility>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Runs the pack and update workers and their dialog against real library tables. Most tests follow
// one path: pack the central library's tables into a folder, replace that library by a second one
// with other records, run the update there and compare whole tables from before and after. The
// fixture owns the libraries, the folder and the dialog, and the order is fixed: packing needs the
// central library, which is gone once the satellite exists. The rebuild step is played by a
// component registered under "330", so a test can choose the table it fails for.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

constexpr unsigned kWaitMs = 20000;
const char* const kTables[] = {"LLoan", "LReserve", "LDueDate", "LFineled", "LFinelog"};

// Every record of a table, its number and fields joined.
std::vector<std::string> Rows(const char* pszTable)
{
    std::unique_ptr<CDBViewOuter> pView(CTamselDB::CreateFile(pszTable));
    std::vector<std::string> rows;
    // A table that cannot be opened gives an empty list, just as one without records does. The
    // first test therefore checks that no central table is empty before it compares anything.
    if (!pView || !pView->Use(1, 1))
        return rows;
    // Each table is walked under the same order, because the comparisons, above all the prefix
    // check on LLoan, depend on the sequence of the rows.
    pView->SetOrderTo(0);
    for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
    {
        // The record number leads the row, so equal fields under another number count as a
        // difference. Record 1 with the fields x and y becomes "1|x|y".
        std::string str = std::to_string(pView->RecNo());
        for (const SFieldDef& field : pView->GetTableDef()->aFields)
            str += "|" + pView->GetString(field.pszName).str();
        rows.push_back(str);
    }
    return rows;
}

using CSnapshot = std::map<std::string, std::vector<std::string>>;

// Takes no library as argument: it reads the tables of whichever library is current, so the same
// call serves the central library and, after BecomeSatellite, the satellite.
CSnapshot Snapshot()
{
    CSnapshot snapshot;
    for (const char* pszTable : kTables)
        snapshot[pszTable] = Rows(pszTable);
    return snapshot;
}

// "330" as the update binds it: rebuilds nothing, notes each table, and
// fails for the one the test names.
class CRebuildStandIn : public CQorComponent, public IRebuild
{
public:
    explicit CRebuildStandIn(std::string strFail) : CQorComponent("330", 1, false), m_strFail(std::move(strFail)) {}
    void* ConvertTo(const char* pszName) override
    {
        // The null check comes before the string is built, since a std::string made from a null
        // pointer is undefined. The cast matters because the caller receives a bare void pointer:
        // the IRebuild part of the object need not lie at the same address as its CQorComponent
        // part.
        if (std::string(pszName ? pszName : "") == "IRebuild")
            return static_cast<IRebuild*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    void Run() override
    {
        CQorComponent::Run();
        // Set after the base class has run, so that whatever it leaves in m_bSucceeded is
        // replaced. The run fails exactly when the file name set last equals the name given to the
        // constructor.
        m_bSucceeded = m_strFile.str() == m_strFail ? 0 : 1;
        if (!m_bSucceeded)
            SetReason("the table is damaged");
    }
    void SetProgress(IProgress*) override {}
    // Hands back the earlier value, as SetFileName does, so a caller can restore it afterwards.
    bool SetPack(bool b) override { return std::exchange(m_bPack, b); }
    bool GetPack() override { return m_bPack; }
    CText SetFileName(const char* psz) override { return std::exchange(m_strFile, CText(psz)); }
    CText GetFileName() override { return m_strFile; }

private:
    std::string m_strFail;
    bool m_bPack = false;
    CText m_strFile;
};

class SatellitePacksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
        CFileCompressor350::Register();
        UseRebuild("");
        // The folder lies beside the library's home and not inside it, so the packs do not depend
        // on that home once BecomeSatellite has destroyed the central library object.
        m_strPacks = m_pCentral->GetHome() + "-packs";
        std::filesystem::create_directories(m_strPacks);
        Fill(*m_pCentral, "C");
    }

    void TearDown() override
    {
        // The order matters: the dialog goes first, then the invoked workers are waited for, and
        // only then are the factories changed and the packs removed, which a running worker could
        // still be using.
        m_pDlg.reset();
        EXPECT_TRUE(CQorComponent::WaitForInvoked(kWaitMs));
        CMenuComponents::RegisterFactory("330", {});
        // Registered again because one test puts a factory that returns null in its place; the
        // next test must find the real compressor even if that one stopped early.
        CFileCompressor350::Register();
        std::error_code error;
        // With the error code argument, a folder that cannot be removed does not throw out of
        // TearDown.
        std::filesystem::remove_all(m_strPacks, error);
    }

    static void UseRebuild(const std::string& strFail)
    {
        // The name is captured by value, since the factory is called later, when the caller's
        // string may be gone. Each call makes a new component.
        CMenuComponents::RegisterFactory("330", [strFail] { return new CRebuildStandIn(strFail); });
    }

    // Circulation records whose codes start with pszSite.
    static void Fill(CTestLibrary& library, const std::string& strSite)
    {
        library.SetToday(10, 3, 2027);
        // Site "C" gives loans with the codes C1, CB1 and C2, CB2, a reservation with CB1 and CT1
        // and a fine for CB2. Another letter gives other codes, which is what makes the two
        // libraries' tables differ; the due date rule is the same for both.
        library.AddLoan((strSite + "1").c_str(), (strSite + "B1").c_str(), CDate(24, 3, 2027));
        library.AddLoan((strSite + "2").c_str(), (strSite + "B2").c_str(), CDate(25, 3, 2027));
        library.AddReservation((strSite + "B1").c_str(), (strSite + "T1").c_str());
        library.AddDueDateRule("A", "A", 14);
        library.AddFine((strSite + "B2").c_str(), "1.50");
        CLFinelog log;
        // A record without given fields is enough here: it keeps the fifth table from being empty.
        CLibraryBuilder::AddRecord(log, {}, {});
    }

    // Packs the central library's tables into the packs folder.
    void Pack()
    {
        C1059Component worker;
        worker.SetTargetPath(m_strPacks.c_str());
        ASSERT_TRUE(worker.Do(true));
        ASSERT_EQ(worker.m_bSucceeded, 1) << worker.GetReason().str();
    }

    // Leaves the central library for a satellite with records of its own.
    void BecomeSatellite()
    {
        // The old library object is destroyed before the new one is made, so the two never exist
        // side by side and later table reads find the satellite's records.
        m_pCentral.reset();
        m_pSatellite = std::make_unique<CTestLibrary>();
        m_pSatellite->SetParameter("MCMobile", "T");
        Fill(*m_pSatellite, "S");
    }

    // Runs worker 1057 over the packs on a framework thread; its reason.
    std::string Update(int* pnSucceeded = nullptr, bool* pAbort = nullptr)
    {
        C1057Component worker;
        worker.SetSourcePath(m_strPacks.c_str());
        if (pAbort)
            (void)worker.SetAbortPtr(pAbort);
        // Created before the worker is invoked and not signalled at first. As it is reset by hand
        // only, a worker that finishes before the wait begins is still noticed.
        CEvent done(FALSE, TRUE);
        worker.UpdateState(nullptr);
        EXPECT_TRUE(worker.Invoke(&done));
        // The worker and the event are locals of this method, so it has to wait for the thread
        // before it returns. The result and the reason are read only after this wait.
        EXPECT_TRUE(done.Lock(kWaitMs));
        if (pnSucceeded)
            *pnSucceeded = worker.m_bSucceeded;
        return worker.GetReason().str();
    }

    // Made with the fixture itself, so SetUp can already ask it for its home folder.
    std::unique_ptr<CTestLibrary> m_pCentral = std::make_unique<CTestLibrary>();
    std::unique_ptr<CTestLibrary> m_pSatellite;
    std::string m_strPacks;
    CScriptedUser m_user;
    std::unique_ptr<CSatelliteUpdateDlg> m_pDlg;
};

TEST_F(SatellitePacksTest, FiveTablesTravelFromCentralToSatellite)
{
    Pack();
    const CSnapshot central = Snapshot();
    for (const char* pszTable : kTables)
        EXPECT_FALSE(central.at(pszTable).empty()) << pszTable;
    BecomeSatellite();
    // The tables have to differ before the update; otherwise their being equal afterwards would
    // prove nothing.
    ASSERT_NE(Snapshot(), central);
    int nSucceeded = 0;
    const std::string strReason = Update(&nSucceeded);
    ASSERT_EQ(nSucceeded, 1) << strReason;
    EXPECT_EQ(Snapshot(), central);
    // The lock table was given back: this program holds it no longer than
    // it did before the update.
    EXPECT_FALSE(CALock::IsHeld());
}

TEST_F(SatellitePacksTest, PackHoldsTheTableAsOfOneMomentWhileAnotherProgramLends)
{
    // Two pipes steer the child: it reports on aStarted once enough loans are in the table, and a
    // byte on aEnd tells it to stop.
    int aStarted[2], aEnd[2];
    ASSERT_EQ(::pipe(aStarted), 0);
    ASSERT_EQ(::pipe(aEnd), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        // Another desk: appends loans until told to stop.
        ::close(aEnd[1]);
        (void)::fcntl(aEnd[0], F_SETFL, O_NONBLOCK);
        for (int n = 0;; ++n)
        {
            m_pCentral->AddLoan(("X" + std::to_string(n)).c_str(), "XB", CDate(24, 3, 2027));
            // n counts from 0, so at 20 the child has added 21 loans, X0 to X20. With the two from
            // Fill the table then holds at least 23, the lower bound checked after the update.
            if (n == 20)
                (void)!::write(aStarted[1], "s", 1);
            char c;
            // The read does not block: it gives -1 while there is nothing to read, and the loop
            // goes on lending. The stop byte gives 1, and a parent that has gone away gives 0,
            // since the child closed its own writing end; both end the child. It leaves through
            // _exit so that it runs none of the parent's clean-up or later tests.
            if (::read(aEnd[0], &c, 1) >= 0)
                ::_exit(0);
        }
    }
    char c = 0;
    // Blocks until the child has reported, so that packing starts while loans are still being
    // added.
    ASSERT_EQ(::read(aStarted[0], &c, 1), 1);
    Pack();
    (void)!::write(aEnd[1], "x", 1);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    for (int fd : {aStarted[0], aStarted[1], aEnd[0], aEnd[1]})
        ::close(fd);
    // Read after the child has ended, so the table no longer grows. It may hold loans added after
    // the pack was made.
    const std::vector<std::string> central = Rows("LLoan");

    BecomeSatellite();
    int nSucceeded = 0;
    const std::string strReason = Update(&nSucceeded);
    ASSERT_EQ(nSucceeded, 1) << strReason;
    const std::vector<std::string> unpacked = Rows("LLoan");
    // Every record the pack holds is the central record of that moment,
    // and nothing after the moment is missing in between.
    ASSERT_GE(unpacked.size(), 2u + 21u);
    // Has to come before the comparison below, which reads as many central rows as there are
    // unpacked ones and would run past the end of a shorter list. With 30 unpacked and 45 central
    // rows, the first 30 are compared.
    ASSERT_LE(unpacked.size(), central.size());
    EXPECT_TRUE(std::equal(unpacked.begin(), unpacked.end(), central.begin()));
}

TEST_F(SatellitePacksTest, PackNamesAreFoundWithoutRegardToCase)
{
    Pack();
    // Both the name and the extension change case, and the folder check of the dialog as well as
    // the worker must still find the pack.
    std::filesystem::rename(m_strPacks + "/LDueDate.zd", m_strPacks + "/LDUEDATE.ZD");
    EXPECT_TRUE(CSatelliteUpdateDlg::HoldsPacks(m_strPacks.c_str()));
    const CSnapshot central = Snapshot();
    BecomeSatellite();
    int nSucceeded = 0;
    const std::string strReason = Update(&nSucceeded);
    EXPECT_EQ(nSucceeded, 1) << strReason;
    EXPECT_EQ(Snapshot(), central);
}

TEST_F(SatellitePacksTest, FailedUpdatesLeaveTheSatellitesTablesAsTheyWere)
{
    Pack();
    BecomeSatellite();
    const CSnapshot before = Snapshot();
    const std::string strPack = m_strPacks + "/LFinelog.zd";
    std::string strBytes;
    {
        // The block closes the stream before writePack opens the same file for writing. The bytes
        // read here are what the damaging cases start from and what they restore.
        std::ifstream in(strPack, std::ios::binary);
        strBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the update reads it.
    auto writePack = [&](const std::string& str) { std::ofstream(strPack, std::ios::binary | std::ios::trunc) << str; };

    struct SCase
    {
        // A case breaks one thing before the update and mends it straight afterwards. Only the
        // beginning of the reason is compared, so the worker may add details after it.
        const char* pszName;
        std::function<void()> fnBreak;
        std::function<void()> fnMend;
        std::string strReasonStart;
    };
    // Shared by the cancel case and the call of Update, which hands its address to the worker; the
    // other cases leave it false.
    bool bAbort = false;
    const SCase aCases[] = {
        {"350 missing", [] { CMenuComponents::RegisterFactory("350", [] { return nullptr; }); },
         [] { CFileCompressor350::Register(); }, "The file compressor component could not be started"},
        {"330 missing", [] { CMenuComponents::RegisterFactory("330", [] { return nullptr; }); }, [] { UseRebuild(""); },
         "The rebuild component could not be loaded"},
        {"pack cut short", [&] { writePack(strBytes.substr(0, strBytes.size() - 8)); }, [&] { writePack(strBytes); },
         "An error occurred while running the file compressor component\r\n\r\nLFinelog"},
        {"wrong CRC",
         [&] {
             std::string str = strBytes;
             // The byte at offset 8 counts as a length, so the changed position moves with it: a
             // value of 8 gives nName 18 and changes byte 26. The cast to unsigned char keeps
             // values above 127 from turning negative.
             const size_t nName = 8 + 2 + static_cast<unsigned char>(str[8]);
             // An exclusive or with a value other than zero changes the byte whatever it was, so
             // the pack is sure to differ from the good one while its size stays the same.
             str[nName + 8] = static_cast<char>(str[nName + 8] ^ 0x5A);
             writePack(str);
         },
         [&] { writePack(strBytes); }, "An error occurred while running the file compressor component\r\n\r\nLFinelog"},
        {"cancel", [&] { bAbort = true; }, [&] { bAbort = false; }, ""},
    };
    for (const SCase& c : aCases)
    {
        c.fnBreak();
        // Starts as the opposite of the expected result, so the 0 checked below has to come from
        // the worker.
        int nSucceeded = 1;
        const std::string strReason = Update(&nSucceeded, &bAbort);
        // Mended before the checks, so that a failed expectation does not carry the fault into the
        // next case.
        c.fnMend();
        EXPECT_EQ(nSucceeded, 0) << c.pszName;
        EXPECT_EQ(strReason.substr(0, c.strReasonStart.size()), c.strReasonStart) << c.pszName << ": " << strReason;
        // All cases run on the same satellite, so each comparison also shows that the earlier
        // failures left nothing behind.
        EXPECT_EQ(Snapshot(), before) << c.pszName;
    }
}

// Cancel pressed while the packs are being unpacked: the pack being
// unpacked stops, the run ends as cancelled and no table is replaced.
TEST_F(SatellitePacksTest, CancelDuringTheUnpackLeavesTheTablesAsTheyWere)
{
    Pack();
    BecomeSatellite();
    const CSnapshot before = Snapshot();
    // The operator's Cancel as the first pack is done.
    class CCancelAfterFirstPack : public IProgress
    {
    public:
        // Holds a reference to the flag whose address the worker also gets, so setting it in Step
        // is seen by the worker during the same run.
        explicit CCancelAfterFirstPack(bool& bAbort) : m_bAbort(bAbort) {}
        void SetRange(long, int) override {}
        void SetStep(long, int) override {}
        void SetCaption(const char* pszText, int) override { m_vecCaptions.push_back(pszText ? pszText : ""); }
        void Step(long, int) override { m_bAbort = true; }
        void Reset(int) override {}
        void Init(int) override {}
        std::vector<std::string> m_vecCaptions;

    private:
        bool& m_bAbort;
    };
    bool bAbort = false;
    CCancelAfterFirstPack progress(bAbort);
    C1057Component worker;
    worker.SetSourcePath(m_strPacks.c_str());
    worker.SetProgress(&progress);
    (void)worker.SetAbortPtr(&bAbort);
    ASSERT_TRUE(worker.Do(true));
    EXPECT_EQ(worker.m_bSucceeded, 0);
    EXPECT_EQ(worker.GetReason().str(), "The update from central was cancelled; the tables are as they were.");
    // The first pack unpacked, the second begun and stopped.
    EXPECT_EQ(progress.m_vecCaptions.size(), 2u);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SatellitePacksTest, AnotherProgramOnTheLibraryStopsTheUpdate)
{
    Pack();
    BecomeSatellite();
    const CSnapshot before = Snapshot();
    // This program takes its own hold first, to show later that the update neither trips over it
    // nor loses it.
    ASSERT_TRUE(CALock::Hold());
    int aReady[2], aEnd[2];
    ASSERT_EQ(::pipe(aReady), 0);
    ASSERT_EQ(::pipe(aEnd), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        // A second program: it holds the lock table as every program does.
        CALock lock;
        // The answer travels through the pipe, because a failed expectation in the child would not
        // reach the parent's test result.
        const char c = lock.Use(1, 1) ? 'y' : 'n';
        (void)!::write(aReady[1], &c, 1);
        char cEnd;
        (void)!::read(aEnd[0], &cEnd, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(aReady[0], &c, 1), 1);
    // Without the child's hold on the table the refusal below would have another cause, so the
    // test stops here.
    ASSERT_EQ(c, 'y');
    int nSucceeded = 1;
    (void)Update(&nSucceeded);
    EXPECT_EQ(nSucceeded, 0);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(CALock::IsHeld()); // this program's hold is taken back

    (void)!::write(aEnd[1], "x", 1);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    for (int fd : {aReady[0], aReady[1], aEnd[0], aEnd[1]})
        ::close(fd);
    // With the other program gone, the update goes ahead despite this
    // program's own hold.
    const std::string strReason = Update(&nSucceeded);
    EXPECT_EQ(nSucceeded, 1) << strReason;
    // Gives back the hold taken at the start. It belongs to the whole program and not to the
    // fixture, and another test expects that none is left.
    CALock::Release();
}

TEST_F(SatellitePacksTest, RebuildFailureNamesTheTable)
{
    Pack();
    BecomeSatellite();
    UseRebuild("LReserve");
    int nSucceeded = 1;
    EXPECT_EQ(Update(&nSucceeded), "An error occurred while running the rebuild component\r\n\r\nLReserve");
    EXPECT_EQ(nSucceeded, 0);
}

TEST_F(SatellitePacksTest, UpdateDialogNeedsAllFivePacks)
{
    Pack();
    BecomeSatellite();
    m_pDlg = std::make_unique<CSatelliteUpdateDlg>(false);
    ASSERT_TRUE(m_pDlg->Create());
    CWnd* pOK = m_pDlg->GetDlgItem(IDOK);
    m_pDlg->m_editPath.SetWindowText(m_strPacks.c_str()); // no trailing separator
    EXPECT_TRUE(pOK->IsWindowEnabled());
    m_pDlg->m_editPath.SetWindowText((m_strPacks + "/").c_str());
    EXPECT_TRUE(pOK->IsWindowEnabled());
    std::filesystem::remove(m_strPacks + "/LFineled.zd");
    // The same path is entered again, because the dialog looks at the folder when its text is set
    // and the pack was removed after that.
    m_pDlg->m_editPath.SetWindowText(m_strPacks.c_str());
    EXPECT_FALSE(pOK->IsWindowEnabled());
    m_pDlg->m_editPath.SetWindowText("");
    EXPECT_FALSE(pOK->IsWindowEnabled());
}

TEST_F(SatellitePacksTest, DataDirectoryIsRefusedAsTargetAndNothingIsDeleted)
{
    const CSnapshot before = Snapshot();
    m_pDlg = std::make_unique<CSatelliteUpdateDlg>(true);
    ASSERT_TRUE(m_pDlg->Create());
    // The same folder written differently, with a "." step and a closing slash, so comparing the
    // two paths as plain text would not recognise it.
    m_pDlg->m_editPath.SetWindowText((m_pCentral->GetHome() + "/./LZEMAR/").c_str());
    // Announced before the click, since the box appears while the click is being handled.
    m_user.ExpectMessageBox(
        "The target folder is the library's data folder; choose another folder for the update files.", IDOK,
        "Error attempting to export files");
    m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(m_pDlg->IsRunning());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SatellitePacksTest, SatelliteUpdateDialogPacksAndRemembersTheFolder)
{
    m_pDlg = std::make_unique<CSatelliteUpdateDlg>(true);
    ASSERT_TRUE(m_pDlg->Create());
    m_pDlg->m_editPath.SetWindowText(m_strPacks.c_str());
    m_user.ExpectMessageBox("Export completed successfully", IDOK, "Satellite update");
    m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The click returns while the worker may still be running, so the test waits for the closing
    // message and then handles messages until the dialog reports the end of the run.
    ASSERT_TRUE(m_user.WaitForMessageBoxes(1, kWaitMs));
    ASSERT_TRUE(PumpMessagesUntil([this] { return !m_pDlg->IsRunning(); }, kWaitMs));
    EXPECT_TRUE(CSatelliteUpdateDlg::HoldsPacks(m_strPacks.c_str()));
    EXPECT_EQ(CQorControl::m_sParams.GetMCDBPath().str(), m_strPacks);
}

TEST_F(SatellitePacksTest, UpdateFromCentralDialogReplacesTheTables)
{
    Pack();
    const CSnapshot central = Snapshot();
    BecomeSatellite();
    m_pDlg = std::make_unique<CSatelliteUpdateDlg>(false);
    ASSERT_TRUE(m_pDlg->Create());
    m_pDlg->m_editPath.SetWindowText(m_strPacks.c_str());
    m_user.ExpectMessageBox("Import completed successfully", IDOK, "Update from central");
    m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The path field is locked while the run is under way and usable again once IsRunning turns
    // false, as checked further down.
    EXPECT_FALSE(m_pDlg->GetDlgItem(IDC_IMPORT_PATH)->IsWindowEnabled());
    ASSERT_TRUE(m_user.WaitForMessageBoxes(1, kWaitMs));
    ASSERT_TRUE(PumpMessagesUntil([this] { return !m_pDlg->IsRunning(); }, kWaitMs));
    EXPECT_TRUE(m_pDlg->GetDlgItem(IDC_IMPORT_PATH)->IsWindowEnabled());
    EXPECT_EQ(Snapshot(), central);
    EXPECT_EQ(CQorControl::m_sParams.GetMCDBPath().str(), m_strPacks);
}

// Browse asks for a pack file under the dialog's own title and takes its
// folder: a file to save at the central library, a pack to open at a
// satellite.
TEST_F(SatellitePacksTest, BrowseNamesWhatItAsksForAndTakesTheFolder)
{
    const struct
    {
        bool bCentral;
        UINT nTemplate;
        const char* pszTitle;
        size_t nFilters;
        int nPathID;
    } aCases[] = {{true, CFileDialog::IDD_FILE_SAVE, "Export destination path", 0, IDC_EXPORT_PATH},
                  {false, CFileDialog::IDD_FILE_OPEN, "Import source path", 1, IDC_IMPORT_PATH}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszTitle);
        m_pDlg = std::make_unique<CSatelliteUpdateDlg>(c.bCentral);
        ASSERT_TRUE(m_pDlg->Create());
        // Set up before the click, because the chooser is modal: the click returns only after this
        // handler has answered.
        m_user.OnModal(c.nTemplate, [&](CWnd* pWnd) -> INT_PTR {
            auto* pChooser = static_cast<CFileDialog*>(pWnd);
            EXPECT_EQ(pChooser->GetTitle(), CText(c.pszTitle));
            EXPECT_EQ(pChooser->GetFilters().size(), c.nFilters);
            // No pack is written in this test, so the name is only a path. The dialog is expected
            // to drop "/LLoan.zd" and keep the folder.
            pChooser->SetPathName((m_strPacks + "/LLoan.zd").c_str());
            return IDOK;
        });
        m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(c.bCentral ? IDC_EXPORT_PATH_BROWSE : IDC_IMPORT_PATH_BROWSE,
                                                   BN_CLICKED), 0);
        EXPECT_EQ(m_pDlg->GetDlgItemText(c.nPathID), m_strPacks);
        m_pDlg.reset();
    }
}

TEST_F(SatellitePacksTest, EachEntryOnlyAtItsSite)
{
    C059Component central;
    C1058Component satellite;
    EXPECT_TRUE(central.IsRunnable());
    EXPECT_FALSE(satellite.IsRunnable());
    // These names and positions, 10 and 15, are the ones that kel --list prints for the two
    // entries.
    EXPECT_EQ(central.GetAliasPart(0, 2).str(), "Satellite update");
    EXPECT_EQ(central.GetAliasPosition(0), 10u);
    EXPECT_EQ(satellite.GetAliasPart(0, 2).str(), "Update from central");
    EXPECT_EQ(satellite.GetAliasPosition(0), 15u);
    // The same two components are asked again after the change, so the role has to be read at each
    // call and not kept from their construction.
    m_pCentral->SetParameter("MCMobile", "T");
    EXPECT_FALSE(central.IsRunnable());
    EXPECT_TRUE(satellite.IsRunnable());
}

} // namespace
