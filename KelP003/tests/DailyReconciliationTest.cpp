// The daily reconciliation: which payments each selection reaches and the
// totals Retrieve answers for each user (figures worked out here from the
// fixture log), users whose codes begin alike, deleted receipts, payments
// without a method, and the report printed to PDF through the default
// layout.
#include "ReceiptFixture.h"

#include "circfiles/079Component.h"
#include "circfiles/DailyReconciliationDlg.h"
#include "circfiles/ReceiptTexts.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LFinelog.h"
#include "VUMAX32/LLucodes.h"
#include "outside/ReportPrinter.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ScriptedPrinter.h"
#include "testing/Tool.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace receipttest;

namespace
{

// Sets up a small payment log whose totals can be added up by hand. Each entry has a letter, which
// the expected texts use in place of a record number.
class CDailyReconciliationTest : public CReceiptFixture
{
protected:
    CDailyReconciliationTest()
    {
        CLLucodes codes;
        for (auto [pszCode, pszDesc] : {std::pair{"CSH", "Cash"}, {"CHQ", "Cheque"}})
            CTestLibrary::AddRecord(codes, {{"TYPE", "Q"}, {"CODE", pszCode}, {"DESC", pszDesc}}, {});
        // R1 was paid in cash, R2 by cheque and R3 without a method. Payments take their method
        // from the receipt they name, so R3 is what leads to "No Payment Type".
        AddReceipt("R1", "B1", CDate(1, 3, 2024), "CSH");
        AddReceipt("R2", "B1", CDate(1, 3, 2024), "CHQ");
        AddReceipt("R3", "B2", CDate(2, 3, 2024), "");
        // R4 has been deleted: its payment is still in the log.
        AddEntry('a', "AB", 1, "09:00:00", "R1", "2.00", "O");
        AddEntry('b', "AB", 1, "15:00:00", "R2", "3.00", "R");
        AddEntry('c', "AB", 2, "08:00:00", "R3", "1.50", "L");
        AddEntry('d', "ABC", 1, "10:00:00", "R1", "5.00", "O");
        // This entry and the next two must never be listed: a zero amount, a negative amount and a
        // payment without a receipt. ABC is left with d alone.
        AddEntry('e', "ABC", 2, "16:00:00", "R2", "0.00", "O");
        AddEntry('f', "ABC", 2, "17:00:00", "R2", "-1.00", "O");
        AddEntry('g', "ABC", 3, "12:00:00", "", "4.00", "O");
        AddEntry('h', "CD", 2, "11:00:00", "R4", "6.00", "R");
        AddEntry('i', "CD", 3, "14:00:00", "R2", "2.50", "R");
    }

    // Adds one payment in March 2024 and files its letter under the record number that AddRecord
    // returns. The borrower is B1 throughout, also for R3, whose receipt names B2.
    void AddEntry(char c, const char* pszUser, int nDay, const char* pszTime, const char* pszReceipt,
                  const char* pszAmount, const char* pszEvent)
    {
        CLFinelog log;
        m_mapLetters[CTestLibrary::AddRecord(log,
                                             {{"USER", pszUser}, {"DATE", CTestLibrary::Day(nDay, 3, 2024)},
                                              {"TIME", pszTime}, {"RECEIPT", pszReceipt}, {"AMOUNT", pszAmount},
                                              {"ORIGEVENT", pszEvent}, {"EVENT", "P"}, {"BORRCODE", "B1"}},
                                             {})] = c;
    }

    // What the layout would print for each user, as Retrieve answers it:
    // "USER entries | cost types | methods | no method | total (methods' total)".
    std::vector<std::string> Run(CDailyReconciliationDlg& dlg)
    {
        std::vector<std::string> vec;
        // The views depend on each other: standing on a user decides which entries, cost types and
        // methods the inner loops find, and Retrieve answers for the current records. The inner
        // views must therefore be read before the user view moves on.
        CDBViewOuter* pUsers = dlg.GetDBFile("USER");
        for (int bUser = pUsers->GoTop(); bUser; bUser = pUsers->Skip(1))
        {
            std::string str = pUsers->GetString("USER").str();
            CDBViewOuter* pEntries = dlg.GetDBFile("FINELOG");
            // An entry is named by its letter, and its amount is asked of the dialog, so that a
            // deleted receipt shows as "Deleted" and not as the logged sum.
            for (int b = pEntries->GoTop(); b; b = pEntries->Skip(1))
                str += std::string(" ") + m_mapLetters[pEntries->RecNo()] + "=" + dlg.Retrieve("AMOUNT").str();
            str += " |";
            CDBViewOuter* pCostTypes = dlg.GetDBFile("COSTTYPE");
            // A row may answer with a blank name, which stands for nothing to print and is left
            // out.
            for (int b = pCostTypes->GoTop(); b; b = pCostTypes->Skip(1))
                if (!dlg.Retrieve("COSTTYPE").IsEmpty())
                    str += " " + dlg.Retrieve("COSTTYPE").str() + "=" + dlg.Retrieve("COSTTYPE_AMOUNT").str();
            str += " |";
            CDBViewOuter* pMethods = dlg.GetDBFile("PAYMETHOD");
            for (int b = pMethods->GoTop(); b; b = pMethods->Skip(1))
                if (!dlg.Retrieve("PAYMETHOD").IsEmpty())
                    str += " " + dlg.Retrieve("PAYMETHOD").str() + "=" + dlg.Retrieve("PAYMETHOD_AMOUNT").str();
            str += " |";
            if (!dlg.Retrieve("NO_PAYMENT_TYPE").IsEmpty())
                str += " " + dlg.Retrieve("NO_PAYMENT_TYPE").str() + "=" + dlg.Retrieve("NO_PAYMENT_TYPE_AMOUNT").str();
            // The second total also counts payments without a method, so the two should agree: for
            // AB, 3.00 + 2.00 + 1.50 = 6.50.
            str += " | " + dlg.Retrieve("TOTAL_AMOUNT").str() + " (" + dlg.Retrieve("TOTAL_PAYMETHOD_AMOUNT").str() + ")";
            vec.push_back(str);
        }
        return vec;
    }

    // Letters of the log entries by record number, filled by AddEntry and read by Run.
    std::map<long, char> m_mapLetters;
    CPermission m_permission;
};

} // namespace

// Each selection gets a dialog of its own and is taken through the order of a report: open the
// views, prepare, read, finish.
TEST_F(CDailyReconciliationTest, PaymentsAndTotalsOfEachSelection)
{
    // R counts as FEES and both O and L as FINES, so b gives 3.00 and a with c gives 2.00 + 1.50 =
    // 3.50.
    const std::string strAB = "AB a=2.00 b=3.00 c=1.50 | FEES=3.00 FINES=3.50 | Total Cheque=3.00 Total Cash=2.00 |"
                              " No Payment Type=1.50 | 6.50 (6.50)";
    const std::string strABC = "ABC d=5.00 | FINES=5.00 | Total Cash=5.00 | | 5.00 (5.00)";
    // The receipt of h is deleted, so its 6.00 enters no total and only the 2.50 of i is counted.
    const std::string strCD = "CD h=Deleted i=2.50 | FEES=2.50 | Total Cheque=2.50 | | 2.50 (2.50)";
    // The times limit every day of the range and not just its ends. From 10:00:00 over 1 to 3
    // March, c at 08:00 on the 2nd is dropped, while d at exactly 10:00:00 stays. Up to 12:00:00
    // over two days, b at 15:00 on the 1st is dropped. A start date without an end date means that
    // one day.
    const struct
    {
        const char* pszWhat;
        const char* pszUser;
        const char* pszFrom;
        const char* pszFromTime;
        const char* pszTo;
        const char* pszToTime;
        std::vector<std::string> vecWant;  // empty: "Nothing to print"
    } aCases[] = {
        {"one day, any time", "", "01/03/2024", "", "", "",
         {"AB a=2.00 b=3.00 | FEES=3.00 FINES=2.00 | Total Cheque=3.00 Total Cash=2.00 | | 5.00 (5.00)", strABC}},
        {"a start time and no end: to 23:59:59 each day", "", "01/03/2024", "10:00:00", "03/03/2024", "",
         {"AB b=3.00 | FEES=3.00 | Total Cheque=3.00 | | 3.00 (3.00)", strABC, strCD}},
        {"an end time and no start: from 00:00:00", "", "01/03/2024", "", "02/03/2024", "12:00:00",
         {"AB a=2.00 c=1.50 | FINES=3.50 | Total Cash=2.00 | No Payment Type=1.50 | 3.50 (3.50)", strABC,
          "CD h=Deleted | | | | 0.00 (0.00)"}},
        {"user AB beside ABC", "AB", "", "", "", "", {strAB}},
        {"user ABC", "ABC", "", "", "", "", {strABC}},
        {"every user, each on their own", "", "", "", "", "", {strAB, strABC, strCD}},
        {"a user without payments", "ZZ", "", "", "", "", {}},
        {"a day without payments", "", "05/03/2024", "", "", "", {}},
    };
    // The rights are set before any dialog is created with this permission.
    m_permission.SetRights(CPermission::RightAll);
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        CDailyReconciliationDlg dlg(nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        // A blank user selects all of them. "AB" must match the whole code, or the payments of ABC
        // would come with it.
        dlg.SetDlgItemText(IDC_RECON_USER, c.pszUser);
        dlg.SetDlgItemText(IDC_RECON_FROM, c.pszFrom);
        dlg.SetDlgItemText(IDC_RECON_FROM_TIME, c.pszFromTime);
        dlg.SetDlgItemText(IDC_RECON_TO, c.pszTo);
        dlg.SetDlgItemText(IDC_RECON_TO_TIME, c.pszToTime);
        ASSERT_TRUE(dlg.OpenViews());
        // Expected only where nothing is selected, and before PreReport, which shows the box and
        // then answers false.
        if (c.vecWant.empty())
            m_user.ExpectMessageBox("Nothing to print", IDOK, "Fine receipt", MB_OK | MB_ICONEXCLAMATION);
        ASSERT_EQ(dlg.PreReport(), !c.vecWant.empty());
        if (!c.vecWant.empty())
        {
            EXPECT_EQ(Run(dlg), c.vecWant);
        }
        // Called after a refused PreReport as well, so both outcomes end the same way before the
        // window is destroyed.
        dlg.PostReport();
        dlg.DestroyWindow();
    }
}

// Prints from the menu component down to the PDF, with the dialog driven as a user would, and
// compares the text of the page with the same figures as above.
TEST_F(CDailyReconciliationTest, PrintsEachUsersTotalsToPdf)
{
    // Both modules are loaded before printing starts and, as locals declared first, stay loaded
    // until the end of the test.
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    CReportPrinter::Register();
    // The PDF goes into the home directory of the test library.
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "recon.pdf").string();
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf).AcceptSetup();
    // The component is asked for under the id registered here, so the registration must come
    // first.
    CMenuComponents::RegisterFactory("079", [] { return new C079Component; });
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("079"));
    ASSERT_NE(pComponent, nullptr);
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    CText strAfter;
    // Runs while the component shows its dialog. Printing happens within the click, so the lines
    // after it see the dialog as the report left it.
    m_user.OnModal(IDD_DAILY_RECONCILIATION, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        // The one layout is chosen already.
        EXPECT_GE(GetDlgItemAs<CReportCombo>(pDlg, IDC_RECON_FORMAT)->GetCurSel(), 0);
        pDlg->SetDlgItemText(IDC_RECON_FROM, "01/03/2024");
        pDlg->SetDlgItemText(IDC_RECON_TO, "03/03/2024");
        GetDlgItemAs<CButton>(pDlg, IDC_RECON_PRINT)->Click();
        // Joins the start date and the state of the layout list into one text: "|chosen" means
        // that the date was cleared and the layout kept.
        strAfter = pDlg->GetDlgItemText(IDC_RECON_FROM) + "|" +
                   (GetDlgItemAs<CReportCombo>(pDlg, IDC_RECON_FORMAT)->GetCurSel() >= 0 ? "chosen" : "none");
        return IDCANCEL;
    });
    EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
    // The component is destroyed before its factory is replaced by an empty one, which keeps the
    // registration from reaching other tests.
    pComponent.reset();
    CMenuComponents::RegisterFactory("079", {});
    ExpectNoMessageBoxes(m_user);
    EXPECT_EQ(strAfter, CText("|chosen"));
    // The range covers all three days, so the figures are those of the selection without dates.
    // The entry of R4 is printed with "Deleted" for its amount, and the total of CD leaves it out.
    const std::vector<std::string> vecWant = {
        "Daily reconciliation Page 1",
        "User: AB",
        "Date Time Receipt Borrower Amount",
        "01/03/2024 09:00:00 R1 B1 2.00",
        "01/03/2024 15:00:00 R2 B1 3.00",
        "02/03/2024 08:00:00 R3 B1 1.50",
        "FEES 3.00",
        "FINES 3.50",
        "Total Cheque 3.00",
        "Total Cash 2.00",
        "No Payment Type 1.50",
        "User total 6.50",
        "User: ABC",
        "Date Time Receipt Borrower Amount",
        "01/03/2024 10:00:00 R1 B1 5.00",
        "FINES 5.00",
        "Total Cash 5.00",
        "User total 5.00",
        "User: CD",
        "Date Time Receipt Borrower Amount",
        "02/03/2024 11:00:00 R4 B1 Deleted",
        "03/03/2024 14:00:00 R2 B1 2.50",
        "FEES 2.50",
        "Total Cheque 2.50",
        "User total 2.50",
    };
    // The streamed part is evaluated only when the comparison fails; it then adds the raw text of
    // the PDF to the message.
    EXPECT_EQ(PrintedLines(strPdf), vecWant)
        << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
}
