// The circulation desk's main road over a fixture library: a borrower then an
// item starts the loan chain, the desk follows the workers' reports, records
// the loan with "2091" on the UI thread and lists it; a failing worker stops
// the loan with its message; entries typed during a chain wait their turn;
// a failed start leaves the desk ready; the due-date cache follows the day.
#include "CirculateDlgTestSupport.h"

#include "QORDB32/QorException.h"
#include "outside/PictureControl.h"
#include "outside/ReportPrinter.h"
#include "win/Sync.h"

#include <QCoreApplication>
#include <atomic>
#include <filesystem>
#include <QImage>
#include <QWidget>

using namespace desktest;

namespace
{

class CCirculateDlgTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_library.AddBorrower("B1");
        m_library.AddTitle("T1");
        m_library.AddCopy("C1", "T1");
        m_library.AddCopy("C2", "T1");
    }
};

TEST_F(CCirculateDlgTest, BorrowerThenItemRecordsTheLoanOnTheUIThread)
{
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    // The borrower is settled when Scan returns, so no wait is needed here. An item only starts
    // its chain: the desk is busy in state 2 until WaitIdle has pumped the workers' reports, so
    // those two checks must stand before it.
    ASSERT_EQ(desk.GetBorrowerState(), 7);
    EXPECT_EQ(desk.GetBorrower(), "B1");

    Scan("C1");
    EXPECT_TRUE(desk.IsBusy());
    EXPECT_EQ(desk.GetTransactionState(), 2);
    ASSERT_TRUE(WaitIdle());

    EXPECT_EQ(RecordedBarcodes(), std::vector<std::string>{"C1"});
    // CRecordingWorker counts a run here whenever IsUIThread() is false, so 0 together with one
    // recorded barcode proves where 2091 ran.
    EXPECT_EQ(m_recorded.nOffUIThread, 0);
    const std::vector<std::string> lines = LoanLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 3), "C1\t");
    EXPECT_EQ(desk.GetLoansPanel()->m_lbLoans.GetCurSel(), 0);
    EXPECT_EQ(desk.GetLoansCounted(), 1);
    EXPECT_EQ(desk.GetTransactionState(), 0);
    EXPECT_EQ(desk.GetQueuedInputCount(), 0u);
}

TEST_F(CCirculateDlgTest, BookHireMembersLoansPrintWhenTheMemberLeaves)
{
    m_library.AddBorrower("H1", {{"BHMEMBER", "T"}});
    // The recorder asks for the slip as it does for a book-hire member.
    SetRule(2090, [](CLoanWorker& worker, bool&) { worker.GetLoanDetail()->SetPrintLoans(true); });
    int nPrinters = 0;
    // The factory holds nPrinters by reference and counts how often a report printer is asked for;
    // it must not be called once this test has returned.
    CMenuComponents::RegisterFactory("401", [&nPrinters] {
        ++nPrinters;
        return new CQorComponent("401", 1, false);
    });
    CCirculateDlg& desk = OpenDesk();
    for (const auto& [pszBorrower, nWant] : {std::pair{"B1", 0}, std::pair{"H1", 1}})
    {
        SCOPED_TRACE(pszBorrower);
        nPrinters = 0;
        Scan(pszBorrower);
        ASSERT_EQ(desk.GetBorrowerState(), 7);
        Scan("C1");
        ASSERT_TRUE(WaitIdle());
        ASSERT_EQ(LoanLines().size(), 1u);
        // The stand-in is no report printer: a slip asked of it ends in the
        // desk's report error, which is enough to see the slip was asked for.
        if (nWant)
            m_user.ExpectMessageBox("The report printer could not be started", IDOK);
        Scan("FINISH");
        EXPECT_EQ(desk.GetBorrowerState(), 0);
        EXPECT_EQ(nPrinters, nWant);
    }
    m_pDesk.reset();
    CReportPrinter::Register();
}

TEST_F(CCirculateDlgTest, FailingWorkerStopsTheLoanWithItsMessageAndNoRecording)
{
    // The rule does two things: it leaves the text the operator will see and clears bOk, which
    // stops the chain. 2091 notes every loan it is run for, so the empty list below shows it was
    // not reached.
    SetRule(2085, [](CLoanWorker& worker, bool& bOk) {
        worker.GetLoanDetail()->AddMessage("Unauthorised loan", CLoanDetail::MSG_ERROR);
        bOk = false;
    });
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    Scan("C1");
    ASSERT_TRUE(WaitIdle());

    EXPECT_TRUE(RecordedBarcodes().empty());
    EXPECT_TRUE(LoanLines().empty());
    EXPECT_EQ(desk.GetMessageText(), "Unauthorised loan");
    EXPECT_EQ(desk.GetMessageIcon(), CCirculationPrompt::ICON_STOP);
    EXPECT_EQ(desk.GetLoansCounted(), 0);
    EXPECT_EQ(desk.GetTransactionState(), 0);
}

TEST_F(CCirculateDlgTest, ItemScannedDuringAChainIsLentAfterIt)
{
    // Unset at first and manual-reset, so once set it stays set, and a worker that comes to Lock
    // late still passes. The rule holds it by reference: the test must see the desk idle before it
    // returns.
    CEvent gate(FALSE, TRUE);
    SetRule(2083, [&gate](CLoanWorker& worker, bool&) {
        if (worker.GetLoanDetail()->GetBarcode() == "C1")
            (void)gate.Lock(kWaitMs);
    });
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    Scan("C1");
    Scan("C2");
    // C2 alone would make 1: the entry whose chain is running stays counted until that chain ends.
    EXPECT_EQ(desk.GetQueuedInputCount(), 2u);
    EXPECT_TRUE(RecordedBarcodes().empty());

    gate.SetEvent();
    // Idleness alone could be seen between the two chains, so both recordings are waited for as
    // well.
    ASSERT_TRUE(PumpMessagesUntil([&] { return RecordedBarcodes().size() == 2 && !desk.IsBusy(); }, kWaitMs));
    EXPECT_EQ(RecordedBarcodes(), (std::vector<std::string>{"C1", "C2"}));
    EXPECT_EQ(LoanLines().size(), 2u);
    EXPECT_EQ(desk.GetQueuedInputCount(), 0u);
}

// Item first: the next barcode is lent as an item not in the catalogue, so
// the chain starts at 2080; a catalogued copy without Item starts at 2081.
TEST_F(CCirculateDlgTest, HeadOfTheLoanChainFollowsTheItemButton)
{
    // Keeps the number of the first worker to run. With Item first, 2080 turns 0 into 2080 and
    // 2081 then fails its exchange; without it 2081 finds 0. nNone is fresh on each call because a
    // failed exchange overwrites it.
    std::atomic<int> nHead{0};
    for (int nNumber : {2080, 2081})
        SetRule(nNumber, [&nHead, nNumber](CLoanWorker&, bool&) {
            int nNone = 0;
            nHead.compare_exchange_strong(nNone, nNumber);
        });
    struct SCase
    {
        bool bItemFirst;
        const char* pszBarcode;
        int nHead;
        const char* pszLabel;
    };
    for (const SCase& c : {SCase{true, "NEW1", 2080, "Enter ITEM barcode"}, SCase{false, "C1", 2081, "Enter barcode"}})
    {
        SCOPED_TRACE(c.pszBarcode);
        nHead = 0;
        CCirculateDlg& desk = OpenDesk();
        Scan("B1");
        ASSERT_EQ(desk.GetBorrowerState(), 7);
        if (c.bItemFirst)
        {
            Scan("ITEM");
            EXPECT_EQ(desk.GetTransactionState(), 1);
        }
        Scan(c.pszBarcode);
        ASSERT_TRUE(desk.IsBusy());
        EXPECT_EQ(desk.GetPromptLabel(), c.pszLabel);
        EXPECT_FALSE(desk.GetDlgItem(CCirculateDlg::IDC_NAME)->IsWindowEnabled());
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(nHead, c.nHead);
        EXPECT_EQ(RecordedBarcodes().back(), c.pszBarcode);
        EXPECT_EQ(desk.GetPromptLabel(), "Enter barcode");
        EXPECT_EQ(desk.GetTransactionState(), 0);
        EXPECT_TRUE(desk.GetDlgItem(CCirculateDlg::IDC_NAME)->IsWindowEnabled());
        m_pDesk.reset();
    }
}

TEST_F(CCirculateDlgTest, FailedStartLeavesTheDeskReadyForTheNextItem)
{
    // A factory that gives null makes the start of the chain itself fail. Scan calls OnSearch
    // directly, so the exception comes straight out to the test.
    CMenuComponents::RegisterFactory("2081", []() -> CQorComponent* { return nullptr; });
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    try
    {
        Scan("C1");
        ADD_FAILURE() << "the start did not fail";
    }
    catch (const CQorException& e)
    {
        EXPECT_STREQ(e.what(), "Unable to create component: 2081");
        EXPECT_STREQ(e.GetCaption(), "Loan failure");
    }
    EXPECT_FALSE(desk.IsBusy());
    EXPECT_EQ(desk.GetTransactionState(), 0);
    EXPECT_EQ(desk.GetQueuedInputCount(), 0u);

    // An empty rule puts a pass-through worker back in place of the null factory. Only C2 is
    // recorded afterwards, so the entry that failed was dropped and not tried again.
    SetRule(2081, {});
    Scan("C2");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(RecordedBarcodes(), std::vector<std::string>{"C2"});
}

TEST_F(CCirculateDlgTest, DueDateCacheFollowsTheDayBeforeALoanStarts)
{
    m_library.AddBorrowerCategory("A");
    m_library.AddLoanCategory("A");
    m_library.AddDueDateRule("A", "A", 7);
    CCirculateDlg& desk = OpenDesk();
    ASSERT_EQ(desk.GetDueDates().count("AA"), 1u);
    // A copy, since the cached date itself changes with the day: 10 March moves to 11 March 2027,
    // and the difference must be 1. It is checked before WaitIdle because the cache is renewed as
    // the loan starts.
    const CDate opened = desk.GetDueDates().at("AA");

    m_library.SetToday(11, 3, 2027);
    Scan("B1");
    Scan("C1");
    EXPECT_EQ(desk.GetDueDateDay(), CDate(11, 3, 2027));
    EXPECT_EQ(desk.GetDueDates().at("AA") - opened, 1);
    ASSERT_TRUE(WaitIdle());
}

TEST_F(CCirculateDlgTest, StatusReportsEndTheChainOnlyWhenNoWorkerRuns)
{
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    // Hold the chain at its head so the test's own reports come first.
    CEvent gate(FALSE, TRUE);
    SetRule(2081, [&gate](CLoanWorker&, bool&) { (void)gate.Lock(kWaitMs); });
    Scan("C1");
    ASSERT_TRUE(PumpMessagesUntil([&] { return desk.GetRunningWorkerCount() == 1; }, kWaitMs));

    // Both reports name 2080, which is not in this chain; with 2081 held at the gate neither may
    // end it.
    desk.OnWorkerStatus(2080, 0);
    desk.OnWorkerStatus(2080, 15);
    EXPECT_TRUE(desk.IsBusy()); // 2081 still runs
    gate.SetEvent();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(RecordedBarcodes(), std::vector<std::string>{"C1"});
}

TEST_F(CCirculateDlgTest, RenewalAskedByTheLoansListWaitsForItsChain)
{
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RESERVATIONS);
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 7);
    const CText strBarcode("C1");
    // SendMessage returns only after the handler has seen the chain through, so the loan is
    // already recorded with no WaitIdle, and the pointer to the local text stays valid throughout.
    const LRESULT nResult = desk.SendMessage(WM_CIRC_ENTER_LOAN, 0, reinterpret_cast<LPARAM>(strBarcode.c_str()));
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(RecordedBarcodes(), std::vector<std::string>{"C1"});
    EXPECT_FALSE(desk.IsBusy());
    EXPECT_EQ(desk.GetMode(), CCirculateDlg::MODE_RESERVATIONS);
}

TEST_F(CCirculateDlgTest, RemoveLoanLineTakesExactBarcodesOnly)
{
    CCirculateDlg& desk = OpenDesk();
    CListBox& list = desk.GetLoansPanel()->m_lbLoans;
    // Two C1 lines stand together and one is last, so a loop that skips a line after a removal
    // would be caught; C10 catches a match on the beginning only.
    for (const char* psz : {"C1\tx", "C1\ty", "C10\tz", "C2\tw", "C1\tv"})
        list.AddString(psz);
    auto* pText = new CText("C1");
    desk.SendMessage(WM_CIRC_REMOVE_LOAN, 0, reinterpret_cast<LPARAM>(pText));
    EXPECT_EQ(LoanLines(), (std::vector<std::string>{"C10\tz", "C2\tw"}));
}

TEST_F(CCirculateDlgTest, RendersTheLoanDeskWithABorrower)
{
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    auto* pWidget = static_cast<QWidget*>(desk.GetNativeWidget());
    ASSERT_NE(pWidget, nullptr);
    pWidget->show();
    QCoreApplication::processEvents();
    const QImage image = pWidget->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString strPath = QCoreApplication::applicationDirPath() + "/CirculateDlgLoanDesk.png";
    EXPECT_TRUE(image.save(strPath)) << strPath.toStdString();
}

// The borrower's photo comes from the image directory only: a name that
// leaves it (through ".." or as an absolute path) shows no picture, though
// the file it names is there.
TEST_F(CCirculateDlgTest, PhotoComesFromTheImageDirectoryOnly)
{
    m_library.SetParameter("BIPath", "pictures");
    const std::filesystem::path home(m_library.GetHome());
    std::filesystem::create_directories(home / "pictures");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(QString::fromStdString((home / "pictures" / "face.png").string()), "PNG"));
    ASSERT_TRUE(image.save(QString::fromStdString((home / "outside.png").string()), "PNG"));
    const std::string strAbsolute = (home / "outside.png").string();
    // A path cut short by the field would name no file, and P3 would then pass without the
    // absolute path being tried.
    ASSERT_LE(strAbsolute.size(), 80u); // fits IMAGEFILE
    struct SCase
    {
        const char* pszBarcode;
        std::string strFile;
        bool bShown;
    };
    const SCase aCases[] = {{"P1", "face.png", true}, {"P2", "../outside.png", false}, {"P3", strAbsolute, false}};
    for (const SCase& c : aCases)
        m_library.AddBorrower(c.pszBarcode, {{"IMAGEFILE", c.strFile}});
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.strFile);
        CCirculateDlg& desk = OpenDesk();
        Scan(c.pszBarcode);
        ASSERT_EQ(desk.GetBorrower(), c.pszBarcode);
        auto* pPhoto = dynamic_cast<CImgCtrl*>(desk.GetDlgItem(CCirculateDlg::IDC_PHOTO));
        ASSERT_NE(pPhoto, nullptr);
        EXPECT_EQ(pPhoto->IsLoaded(), c.bShown);
        EXPECT_EQ(pPhoto->GetFilename().IsEmpty(), !c.bShown);
    }
}

} // namespace
