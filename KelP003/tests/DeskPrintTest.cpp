// Desk printing: what the desk answers the slip's layout (views and texts,
// the address joined as the slip prints it), the loan slip printed through
// the shipped layout to a PDF file, the empty slip, the resource-box report
// in returns mode, and the day's counts written into the calendar on close.
#include "CirculateDlgTestSupport.h"
#include "DeskPrintSupport.h"

#include "KelRept/ReportDatabase.h"
#include "KelRept/ReportInterfaces.h"
#include "QORDB32/Date.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LNonStud.h"
#include "outside/289ResourceBoxReport.h"
#include "outside/ReportPrinter.h"
#include "testing/PdfReport.h"
#include "testing/ScriptedPrinter.h"

#include <cstring>
#include <filesystem>
#include <map>

using namespace desktest;

namespace
{

// What the stand-in report printer read from the desk.
struct SSlipRead
{
    // Filled through a pointer the printer holds, so the test owns this struct and can still read
    // it once the printer component is gone.
    CText strFile;
    CText strPrefix;
    // Counts AddOutput calls. Zero after PrintLoanSlip shows that the desk stopped before it set
    // up an output, which is how the tests tell a refused print from one that ran.
    int nOutputs = 0;
    std::vector<std::string> vecShelf;  // "LOAN": barcode/location per record
    std::vector<std::string> vecDue;    // "LOAN_DUEDATE": barcode/due date
    // True when the desk answers null for "LOANS", a name one letter away from the valid "LOAN".
    bool bOtherNull = false;
    std::map<std::string, std::string> mapTexts;
};

// "401" that reads the desk's report data as a layout would, and prints
// nothing.
class CReadingPrinter : public CQorComponent, public IReportPrinter
{
public:
    explicit CReadingPrinter(SSlipRead* pRead) : CQorComponent("401", 1, false), m_pRead(pRead) {}

    // The cast to IReportPrinter has to happen here: the class has two bases, so that interface
    // may sit at another address than the component, and a caller holding a void* can no longer
    // adjust it. A null or different name goes to the base class.
    void* ConvertTo(const char* pszName) override
    {
        if (pszName && std::strcmp(pszName, "IReportPrinter") == 0)
            return static_cast<IReportPrinter*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    void SetDatabase(IReportDatabase* pDB) override { m_pDB = pDB; }
    CText SetReportFile(const char* psz) override { return m_pRead->strFile = psz; }
    CText SetReportPrefix(const char* psz) override { return m_pRead->strPrefix = psz; }
    void AddOutput(CQorComponent* pOutput) override
    {
        ++m_pRead->nOutputs;
        delete pOutput;
    }
    // Uses m_pDB without a check, so SetDatabase has to come before Run.
    void Run() override
    {
        // Each tuple holds the view to ask for, the list that receives its rows and the field put
        // after the barcode, so a row reads like "C2/ABC" or "C1/20270315".
        for (auto [pszName, pVec, pszSecond] : {std::tuple{"LOAN", &m_pRead->vecShelf, "LOCATION"},
                                                std::tuple{"LOAN_DUEDATE", &m_pRead->vecDue, "DUEDATE"}})
        {
            CDBViewOuter* pView = m_pDB->GetDBFile(pszName);
            // A view the desk does not know starts the loop with 0, so its list stays empty and
            // Skip is not reached on a null pointer.
            for (int bOn = pView ? pView->GoTop() : 0; bOn; bOn = pView->Skip(1))
                pVec->push_back((pView->GetString("BARCODE") + "/" + pView->GetString(pszSecond)).str());
        }
        m_pRead->bOtherNull = m_pDB->GetDBFile("LOANS") == nullptr;
        // "UNKNOWN" is asked on purpose, to fix that a name the desk does not know gives an empty
        // text.
        for (const char* pszName : {"CRITERIA", "NAME", "BARCODE", "SURNAME_GIVENNAME", "ADDRESS", "DATE", "UNKNOWN"})
            m_pRead->mapTexts[pszName] = m_pDB->Retrieve(pszName).str();
        m_bSucceeded = 1;
    }

private:
    SSlipRead* m_pRead;
    IReportDatabase* m_pDB = nullptr;
};

// "289" that keeps the box it was given.
class CDeskPrintRecordingBoxReport : public CResourceBoxReport289
{
public:
    explicit CDeskPrintRecordingBoxReport(std::string* pBox) : m_pBox(pBox) {}
    // The "box:" prefix separates a call with an empty or null barcode, which leaves "box:", from
    // no call at all, which leaves the test's string empty.
    void SetBarcode(const char* pszBarcode) override
    {
        *m_pBox = std::string("box:") + (pszBarcode ? pszBarcode : "");
        CResourceBoxReport289::SetBarcode(pszBarcode);
    }

private:
    std::string* m_pBox;
};

class CDeskPrintTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        AddExternal("E1", "Suburb");
        AddExternal("E2", "");
        // I1 gets an institution name but no address record, which gives the case where the
        // address lines are all empty.
        m_library.AddBorrower("I1", {{"INTEXT", "I"}, {"INSTITUTION", "Hill School"}});
        m_library.AddTitle("T1", "Zebra");
        m_library.AddTitle("T2", "Kites");
        // By location C2 (ABC) comes before C1 (ADL), while by class number and due date C1 comes
        // first. A view in the wrong order therefore shows up in the tests.
        m_library.AddCopy("C1", "T1", {{"LOCATION", "ADL"}, {"DEWCLASS", "100"}, {"CALLNO", "100 ZEB"}});
        m_library.AddCopy("C2", "T2", {{"LOCATION", "ABC"}, {"DEWCLASS", "200"}, {"CALLNO", "200 KIT"}});
    }

    void TearDown() override
    {
        CReportPrinter::Register();
        CResourceBoxReport289::Register();
        CMenuComponents::RegisterFactory("406", {});
        CDeskTest::TearDown();
    }

    // An external borrower with an address of its own; line 3 is pszLine3.
    void AddExternal(const char* pszBarcode, const char* pszLine3)
    {
        m_library.AddBorrower(pszBarcode, {{"INTEXT", "E"}});
        CLNonStud address;
        CTestLibrary::AddRecord(address,
                                {{"BARCODE", pszBarcode}, {"STNUM", "12"}, {"STNAME", "High St"}, {"ADDR1", "Flat 2"},
                                 {"ADDR2", pszLine3}, {"ADDR3", "Town"}, {"POSTCODE", "1234"}},
                                {});
    }

    // The borrower at the desk with the two loans of this visit.
    void LendBoth(const char* pszBorrower)
    {
        Scan(pszBorrower);
        // A failed ASSERT here leaves this helper but not the calling test, which then goes on
        // with an empty loans list.
        ASSERT_EQ(m_pDesk->GetBorrowerState(), 7);
        CListBox& lines = m_pDesk->GetLoansPanel()->m_lbLoans;
        // The rows go straight into the list box as tab-separated columns, and this helper lends
        // nothing itself. C2 is added first although it is due later, so a slip in due date order
        // has to have been sorted.
        lines.AddString("C2\t20/03/2027\t200 KIT\t1\tA\tKites");
        lines.AddString("C1\t15/03/2027\t100 ZEB\t\tA\tZebra");
    }

    void ReadWithStandIns(SSlipRead& read)
    {
        CMenuComponents::RegisterFactory("401", [&read] { return new CReadingPrinter(&read); });
        CMenuComponents::RegisterFactory("406", [] { return new CQorComponent("406", 1, false); });
    }
};

TEST_F(CDeskPrintTest, SlipDataAnswersTheLayoutByName)
{
    SSlipRead read;
    ReadWithStandIns(read);
    OpenDesk();
    LendBoth("E1");
    m_pDesk->PrintLoanSlip();
    ExpectNoMessageBoxes(m_user);

    EXPECT_EQ(read.strFile, CText(".\\RZEMAR\\CIRCLD01.ZMT"));
    EXPECT_EQ(read.strPrefix, CText("CIRCLD"));
    EXPECT_EQ(read.nOutputs, 1);
    EXPECT_EQ(read.vecShelf, (std::vector<std::string>{"C2/ABC", "C1/ADL"}));
    // C1 is due on 15 March and C2 on 20 March, so C1 leads here although C2 was added first. The
    // list's 15/03/2027 arrives as 20270315.
    EXPECT_EQ(read.vecDue, (std::vector<std::string>{"C1/20270315", "C2/20270320"}));
    EXPECT_TRUE(read.bOtherNull);
    const std::map<std::string, std::string> mapWant = {
        {"CRITERIA", "To: SurnameE1, Given"},
        {"NAME", "Given SurnameE1"},
        {"BARCODE", "E1"},
        {"SURNAME_GIVENNAME", "SurnameE1, Given"},
        {"ADDRESS", "12 High St\r\nFlat 2\r\nSuburb Town 1234"},
        {"DATE", "10 March 2027"},
        {"UNKNOWN", ""},
    };
    EXPECT_EQ(read.mapTexts, mapWant);
}

// The slip's report data as the layout processor asks for it, on the
// thread the desk answered it.
class CThreadCheckingDesk : public CCirculateDlg
{
public:
    using CCirculateDlg::CCirculateDlg;
    // The printer in the test below asks from a thread of its own. A count of zero therefore means
    // the questions were carried over to the UI thread before they reached the desk.
    CDBViewOuter* GetDBFile(const char* pszName) override
    {
        m_nOffUIThread += IsUIThread() ? 0 : 1;
        return CCirculateDlg::GetDBFile(pszName);
    }
    CText Retrieve(const char* pszName) override
    {
        m_nOffUIThread += IsUIThread() ? 0 : 1;
        return CCirculateDlg::Retrieve(pszName);
    }
    int m_nOffUIThread = 0;
};

// The printer pumps messages while the slip prints: the operator presses
// Print again and scans the next borrower. The second start is refused
// (Print is off meanwhile), the first print reads its own table and the
// borrower it started with to the end, every question is answered on the
// desk's thread, and the table is gone afterwards.
TEST_F(CDeskPrintTest, SecondPrintDuringAPrintIsRefusedAndTheFirstReadsItsOwnSlip)
{
    deskprinttest::SPumpedRead read;
    // Starts as true so that the check for false also fails if the callback during the print never
    // runs.
    bool bPrintEnabledDuring = true;
    CMenuComponents::RegisterFactory("401", [&] {
        return new deskprinttest::CPumpingReadPrinter(&read, "LOAN", "LOCATION", "BARCODE", [&] {
            bPrintEnabledDuring = m_pDesk->GetDlgItem(CCirculateDlg::IDC_PRINT)->IsWindowEnabled();
            // Posted rather than sent, so the press waits in the queue like an operator's click
            // and is handled by the pumping on the next line, while the first print is still
            // inside Run.
            m_pDesk->PostMessage(WM_COMMAND, MAKEWPARAM(CCirculateDlg::IDC_PRINT, BN_CLICKED));
            PumpWaitingMessages();
            Scan("E2");
        });
    });
    CMenuComponents::RegisterFactory("406", [] { return new CQorComponent("406", 1, false); });
    // Made by hand because the test needs the derived desk. The reference is kept since m_pDesk
    // knows it by its base type, which has no m_nOffUIThread.
    auto pDesk = std::make_unique<CThreadCheckingDesk>(nullptr, nullptr, CCirculateDlg::MODE_LOANS, 0);
    CThreadCheckingDesk& desk = *pDesk;
    m_pDesk = std::move(pDesk);
    ASSERT_TRUE(m_pDesk->Create());
    LendBoth("E1");

    m_pDesk->SendMessage(WM_COMMAND, MAKEWPARAM(CCirculateDlg::IDC_PRINT, BN_CLICKED), 0);
    ExpectNoMessageBoxes(m_user);
    EXPECT_EQ(read.nRuns, 1);
    EXPECT_FALSE(bPrintEnabledDuring);
    EXPECT_EQ(read.vecRows, (std::vector<std::string>{"C2/ABC", "C1/ADL"}));
    EXPECT_EQ(read.strText, "E1");
    EXPECT_EQ(desk.m_nOffUIThread, 0);
    // Checked before the next line because an empty path does not exist either, and that check
    // would then pass with no table ever read.
    EXPECT_FALSE(read.strTable.empty());
    EXPECT_FALSE(std::filesystem::exists(read.strTable));

    // Over: the next borrower's slip prints.
    EXPECT_EQ(m_pDesk->GetBorrower(), "E2");
    EXPECT_TRUE(m_pDesk->GetDlgItem(CCirculateDlg::IDC_PRINT)->IsWindowEnabled());
    // E2 needs a row of its own, since a slip without rows ends in the "Nothing to print."
    // message.
    m_pDesk->GetLoansPanel()->m_lbLoans.AddString("C1\t15/03/2027\t100 ZEB\t\tA\tZebra");
    m_pDesk->SendMessage(WM_COMMAND, MAKEWPARAM(CCirculateDlg::IDC_PRINT, BN_CLICKED), 0);
    // The printer adds to vecRows on each run but overwrites strText, so the second print is
    // judged by the run count and the text.
    EXPECT_EQ(read.nRuns, 2);
    EXPECT_EQ(read.strText, "E2");
}

TEST_F(CDeskPrintTest, SlipNamesAndAddressesByBorrowerKind)
{
    struct SCase
    {
        const char* pszBorrower;
        const char* pszName;
        const char* pszAddress;
        const char* pszWhy;
    };
    const SCase aCases[] = {
        {"E1", "Given SurnameE1", "12 High St\r\nFlat 2\r\nSuburb Town 1234", "lines 3 and 4 share a line"},
        {"E2", "Given SurnameE2", "12 High St\r\nFlat 2 Town 1234", "an empty line 3 joins lines 2 and 4"},
        {"I1", "Hill School", "\r\n ", "an institution by its name; its empty lines keep their joins"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        SSlipRead read;
        ReadWithStandIns(read);
        OpenDesk();
        LendBoth(c.pszBorrower);
        m_pDesk->PrintLoanSlip();
        EXPECT_EQ(read.mapTexts["NAME"], c.pszName);
        EXPECT_EQ(read.mapTexts["ADDRESS"], c.pszAddress);
        m_pDesk.reset();
    }
}

TEST_F(CDeskPrintTest, LoanSlipPrintsToPdfThroughTheShippedLayout)
{
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    // The desk asks for the layout as .\RZEMAR\CIRCLD01.ZMT, so it has to be in the library's own
    // folder before the print starts.
    deskprinttest::CopyLayout(m_library.GetHome(), "CIRCLD01.ZMT", "CIRCLD01.ZMT");
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "slip.pdf").string();
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf);
    CReportPrinter::Register();

    OpenDesk();
    LendBoth("E1");
    m_pDesk->PrintLoanSlip();
    ExpectNoMessageBoxes(m_user);

    // The rows come in due date order, C1 before C2, the reverse of how LendBoth added them.
    // Columns are parted by one blank because PdfLines shrinks runs of blanks.
    const std::vector<std::string> vecWant = {
        "Loan slip 10 March 2027",
        "To: SurnameE1, Given",
        "Given SurnameE1",
        "12 High St",
        "Flat 2",
        "Suburb Town 1234",
        "Borrower barcode: E1",
        "Barcode Due Call No. Title",
        "C1 15/03/2027 100 ZEB Zebra",
        "C2 20/03/2027 200 KIT Kites",
        "Items on loan 2",
    };
    // The pdftotext command runs just when the comparison fails, to show the raw text of the PDF
    // beside the expected lines.
    EXPECT_EQ(deskprinttest::PdfLines(strPdf), vecWant) << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
}

TEST_F(CDeskPrintTest, EmptySlipSaysNothingToPrint)
{
    SSlipRead read;
    ReadWithStandIns(read);
    OpenDesk();
    Scan("E1");
    m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    m_pDesk->PrintLoanSlip();
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u);
    EXPECT_EQ(read.nOutputs, 0);
}

TEST_F(CDeskPrintTest, ReturnsModePrintsTheResourceBoxReport)
{
    std::string strBox;
    CMenuComponents::RegisterFactory("289", [&strBox] { return new CDeskPrintRecordingBoxReport(&strBox); });
    OpenDesk(CCirculateDlg::MODE_RETURNS);
    m_pDesk->PrintLoanSlip();
    // The wait comes before strBox is read, as the component may still be at work when
    // PrintLoanSlip returns.
    EXPECT_TRUE(CQorComponent::WaitForInvoked(kWaitMs));
    EXPECT_EQ(strBox, "box:");

    // Without the component the operator is told, with OK only.
    CMenuComponents::RegisterFactory("289", {});
    m_user.ExpectMessageBox("Failed to invoke the resource box component", IDOK, "Component error", MB_OK);
    EXPECT_FALSE(m_pDesk->PrintResourceBoxReport());
}

TEST_F(CDeskPrintTest, ClosingTheDeskAddsTheDaysCountsToTheCalendarOnce)
{
    struct SCase
    {
        int nLoans;
        int nRenewals;
        int nResult;
        long nWantLoans;
        long nWantRenewals;
        const char* pszWhy;
    };
    const SCase aCases[] = {
        {2, 1, IDOK, 2, 1, "two loans and a renewal"},
        {0, 0, IDOK, 0, 0, "nothing counted writes nothing"},
        {3, 0, IDCANCEL, 0, 0, "a desk that does not end with OK writes nothing"},
    };
    // The day's record has to exist first, since each case seeks it to reset and then to check its
    // counts.
    m_library.AddCalendarDay(CDate(10, 3, 2027));
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        CLCalendr calendar;
        calendar.MustUse(1, 1);
        ASSERT_TRUE(calendar.Seek(calendar.Key(CDate(10, 3, 2027).DtoS().c_str())));
        // Sets the counts back to zero for each case. Without this the second case would still
        // find the 2 loans and 1 renewal of the first and fail.
        calendar.Lock(1, -1);
        calendar.Replace("LOANS", 0L);
        calendar.Replace("RENEWALS", 0L);
        calendar.ReplaceRecord();
        calendar.Unlock(-1);

        CCirculateDlg& desk = OpenDesk();
        desk.AddLoansCounted(c.nLoans);
        desk.AddRenewalsCounted(c.nRenewals);
        if (c.nResult == IDOK)
            desk.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);  // Close, as OK and Escape do
        else
            desk.WriteDailyCounts(c.nResult);
        // If the counts were added twice, the first case would end with 4 loans and 2 renewals
        // instead of 2 and 1.
        desk.WriteDailyCounts(c.nResult);  // a second end adds nothing
        m_pDesk.reset();

        // Looks the record up again after the desk has closed, so that the check does not rest on
        // the zeros written above.
        ASSERT_TRUE(calendar.Seek(calendar.Key(CDate(10, 3, 2027).DtoS().c_str())));
        EXPECT_EQ(calendar.GetLong("LOANS"), c.nWantLoans);
        EXPECT_EQ(calendar.GetLong("RENEWALS"), c.nWantRenewals);
    }
}

TEST_F(CDeskPrintTest, WithoutThePrintRightTheDeskOnlyBeeps)
{
    SSlipRead read;
    ReadWithStandIns(read);
    CPermission permission;
    permission.SetRights(CPermission::RightAll & ~CPermission::RightPrint);
    m_pDesk = std::make_unique<CCirculateDlg>(nullptr, &permission, CCirculateDlg::MODE_LOANS, 0);
    ASSERT_TRUE(m_pDesk->Create());
    // Two rows are in the list, so it is the missing right and not an empty slip that stops the
    // print.
    LendBoth("E1");
    m_pDesk->PrintLoanSlip();
    EXPECT_EQ(read.nOutputs, 0);
    EXPECT_EQ(m_user.Beeps(), std::vector<UINT>{MB_SIMPLEBEEP});
    // The desk was given the address of the local permission, so it is destroyed here, before that
    // object goes out of scope.
    m_pDesk.reset();
}

TEST_F(CDeskPrintTest, FamilyMembersSlipNamesItsMasterCareOfAndItsAddress)
{
    m_library.SetParameter("LoansToMaster", "T");
    // F1 has a master but no address record of its own, so the address expected below can come
    // from E2 alone.
    m_library.AddBorrower("F1", {{"MASTER", "E2"}});
    SSlipRead read;
    ReadWithStandIns(read);
    OpenDesk();
    LendBoth("F1");
    m_pDesk->PrintLoanSlip();
    // The two lines are parted by a bare \n here, but by \r\n in NAME.
    EXPECT_EQ(read.mapTexts["CRITERIA"], "To: SurnameF1, Given\nMaster: SurnameE2, Given");
    EXPECT_EQ(read.mapTexts["NAME"], "Given SurnameF1\r\nC/- Given SurnameE2");
    EXPECT_EQ(read.mapTexts["ADDRESS"], "12 High St\r\nFlat 2 Town 1234");
}

} // namespace
