// The borrower loans list on the desk: the overdue and all-loans views over
// a borrower's loans, sorting by each column through the header, renewal of
// selected loans through the desk's loan chain, and the printout through the
// shipped layout to a PDF file.
#include "CirculateDlgTestSupport.h"
#include "DeskPrintSupport.h"

#include "desk/BorrowerLoansList.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "outside/ReportPrinter.h"
#include "testing/PdfReport.h"
#include "testing/ScriptedPrinter.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <filesystem>

using namespace desktest;

namespace
{

// "2091" for renewals: moves the loan's due date to 7 April 2027, as the
// recorder does when it renews, and records the barcode.
class CRenewingRecorder : public CLoanWorker
{
public:
    // Keeps only the pointer; the record belongs to the test and must outlive each recorder the
    // factory makes.
    explicit CRenewingRecorder(SRecorded* pRecorded) : CLoanWorker("2091"), m_pRecorded(pRecorded) {}

protected:
    // Finds the loan by the detail's barcode, writes the new date under a record lock, hands back
    // a new loan line and notes the barcode. A loan that is missing or locked sets bOk to false
    // and leaves before anything is written or noted.
    void ApplyRule(bool& bOk) override
    {
        CLoanDetail& detail = *GetLoanDetail();
        CLoanBarcode loans;
        loans.MustUse(1, 1);
        // The order of the two tests counts: Lock is tried only once Seek has put the table on the
        // loan.
        if (!loans.Seek(loans.Key(detail.GetBarcode().c_str())) || !loans.Lock(1, -1))
        {
            bOk = false;
            return;
        }
        // Replace and ReplaceRecord both happen between Lock and Unlock, so the record is not
        // changed unlocked.
        loans.Replace("DUEDATE", CDate(7, 4, 2027));
        loans.ReplaceRecord();
        loans.Unlock(-1);
        // The line is tab-separated and starts with barcode and due date; apart from the barcode
        // its values are fixed, while the list test reads its dates after the refill.
        detail.SetLoanLine((detail.GetBarcode() + "\t07/04/2027\tCALL\t1\tA\tA title").c_str());
        // Guards the shared vector until the function returns, so the push below is covered.
        std::lock_guard lock(m_pRecorded->mutex);
        m_pRecorded->barcodes.push_back(detail.GetBarcode().str());
    }

private:
    SRecorded* m_pRecorded;
};

class CBorrowerLoansListTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the lines below already use its library.
        CDeskTest::SetUp();
        // Today is 10 March 2027. B1's loans, in due-date order X3, X1, X4,
        // X2; each column orders them differently. X3 and X1 are overdue
        // (due before today), X4 is due today.
        m_library.AddBorrower("B1");
        // The values are chosen so that no two columns give the same ascending order, and a sort
        // by the wrong column shows up at once.
        AddLoan("X3", "B1", CDate(1, 3, 2027), 2, "500", "B", "Moons");
        AddLoan("X1", "B1", CDate(9, 3, 2027), 10, "100", "A", "Zebra");
        AddLoan("X4", "B1", CDate(10, 3, 2027), 1, "300", "D", "Apples");
        AddLoan("X2", "B1", CDate(5, 4, 2027), 3, "200", "C", "Kites");
        // B2 has nothing overdue, so the desk accepts B2 without a prompt.
        m_library.AddBorrower("B2");
        AddLoan("X5", "B2", CDate(20, 3, 2027), 1, "610", "A", "Rivers");
        AddLoan("X6", "B2", CDate(25, 3, 2027), 1, "620", "A", "Lakes");
        AddLoan("X7", "B2", CDate(30, 3, 2027), 1, "630", "A", "Seas");
    }

    // Adds a title, a copy of it and the loan, in the order in which they refer to each other. The
    // title's key is "T" plus the item, so X3 gets TX3; each item needs its own barcode. The
    // history test builds the same keys by hand.
    void AddLoan(const char* pszItem, const char* pszBorrower, const CDate& due, int nCopy, const char* pszCallNo,
                 const char* pszRlc, const char* pszTitle)
    {
        const std::string strBrlk = std::string("T") + pszItem;
        m_library.AddTitle(strBrlk.c_str(), pszTitle);
        m_library.AddCopy(pszItem, strBrlk.c_str(), {{"COPYNUM", CText().FromLong(nCopy)}, {"CALLNO", pszCallNo}});
        m_library.AddLoan(pszItem, pszBorrower, due, {{"RLC", pszRlc}});
    }

    // Goes through the desk, so a test must call OpenDesk before it uses this.
    CBorrowerLoansList& List() { return *m_pDesk->GetBorrowerLoansList(); }

    // Column nColumn of every row, in list order.
    std::vector<std::string> Column(int nColumn)
    {
        // Reads the rows as displayed, so after a header click the result is the sorted order.
        std::vector<std::string> vec;
        CQorListCtrl& list = List().GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            vec.push_back(list.GetItemText(i, nColumn).str());
        return vec;
    }
};

TEST_F(CBorrowerLoansListTest, OverdueViewListsLoansDueBeforeTodayThenAllLoans)
{
    OpenDesk();
    // The date passed is the last one that counts as overdue. With 9 March, X1 (due that day) is
    // listed and X4 (due 10 March) is not.
    const CDate yesterday = CDate(9, 3, 2027);
    List().ShowLoans("B1", &yesterday, 1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"X3", "X1"}));
    EXPECT_EQ(List().GetShow(), CBorrowerLoansList::SHOW_OVERDUE);
    EXPECT_EQ(List().GetTitle(), CText("OVERDUE LOANS\nOverdue loans by this borrower"));
    // The first row is selected for renewal.
    EXPECT_EQ(List().GetList().GetSelectionMark(), 0);

    List().ShowAllLoans();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"X3", "X1", "X4", "X2"}));
    EXPECT_EQ(List().GetShow(), CBorrowerLoansList::SHOW_ALL);
    EXPECT_EQ(List().GetTitle(), CText("ALL LOANS\nCurrent loans to this borrower"));
    // Barcode, copy number, due date, call number, category, title.
    CQorListCtrl& list = List().GetList();
    std::vector<std::string> vecRow;
    // Row 1 is X1, the second loan by due date; its copy number 10 and the other values differ
    // from column to column, so swapped columns would be noticed.
    for (int c = 0; c < 6; ++c)
        vecRow.push_back(list.GetItemText(1, c).str());
    EXPECT_EQ(vecRow, (std::vector<std::string>{"X1", "10", "09/03/2027", "100", "A", "Zebra"}));
}

TEST_F(CBorrowerLoansListTest, HeaderClicksSortEachColumnAscendingThenDescending)
{
    OpenDesk();
    // No date means no cut-off: all four loans are listed.
    List().ShowLoans("B1", nullptr, 1);
    struct SCase
    {
        int nColumn;
        std::vector<std::string> vecAscending;  // barcodes
        const char* pszWhy;
    };
    // Two cases fail if values are compared as displayed: as text, copy "10" would come before
    // "2", and 05/04/2027 would come before 09/03/2027.
    const SCase aCases[] = {
        {0, {"X1", "X2", "X3", "X4"}, "barcode as text"},
        {1, {"X4", "X3", "X2", "X1"}, "copy number as a number: 10 after 3"},
        {2, {"X3", "X1", "X4", "X2"}, "due date as a date: 05/04 after 10/03"},
        {3, {"X1", "X2", "X4", "X3"}, "call number"},
        {4, {"X1", "X3", "X2", "X4"}, "resource loan category"},
        {5, {"X4", "X2", "X3", "X1"}, "title"},
    };
    // All cases use the same list one after the other, so each first click must start ascending
    // although the column before it was left descending.
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        List().GetList().ClickColumn(c.nColumn);
        EXPECT_EQ(Column(0), c.vecAscending);
        List().GetList().ClickColumn(c.nColumn);
        // The exact reverse can be expected because no column holds the same value twice.
        EXPECT_EQ(Column(0), std::vector<std::string>(c.vecAscending.rbegin(), c.vecAscending.rend()));
    }
    // A third click on the same heading sorts ascending again.
    List().GetList().ClickColumn(2);
    EXPECT_EQ(Column(0), aCases[2].vecAscending);
}

TEST_F(CBorrowerLoansListTest, RenewingTwoSelectedLoansRunsTheChainTwiceAndShowsTheNewDueDates)
{
    // The recorder replaces component "2091" before the desk opens, so the desk's chain ends in
    // this test's class. The factory returns a new object for each request.
    CMenuComponents::RegisterFactory("2091", [this] { return new CRenewingRecorder(&m_recorded); });
    CCirculateDlg& desk = OpenDesk();
    Scan("B2");
    // The renewals need a borrower accepted by the desk, so the test stops here if the scan did
    // not get that far.
    ASSERT_EQ(desk.GetBorrowerState(), 7);
    CBorrowerLoansList& list = List();
    list.ShowLoans("B2", nullptr, 1);
    ASSERT_EQ(Column(0), (std::vector<std::string>{"X5", "X6", "X7"}));

    // Renewal blocked by the desk (after its overdue check): no Renew.
    CWnd* pRenew = list.GetDlgItem(CBorrowerLoansList::IDC_RENEW);
    // The button is worked out when the selection changes, so the row is deselected and selected
    // again after each change of the block.
    list.SetRenewBlocked(1);
    list.GetList().SetSelected(0, false);
    list.GetList().SetSelected(0, true);
    EXPECT_FALSE(pRenew->IsWindowEnabled());
    list.SetRenewBlocked(0);
    list.GetList().SetSelected(0, false);
    list.GetList().SetSelected(0, true);
    EXPECT_TRUE(pRenew->IsWindowEnabled());

    // Row 0 is still selected from above, so X5 and X7 are renewed and X6 between them is left
    // out.
    list.GetList().SetSelected(2, true);
    list.OnRenew();

    EXPECT_EQ(RecordedBarcodes(), (std::vector<std::string>{"X5", "X7"}));
    // The sum is checked, so it does not matter under which of its two counters the desk books
    // them.
    EXPECT_EQ(desk.GetRenewalsCounted() + desk.GetLoansCounted(), 2);
    EXPECT_FALSE(desk.IsBusy());
    // Refilled in due-date order with the new dates.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"X6", "X5", "X7"}));
    // X5 moves from 20 March to 7 April and so falls behind X6, due 25 March. X5 and X7 now share
    // a date, and X5 stays first.
    EXPECT_EQ(Column(2), (std::vector<std::string>{"25/03/2027", "07/04/2027", "07/04/2027"}));
    EXPECT_TRUE(list.GetList().IsWindowEnabled());
}

TEST_F(CBorrowerLoansListTest, PrintsTheListToPdfThroughTheShippedLayout)
{
    // Both module objects are locals of the test, so they last until the printout has been
    // checked.
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    // Shipped under the name the list asks for; the engine finds it in
    // "RZEMAR" whatever the case of the path.
    deskprinttest::CopyLayout(m_library.GetHome(), "loansd01.ZMT", "loansd01.ZMT");
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "loans.pdf").string();
    CScriptedPrinter printer;
    // The answer to the printer choice is set before Print is called, so no one has to pick a
    // file.
    printer.PrintToPdf(strPdf);
    CReportPrinter::Register();

    OpenDesk();
    List().ShowLoans("B1", nullptr, 1);
    List().Print();
    ExpectNoMessageBoxes(m_user);

    // The lines follow the due-date order of the list. Copy number and category are columns of the
    // list but not of the printout.
    const std::vector<std::string> vecWant = {
        "All items currently on loan to SurnameB1, Given 10 March 2027",
        "To: SurnameB1, Given",
        "All loans",
        "Barcode Due Call No. Title",
        "X3 01/03/2027 500 Moons",
        "X1 09/03/2027 100 Zebra",
        "X4 10/03/2027 300 Apples",
        "X2 05/04/2027 200 Kites",
        "Total items on loan 4",
    };
    // The text after << is built only if the comparison fails, so the tool runs a second time just
    // to show what the PDF held.
    EXPECT_EQ(deskprinttest::PdfLines(strPdf), vecWant) << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
    // The temporary loans table is gone with the printout.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_library.GetHome()) / "TEMPLOAN.D"));
}

TEST_F(CBorrowerLoansListTest, PrintWithoutLoansSaysNothingToPrintAndAMissingPrinterRaises)
{
    OpenDesk();
    // B3 is neither added nor given loans by SetUp, so the list stays empty.
    List().ShowLoans("B3", nullptr, 1);
    m_user.ExpectMessageBox("Nothing to print", IDOK, "Print", MB_OK | MB_ICONEXCLAMATION);
    List().Print();
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u);

    // B1 has loans; without an output "406" the printer cannot start.
    CMenuComponents::RegisterFactory("406", {});
    List().ShowLoans("B1", nullptr, 1);
    try
    {
        List().Print();
        // Reached only if Print returns normally, which would otherwise let the test pass without
        // checking the exception.
        ADD_FAILURE() << "no exception";
    }
    catch (const CQorException& e)
    {
        EXPECT_STREQ(e.what(), "The report printer could not be started");
        EXPECT_STREQ(e.GetCaption(), "Report error");
    }
}

// The printer pumps messages while the list prints, and the operator
// presses Print again: the second start is refused (Print is off
// meanwhile), and the first print reads its own table to the end and frees it.
TEST_F(CBorrowerLoansListTest, SecondPrintDuringAPrintIsRefusedAndTheFirstReadsItsOwnTable)
{
    // The factories set below capture locals of this test by reference. The destructor replaces
    // them however the test ends, also when an ASSERT returns early.
    struct SRealPrinter
    {
        ~SRealPrinter()
        {
            CReportPrinter::Register();
            CMenuComponents::RegisterFactory("406", {});
        }
    } realPrinter;
    deskprinttest::SPumpedRead read;
    // Starts as true, so the false expected below can only come from the callback during the
    // print.
    bool bPrintEnabledDuring = true;
    CMenuComponents::RegisterFactory("401", [&] {
        // The printer reads the list's table and text by these names and calls the lambda during
        // the print, which is where the second press is made.
        return new deskprinttest::CPumpingReadPrinter(&read, "LOANS_DUEDATE", "DUEDATE", "SURNAME_GIVENNAME", [&] {
            bPrintEnabledDuring = List().GetDlgItem(CBorrowerLoansList::IDC_PRINT)->IsWindowEnabled();
            // A posted message only waits in the queue; the pump on the next line delivers it
            // while the first print is still running.
            List().PostMessage(WM_COMMAND, MAKEWPARAM(CBorrowerLoansList::IDC_PRINT, BN_CLICKED));
            PumpWaitingMessages();
        });
    });
    // A bare component is enough as the output here, since the test's own printer does the
    // reading.
    CMenuComponents::RegisterFactory("406", [] { return new CQorComponent("406", 1, false); });
    OpenDesk();
    List().ShowLoans("B1", nullptr, 1);
    ASSERT_TRUE(List().GetDlgItem(CBorrowerLoansList::IDC_PRINT)->IsWindowEnabled());

    // SendMessage returns only after the press has been handled, so the checks below see a
    // finished print.
    List().SendMessage(WM_COMMAND, MAKEWPARAM(CBorrowerLoansList::IDC_PRINT, BN_CLICKED));
    ExpectNoMessageBoxes(m_user);
    // One run for two presses: the second one did not reach a printer.
    EXPECT_EQ(read.nRuns, 1);
    EXPECT_FALSE(bPrintEnabledDuring);
    // Each row is barcode/date with the date as year, month, day: X3, due 1 March 2027, gives
    // X3/20270301.
    EXPECT_EQ(read.vecRows,
              (std::vector<std::string>{"X3/20270301", "X1/20270309", "X4/20270310", "X2/20270405"}));
    EXPECT_EQ(read.strText, "SurnameB1, Given");
    // Without a name the next check would pass even if no table had been made.
    EXPECT_FALSE(read.strTable.empty());
    EXPECT_FALSE(std::filesystem::exists(read.strTable));
    // Print must come back on once the first printout is done.
    EXPECT_TRUE(List().GetDlgItem(CBorrowerLoansList::IDC_PRINT)->IsWindowEnabled());
}

TEST_F(CBorrowerLoansListTest, HistoryListsTheReturnedLoansAndOffersNoRenewal)
{
    CLLoanhis history;
    for (const char* pszItem : {"X1", "X2"})
        CTestLibrary::AddRecord(history,
                                {{"BORRCODE", "B1"}, {"BARCODE", pszItem}, {"BRLK", CText("T") + pszItem},
                                 {"SENT", CTestLibrary::Day(1, 2, 2027)}, {"DUEDATE", CTestLibrary::Day(15, 2, 2027)}},
                                {});
    // A return of another borrower, which must not turn up in B1's history.
    CTestLibrary::AddRecord(history, {{"BORRCODE", "B2"}, {"BARCODE", "X5"}, {"BRLK", "TX5"}}, {});
    OpenDesk();
    // With the desk's block lifted, a Renew button that is off at the end is due to the history
    // view.
    List().SetRenewBlocked(0);
    List().ShowLoans("B1", nullptr, 1);
    // ShowLoanHistory is called directly and not through a click, so the test sets the radio
    // button itself to match.
    List().CheckRadioButton(CBorrowerLoansList::IDC_OVERDUE, CBorrowerLoansList::IDC_HISTORY,
                            CBorrowerLoansList::IDC_HISTORY);
    List().ShowLoanHistory();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"X1", "X2"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"15/02/2027", "15/02/2027"}));
    EXPECT_EQ(List().GetTitle(), CText("LOAN HISTORY"));
    // Selecting a row is what would turn Renew on in the other views.
    List().GetList().SetSelected(0, true);
    EXPECT_FALSE(List().GetDlgItem(CBorrowerLoansList::IDC_RENEW)->IsWindowEnabled());
}

TEST_F(CBorrowerLoansListTest, LoansToMastersListMembersByNameAndNameOnlyTheBorrowersOwnMaster)
{
    m_library.SetParameter("LoansToMaster", "T");
    m_library.AddBorrower("M1");
    // B5 is the member and M1 its master; the loan below is booked to M1.
    m_library.AddBorrower("B5", {{"MASTER", "M1"}});
    AddLoan("Y1", "M1", CDate(20, 3, 2027), 1, "700", "A", "Kites");
    {
        // AddLoan has no argument for the member, so it is written into the finished loan here.
        // The block closes the table before the desk opens.
        CLoanBarcode loans;
        loans.MustUse(1, 1);
        ASSERT_TRUE(loans.Seek(loans.Key("Y1")));
        loans.Lock(1, -1);
        loans.Replace("MEMBER", "B5");
        loans.ReplaceRecord();
        loans.Unlock(-1);
    }
    OpenDesk();

    // The member sees the loans recorded with it, and its master.
    List().ShowLoans("B5", nullptr, 1);
    EXPECT_EQ(Column(0), std::vector<std::string>{"Y1"});
    EXPECT_EQ(Column(5), std::vector<std::string>{"Kites"});
    // A member's text gets an extra line for its master, set off by an empty line.
    EXPECT_EQ(List().Retrieve("CRITERIA"), CText("To: SurnameB5, Given\n\nMaster: SurnameM1, Given\nAll loans"));

    // The master sees its members' loans with their names; the member's
    // master shown before is not this borrower's.
    List().ShowLoans("M1", nullptr, 1);
    // The same loan seen from the master: the member's name follows the title in brackets.
    EXPECT_EQ(Column(5), std::vector<std::string>{"Kites ( SurnameB5, Given )"});
    EXPECT_EQ(List().Retrieve("CRITERIA"), CText("To: SurnameM1, Given\nAll loans"));
}

TEST_F(CBorrowerLoansListTest, CriteriaOfAnOverduePrintoutNamesTheBorrowerAndTheView)
{
    OpenDesk();
    const CDate yesterday(9, 3, 2027);
    // The cut-off date also decides the last line of the text: "Overdue loan(s)" here, "All loans"
    // without a date.
    List().ShowLoans("B1", &yesterday, 1);
    List().GetDBFile("ITEMSONLOAN")->GoTop();
    EXPECT_EQ(List().Retrieve("CRITERIA"), CText("To: SurnameB1, Given\nOverdue loan(s)"));
    EXPECT_EQ(List().Retrieve("SURNAME_GIVENNAME"), CText("SurnameB1, Given"));
    // An unknown name gives an empty text and an unknown view gives null, so neither raises an
    // error.
    EXPECT_EQ(List().Retrieve("NO_SUCH_NAME"), CText());
    EXPECT_EQ(List().GetDBFile("NO_SUCH_VIEW"), nullptr);
}

TEST_F(CBorrowerLoansListTest, SelfCirculationHidesWhatTheOperatorMayNotDo)
{
    m_library.SetParameter("AllowLoan", "STAFF");
    OpenDesk(CCirculateDlg::MODE_LOANS, 1);
    CBorrowerLoansList& list = List();
    // Both states are checked, since a button that was only hidden would still count as enabled.
    for (int nID : {CBorrowerLoansList::IDC_RENEW, CBorrowerLoansList::IDC_PRINT, CBorrowerLoansList::IDC_HISTORY})
    {
        SCOPED_TRACE(nID);
        EXPECT_FALSE(list.GetDlgItem(nID)->IsWindowVisible());
        EXPECT_FALSE(list.GetDlgItem(nID)->IsWindowEnabled());
    }
    list.ShowLoans("B1", nullptr, 1);
    // The list must have rows, or the missing selection checked below would prove nothing.
    ASSERT_EQ(list.GetList().GetItemCount(), 4);
    // Without the renew right the first row is not selected for renewal.
    EXPECT_EQ(list.GetList().GetSelectionMark(), -1);
}

TEST_F(CBorrowerLoansListTest, TheOperatorsHeaderClickAndSelectionReachThePage)
{
    OpenDesk();
    CBorrowerLoansList& list = List();
    list.SetRenewBlocked(0);
    list.ShowLoans("B1", nullptr, 1);
    // Goes down to the Qt widget under the control, so the events start where the operator's
    // would; qobject_cast gives null if it is not a tree.
    auto* pTree = qobject_cast<QTreeWidget*>(
        static_cast<QWidget*>(list.GetDlgItem(CBorrowerLoansList::IDC_LOANS)->GetNativeWidget()));
    ASSERT_NE(pTree, nullptr);

    // Emits the signal a real header click sends; section 3 is the call number, so the order
    // becomes 100, 200, 300, 500.
    emit pTree->header()->sectionClicked(3);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"X1", "X2", "X4", "X3"}));

    pTree->clearSelection();
    // Switched off by hand, so finding it on at the end proves that the selection reached the
    // page's own handler.
    list.GetDlgItem(CBorrowerLoansList::IDC_RENEW)->EnableWindow(FALSE);
    pTree->topLevelItem(2)->setSelected(true);
    EXPECT_TRUE(list.GetList().IsSelected(2));
    // The selection made in the tree must also move the mark, which is kept apart from the
    // selected state.
    EXPECT_EQ(list.GetList().GetSelectionMark(), 2);
    EXPECT_TRUE(list.GetDlgItem(CBorrowerLoansList::IDC_RENEW)->IsWindowEnabled());
}

TEST_F(CBorrowerLoansListTest, TheDeskShowsOverdueLoansAtTheChecksAndAllLoansInItsMode)
{
    CCirculateDlg& desk = OpenDesk();
    // Nothing here calls ShowLoans: the scan alone must fill the list, and B1 has two overdue
    // loans.
    Scan("B1");
    CBorrowerLoansList& list = List();
    EXPECT_EQ(list.GetBorrower(), CText("B1"));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"X3", "X1"}));
    EXPECT_TRUE(list.IsWindowVisible());
    // Blocked after the checks: selecting offers no renewal.
    list.GetList().SetSelected(0, false);
    list.GetList().SetSelected(0, true);
    EXPECT_FALSE(list.GetDlgItem(CBorrowerLoansList::IDC_RENEW)->IsWindowEnabled());

    // The change of mode refills the list without a new scan and also lifts the block, as the last
    // check shows.
    desk.SetMode(CCirculateDlg::MODE_BORROWER_LOANS);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"X3", "X1", "X4", "X2"}));
    EXPECT_EQ(list.GetShow(), CBorrowerLoansList::SHOW_ALL);
    list.GetList().SetSelected(1, true);
    EXPECT_TRUE(list.GetDlgItem(CBorrowerLoansList::IDC_RENEW)->IsWindowEnabled());
}

} // namespace
