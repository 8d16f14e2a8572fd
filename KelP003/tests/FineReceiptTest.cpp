// The fine receipt: component 077 and the other receipt components as the
// host sees them, the receipt dialog's selection and cost-type totals, and
// receipts printed to PDF as the desk's fines panel runs 077 (direct mode)
// and from the menu.
#include "ReceiptFixture.h"

#include "circfiles/076Component.h"
#include "circfiles/077Component.h"
#include "circfiles/078Component.h"
#include "circfiles/079Component.h"
#include "circfiles/FineReceiptDlg.h"
#include "circfiles/PrintFineReceipt.h"
#include "circfiles/ReceiptTexts.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/FPAware.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "outside/ReportPrinter.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"
#include "testing/Tool.h"
#include "win/Wnd.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace receipttest;

namespace
{

// Upper limit, ten seconds, for the two waits on messages: the fingerprint reaching the borrower
// box and the direct-mode dialog closing itself.
constexpr unsigned kWaitMs = 10000;

// Each row pairs a maker with the frame row its component must match. 077 and 079 are reachable
// from two menus and so list two aliases; 076 is the one row that names rights and a build mask
// other than 0.
TEST(CReceiptComponentsTest, NumberAliasesPositionsRightsAndBuildMask)
{
    const struct
    {
        // A maker and not a component, so that each one is built in its own pass of the loop and
        // freed at the end of it.
        std::function<CDlgComponent*()> fnMake;
        SFrameRow row;
    } aCases[] = {
        {[] { return new C076Component; },
         {.pszNumber = "076",
          .nBuildMask = 2,
          .vecAliases = {{"Circulation", "File", "Cost type", 100}},
          .nRights = CPermission::RightModify | CPermission::RightDelete | CPermission::RightAdd,
          .bOnlyTheseRights = true}},
        {[] { return new C077Component; },
         {.pszNumber = "077",
          .nBuildMask = 0,
          .vecAliases = {{"Circulation", "Notices", "Fine receipt", 95},
                         {"Reports", "Circulation Notices", "Fine receipt", 95}},
          .bOnlyTheseRights = true}},
        {[] { return new C078Component; },
         {.pszNumber = "078",
          .nBuildMask = 0,
          .vecAliases = {{"Circulation", "Utilities", "Delete receipt", 105}},
          .bOnlyTheseRights = true}},
        {[] { return new C079Component; },
         {.pszNumber = "079",
          .nBuildMask = 0,
          .vecAliases = {{"Circulation", "Reports", "Daily reconciliation", 95},
                         {"Reports", "Circulation Reports", "Daily reconciliation", 95}},
          .bOnlyTheseRights = true}},
    };
    for (const auto& c : aCases)
    {
        std::unique_ptr<CDlgComponent> p(c.fnMake());
        CheckFrameRow(*p, c.row);
        // Asks each component for the print interface by name; 077 alone may answer. The number is
        // wrapped in std::string so that the text is compared and not the pointer.
        EXPECT_EQ(p->ConvertTo("IPrintFineReceipt") != nullptr, std::string(c.row.pszNumber) == "077")
            << c.row.pszNumber;
    }
    C077Component component;
    // The cast is unchecked: the interface name asked for and the type cast to must stay the same.
    auto* pPrint = static_cast<IPrintFineReceipt*>(component.ConvertTo("IPrintFineReceipt"));
    ASSERT_NE(pPrint, nullptr);
    // Before anything is set the component holds no receipt number and one copy. The values set
    // through the interface must then be readable on the component itself.
    EXPECT_EQ(component.GetReceipt(), CText());
    EXPECT_EQ(component.GetCopies(), 1);
    pPrint->SetReceipt("R42");
    pPrint->SetCopies(3);
    EXPECT_EQ(component.GetReceipt(), CText("R42"));
    EXPECT_EQ(component.GetCopies(), 3);
}

// Drives the dialog without a modal loop: a test opens it, fills the boxes, then calls OpenViews
// and PreReport itself, in that order, in place of the Print button.
class CFineReceiptTest : public CReceiptFixture
{
protected:
    // The dialog is given the address of m_permission, so the fixture has to outlive it; the tests
    // hold the dialog in a local pointer, which goes first. The rights are set before the dialog
    // is built. A failed Create is recorded without stopping, because a function returning a value
    // cannot use ASSERT.
    std::unique_ptr<CFineReceiptDlg> OpenDialog(const char* pszReceipt = "", int nCopies = 1)
    {
        m_permission.SetRights(CPermission::RightAll);
        auto pDlg = std::make_unique<CFineReceiptDlg>(nullptr, &m_permission, pszReceipt, nCopies);
        EXPECT_TRUE(pDlg->Create());
        return pDlg;
    }

    // The receipts the report would loop, by number, in the view's order.
    static std::string Selected(CFineReceiptDlg& dlg)
    {
        // Joins the numbers with commas, as in "12,120". A missing view gives the same empty text
        // as a view without rows. The result reflects the restrictions PreReport has set, so it
        // has to be read before PostReport.
        std::string str;
        CDBViewOuter* pView = dlg.GetDBFile("RECEIPT");
        for (int b = pView ? pView->GoTop() : 0; b; b = pView->Skip(1))
            str += (str.empty() ? "" : ",") + pView->GetString("RECEIPT").str();
        return str;
    }

    CPermission m_permission;
};

TEST_F(CFineReceiptTest, ReceiptsChosenByNumberBorrowerOrDays)
{
    // The rows also show the fixture's data: 12 and 120 belong to B1, 13 and 14 to B2, and 12 and
    // 13 are dated 01/03/2024. A number wins over a borrower, and it must match in full, so "1"
    // finds neither 12 nor 120. A lone start date selects that one day. The expected lists follow
    // the view's order, in which 120 comes before 14.
    const struct
    {
        const char* pszWhat;
        const char* pszReceipt;
        const char* pszBorrower;
        const char* pszFrom;
        const char* pszTo;
        const char* pszWant;  // empty: "Nothing to print"
        // As the rows have it: 0 when a number is given, 2 for a borrower with or without days, 1
        // for days alone. The mode is set even when nothing is found.
        int nMode;
    } aCases[] = {
        {"number 12 beside 120", "12", "", "", "", "12", 0},
        {"number 120", "120", "", "", "", "120", 0},
        {"a borrower, any day", "", "B1", "", "", "12,120", 2},
        {"a borrower within days", "", "B1", "02/03/2024", "05/03/2024", "120", 2},
        {"a borrower, ends of the range included", "", "B2", "01/03/2024", "10/03/2024", "13,14", 2},
        {"date from alone: one day", "", "", "01/03/2024", "", "12,13", 1},
        {"a range of days", "", "", "02/03/2024", "31/03/2024", "120,14", 1},
        {"a number and a borrower: the borrower ignored", "13", "B1", "", "", "13", 0},
        {"an unreadable date counts as none", "", "B2", "soon", "", "13,14", 2},
        {"no such number", "99", "", "", "", "", 0},
        {"a number beginning a longer one", "1", "", "", "", "", 0},
        {"a day without receipts", "", "", "02/02/2024", "", "", 1},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        auto pDlg = OpenDialog();
        pDlg->SetDlgItemText(IDC_RECEIPT_NUMBER, c.pszReceipt);
        pDlg->SetDlgItemText(IDC_RECEIPT_BORROWER, c.pszBorrower);
        pDlg->SetDlgItemText(IDC_RECEIPT_DATE_FROM, c.pszFrom);
        pDlg->SetDlgItemText(IDC_RECEIPT_DATE_TO, c.pszTo);
        ASSERT_TRUE(pDlg->OpenViews());
        // An empty pszWant stands for a refused run. The box has to be scripted before PreReport,
        // which is the call that raises it.
        if (*c.pszWant == 0)
            m_user.ExpectMessageBox("Nothing to print", IDOK, "Fine receipt", MB_OK | MB_ICONEXCLAMATION);
        // PreReport returns false when the choice selects no receipt, and then it must also lift
        // the restrictions it tried. The check for that compares lengths: the four numbers joined
        // by commas make 12 characters.
        const bool bRun = pDlg->PreReport();
        EXPECT_EQ(bRun, *c.pszWant != 0);
        EXPECT_EQ(pDlg->GetSelectionMode(), c.nMode);
        if (bRun)
            EXPECT_EQ(Selected(*pDlg), c.pszWant);
        else  // restrictions cleared: the view sees every receipt again
            EXPECT_EQ(Selected(*pDlg).size(), std::string("12,120,13,14").size());
        pDlg->PostReport();
        pDlg->DestroyWindow();
    }
}

TEST_F(CFineReceiptTest, CopiesBelowOneStoreOne)
{
    // "0" is raised to 1 and the box is rewritten to show it; "3" passes through unchanged. The
    // first tuple fixes the element type, so the counts are written as long to match GetMemLong.
    for (auto [pszCopies, nWant, pszShown] : {std::tuple{"0", 1L, "1"}, {"3", 3L, "3"}})
    {
        SCOPED_TRACE(pszCopies);
        auto pDlg = OpenDialog();
        pDlg->SetDlgItemText(IDC_RECEIPT_NUMBER, "12");
        pDlg->SetDlgItemText(IDC_RECEIPT_COPIES, pszCopies);
        ASSERT_TRUE(pDlg->OpenViews());
        ASSERT_TRUE(pDlg->PreReport());
        // The number of copies travels to the report through the shared PrintCopies parameter, not
        // through the dialog, so both places are checked.
        EXPECT_EQ(CQorControl::m_sParams.GetMemLong("PrintCopies"), nWant);
        EXPECT_EQ(pDlg->GetDlgItemText(IDC_RECEIPT_COPIES), CText(pszShown));
        pDlg->DestroyWindow();
    }
}

// The totals build up as the receipt lines are walked and BALANCE is retrieved for each. The cost
// types must therefore be read after the lines, the order in which the printed receipt shows them.
TEST_F(CFineReceiptTest, CostTypeTotalsOfTheCurrentReceipt)
{
    auto pDlg = OpenDialog();
    pDlg->SetDlgItemText(IDC_RECEIPT_NUMBER, "12");
    ASSERT_TRUE(pDlg->OpenViews());
    ASSERT_TRUE(pDlg->PreReport());
    ASSERT_TRUE(pDlg->GetDBFile("RECEIPT")->GoTop());
    CDBViewOuter* pLines = pDlg->GetDBFile("RECEIPTLINE");
    std::vector<std::string> vecBalances;
    // One retrieval for each line, while the line view stands on it. The expected balances are
    // those of the four lines of receipt 12, in order.
    for (int b = pLines->GoTop(); b; b = pLines->Skip(1))
        vecBalances.push_back(pDlg->Retrieve("BALANCE").str());
    EXPECT_EQ(vecBalances, (std::vector<std::string>{"0.50", "0.00", "0.00", "9.00"}));
    // Two overdue lines (1.50 + 2.25), one fee; the lost book paid nothing.
    std::vector<std::string> vecTotals;
    CDBViewOuter* pCostTypes = pDlg->GetDBFile("COSTTYPE");
    for (int b = pCostTypes->GoTop(); b; b = pCostTypes->Skip(1))
        vecTotals.push_back(pDlg->Retrieve("COSTTYPE").str() + "=" + pDlg->Retrieve("COSTTYPE_AMOUNT").str());
    // The third cost type has nothing received on this receipt, so its name and its amount both
    // come back empty and the joined text is just "=".
    EXPECT_EQ(vecTotals, (std::vector<std::string>{"FEES=4.00", "FINES=3.75", "="}));
    // The next receipt's lines start the totals afresh.
    pDlg->SetDlgItemText(IDC_RECEIPT_NUMBER, "120");
    // The same dialog and its open views are used again: a second PreReport with a new number is
    // enough to change the receipt.
    ASSERT_TRUE(pDlg->PreReport());
    ASSERT_TRUE(pDlg->GetDBFile("RECEIPT")->GoTop());
    pLines = pDlg->GetDBFile("RECEIPTLINE");
    // The balances are thrown away; the walk is made for its effect on the totals, which would
    // otherwise not be those of receipt 120.
    for (int b = pLines->GoTop(); b; b = pLines->Skip(1))
        (void)pDlg->Retrieve("BALANCE");
    ASSERT_TRUE(pCostTypes->GoTop());  // FEES: nothing on 120
    // Receipt 12 had FEES=4.00 here. Empty text shows that the amount was not carried over.
    EXPECT_EQ(pDlg->Retrieve("COSTTYPE"), CText());
    EXPECT_EQ(pDlg->Retrieve("COSTTYPE_AMOUNT"), CText());
    pDlg->DestroyWindow();
}

TEST_F(CFineReceiptTest, FingerprintFillsTheBorrowerBox)
{
    auto pDlg = OpenDialog();
    // Delivers from a second thread, as a reader device would. The join comes before any message
    // is pumped, so delivery must not wait for the dialog's thread, or the test would hang here.
    std::thread reader([] { (void)IFPAware::DeliverFingerprint("B2"); });
    reader.join();
    // The box is filled once this thread handles its messages, hence the pumping instead of a
    // direct check.
    EXPECT_TRUE(PumpMessagesUntil([&] { return pDlg->GetDlgItemText(IDC_RECEIPT_BORROWER) == "B2"; }, kWaitMs));
    pDlg->DestroyWindow();
}

// Receipt 12 as the shipped layouts print it, worked out from the fixture.
std::vector<std::string> Receipt12()
{
    // Each line shows the amount received and then the balance. FINES is 1.50 + 2.25 = 3.75. The
    // lost book has nothing received, so it appears among the lines but adds no row under the cost
    // types.
    return {
        "Fine receipt 12",
        "Date: 01/03/2024",
        "Borrower: B1",
        "ADAMS, Pat",
        "Description Received Balance",
        "Overdue Zebra 1.50 0.50",
        "Overdue Kites 2.25 0.00",
        "Reservation 4.00 0.00",
        "Lost book 0.00 9.00",
        "Paid by cost type",
        "FEES 4.00",
        "FINES 3.75",
    };
}

// Adds whole print runs to the dialog tests: 077 is fetched from the registry by number, and the
// output is read back from a PDF file in the test library's home.
class CFineReceiptPrintTest : public CFineReceiptTest
{
protected:
    // The factory lets GetComponent("077") find the component without the whole library being
    // registered as a module.
    CFineReceiptPrintTest()
    {
        CMenuComponents::RegisterFactory("077", [] { return new C077Component; });
        CReportPrinter::Register();
    }
    // Registers an empty factory under the same number, undoing what the constructor did for the
    // tests that follow.
    ~CFineReceiptPrintTest() override { CMenuComponents::RegisterFactory("077", {}); }

    // Runs 077 as the desk's fines panel does; true when its dialog ran
    // and closed by itself.
    bool PrintDirect(const char* pszReceipt, int nCopies)
    {
        // The registry hands over a component the caller owns. The print interface is a view of
        // that same object, so pComponent has to stay alive as long as pPrint is used.
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("077"));
        auto* pPrint = pComponent ? static_cast<IPrintFineReceipt*>(pComponent->ConvertTo("IPrintFineReceipt")) : nullptr;
        if (!pPrint)
            return false;
        // Copies and number are set before Do, because the dialog runs and closes within that
        // call.
        pPrint->SetCopies(nCopies);
        pPrint->SetReceipt(pszReceipt);
        bool bClosed = false;
        // The handler presses nothing. It pumps messages until the dialog has ended itself with
        // IDCANCEL, then returns IDOK, a different value, so its own answer cannot be taken for
        // the dialog's.
        m_user.OnModal(IDD_FINE_RECEIPT, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            bClosed = PumpMessagesUntil([&] { return pDlg->GetResult() == IDCANCEL; }, kWaitMs);
            return IDOK;
        });
        pComponent->UpdateState(nullptr);
        const bool bDone = pComponent->Do(true);
        // Both are needed: Do may report success although the dialog had to be ended by the
        // handler, and bClosed stays false if no dialog came up.
        return bDone && bClosed;
    }

    std::string Pdf(const char* pszName) const
    {
        return (std::filesystem::path(m_library.GetHome()) / pszName).string();
    }
};

TEST_F(CFineReceiptPrintTest, DirectModePrintsTheReceiptToPdfAndCloses)
{
    // The run needs both modules: with Kel402 alone the report printer cannot be started, as the
    // last test shows. The locals keep them loaded until the test ends.
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    for (int nCopies : {1, 2})
    {
        SCOPED_TRACE(nCopies);
        const std::string strPdf = Pdf(nCopies == 1 ? "one.pdf" : "two.pdf");
        // A new scripted printer for each pass, so that SetupCalls below counts this run alone.
        CScriptedPrinter printer;
        printer.PrintToPdf(strPdf);
        EXPECT_TRUE(PrintDirect("12", nCopies));
        ExpectNoMessageBoxes(m_user);
        EXPECT_TRUE(printer.SetupCalls().empty());  // the default printer, no question
        // Copies come out one after the other, so two copies must give the 12 lines of the receipt
        // twice, 24 in all.
        std::vector<std::string> vecWant;
        for (int i = 0; i < nCopies; ++i)
            for (const std::string& str : Receipt12())
                vecWant.push_back(str);
        // The tool call after << runs on failure only, and then puts the PDF's raw text into the
        // message.
        EXPECT_EQ(PrintedLines(strPdf), vecWant)
            << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
        // One page for each copy: the number of pages must equal nCopies.
        EXPECT_EQ(RunTool("pdfinfo '" + strPdf + "' | grep Pages").find(std::to_string(nCopies)) != std::string::npos,
                  true);
    }
}

TEST_F(CFineReceiptPrintTest, FromTheMenuTheSameReceiptPrintsThroughPrintSetup)
{
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::string strPdf = Pdf("menu.pdf");
    CScriptedPrinter printer;
    // The answer given to print setup. It names the same file as PrintToPdf, so the output lands
    // where the test looks for it.
    CPrinterSettings pdf;
    pdf.bPdf = true;
    pdf.strFile = strPdf;
    printer.PrintToPdf(strPdf).AnswerSetup(pdf);
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("077"));
    ASSERT_NE(pComponent, nullptr);
    // PrintDirect sets no rights; on the menu route the component's own permission is filled
    // before Do opens the dialog.
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    CText strAfter;
    m_user.OnModal(IDD_FINE_RECEIPT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_RECEIPT_NUMBER, "12");
        EXPECT_TRUE(GetDlgItemAs<CReportCombo>(pDlg, IDC_RECEIPT_FORMAT)->ChooseLayout("01"));
        GetDlgItemAs<CButton>(pDlg, IDC_RECEIPT_PRINT)->Click();
        // Taken inside the handler, while the dialog still exists. "|open" means that the number
        // box was emptied after printing and the dialog stayed up for the next receipt, unlike
        // direct mode.
        strAfter = pDlg->GetDlgItemText(IDC_RECEIPT_NUMBER) + "|" + (pDlg->IsOpen() ? "open" : "closed");
        return IDCANCEL;
    });
    EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
    ExpectNoMessageBoxes(m_user);
    // Exactly one print setup, where direct mode has none; the printed lines are nevertheless the
    // same.
    EXPECT_EQ(printer.SetupCalls().size(), 1u);
    EXPECT_EQ(strAfter, CText("|open"));
    EXPECT_EQ(PrintedLines(strPdf), Receipt12());
}

TEST_F(CFineReceiptPrintTest, DirectModeWithoutThePrinterOutputSaysSoOnce)
{
    // Kel402 is loaded without Kel406, so the report can be prepared but has no printer output to
    // go to.
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    const std::string strPdf = Pdf("none.pdf");
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf);
    m_user.ExpectMessageBox("The report printer could not be started", IDOK, "Report error");
    // Still true: the dialog must close by itself even when printing fails, or the desk would be
    // left with an open window. The user is told once and no file is left behind.
    EXPECT_TRUE(PrintDirect("12", 1));
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(strPdf));
}

} // namespace
