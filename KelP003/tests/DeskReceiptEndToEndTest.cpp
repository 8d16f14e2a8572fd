// One fine receipt printed at the desk, step by step: a payment in the
// fines panel writes the receipt, the panel runs component 077, whose
// dialog prints the receipt through the shipped layout to a PDF file on
// the default printer and closes itself.
#include "CirculateDlgTestSupport.h"

#include "circfiles/077Component.h"
#include "circfiles/ReceiptTexts.h"
#include "desk/FinesPanel.h"
#include "dialogs/PaymentDlg.h"

#include "VUMAX32/LCostType.h"
#include "VUMAX32/LCstEvent.h"
#include "outside/ReportPrinter.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ShippedLayouts.h"
#include "testing/Tool.h"

#include <filesystem>

using namespace desktest;

namespace
{

// Builds a borrower with two fines of different events, then drives one payment from scan to
// printed page. The fixture supplies the fines, the cost types, the links between them and the
// layout, and registers the component factory by number. The test starts everything with a single
// call on the fines panel, and scripted handlers answer the two modal dialogs that open inside
// that call. The resulting PDF is read back as text lines.
class CDeskReceiptEndToEndTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_library.AddBorrower("B1", {{"SURNAME", "ADAMS"}, {"GIVENNAME", "Pat"}});
        m_library.AddBorrowerCategory("A", "Students", {{"FINELIMIT", "1000"}});
        m_library.AddFine("B1", "5.00",
                          {{"DATE", CLibraryBuilder::Day(1, 2, 2027)}, {"MEMBER", "B1"}, {"DESC", "Overdue"},
                           {"EVENT", "O"}});
        m_library.AddFine("B1", "4.00",
                          {{"DATE", CLibraryBuilder::Day(2, 2, 2027)}, {"MEMBER", "B1"}, {"DESC", "Reservation"},
                           {"EVENT", "R"}});
        CLCostType costTypes;
        for (const char* pszCode : {"FEES", "FINES"})
            CTestLibrary::AddRecord(costTypes, {{"COSTTYPE", pszCode}}, {});
        // The links decide the totals by cost type: event O counts as FINES and event R as FEES,
        // so 5.00 and 1.00 end up on separate lines.
        CLCstEvent links;
        for (auto [pszCost, pszEvent] : {std::pair{"FINES", "O"}, {"FEES", "R"}})
            CTestLibrary::AddRecord(links, {{"COSTTYPE", pszCost}, {"EVENT", pszEvent}}, {});
        std::filesystem::create_directories(std::filesystem::path(m_library.GetHome()) / "RZEMAR");
        CopyShippedLayouts(KELP003_LAYOUT_SOURCE_DIR, m_library, {"RECPTD01.ZMT"});
        CMenuComponents::RegisterFactory("077", [] { return new C077Component; });
        CReportPrinter::Register();
    }

    void TearDown() override
    {
        CDeskTest::TearDown();
        // The factory is registered through a static call and would outlast this fixture, so an
        // empty one replaces it.
        CMenuComponents::RegisterFactory("077", {});
    }
};

} // namespace

TEST_F(CDeskReceiptEndToEndTest, APaymentAtTheDeskPrintsItsReceiptToPdf)
{
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "receipt.pdf").string();
    CScriptedPrinter printer;
    // The target must be set before the payment, because printing happens inside OnPayment.
    printer.PrintToPdf(strPdf);

    OpenDesk(CCirculateDlg::MODE_FINES);
    Scan("B1");
    CFinesPanel& panel = *m_pDesk->GetFinesPanel();
    ASSERT_EQ(panel.GetBorrower(), "B1");
    // 6.00 paid: the overdue fine in full, 1.00 of the reservation.
    std::string strCopies;
    // Both handlers are registered before OnPayment, which returns only after the dialogs have
    // run. They write to locals of this test by reference.
    m_user.OnModal(CPaymentDlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CPaymentDlg*>(pWnd);
        strCopies = pDlg->m_editCopies.GetWindowTextString();
        pDlg->m_editAmount.SetWindowText("6.00");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return pDlg->GetResult();
    });
    bool bClosed = false;
    // Nothing is clicked here. The handler pumps messages until the dialog ends itself with
    // IDCANCEL, and bClosed stays false if kWaitMs runs out first.
    m_user.OnModal(IDD_FINE_RECEIPT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        bClosed = PumpMessagesUntil([&] { return pDlg->GetResult() == IDCANCEL; }, kWaitMs);
        return IDOK;
    });
    panel.OnPayment();
    EXPECT_EQ(strCopies, "1");  // the shipped layout offers one copy
    EXPECT_TRUE(bClosed);
    ExpectNoMessageBoxes(m_user);
    EXPECT_TRUE(printer.SetupCalls().empty());

    // Lines are compared exactly and in order. The received amounts 5.00 and 1.00 add up to the
    // 6.00 typed.
    const std::vector<std::string> vecWant = {
        "Fine receipt 1",
        "Date: 10/03/2027",
        "Borrower: B1",
        "ADAMS, Pat",
        "Description Received Balance",
        "Overdue 5.00 0.00",
        "Reservation 1.00 0.00",
        "Paid by cost type",
        "FEES 1.00",
        "FINES 5.00",
    };
    EXPECT_EQ(PrintedLines(strPdf), vecWant)
        << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
}
