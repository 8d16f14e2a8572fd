// The incoming resource registration over a fixture of two batches: the
// batch lines (reference numbers, date and invoice, counts, cost, classes),
// a batch range, Check with no radio chosen, the dialog after a run and
// after an empty one, the frame row, and the report end to end.
#include "650Component.h"
#include "IncomingRptDlg.h"
#include "IncomingTempView.h"
#include "Kel650Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/Library.h"
#include "testing/LoadedModule.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"
#include "outside/ReportPrinter.h"
#include "testing/Tool.h"
#include "testing/ReportFrameRows.h"
#include "testing/PdfReport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

class CIncomingTest : public ::testing::Test
{
protected:
    CIncomingTest()
    {
        m_permission.SetRights(CPermission::RightAll);
        CopyShippedLayouts(KEL650_LAYOUT_SOURCE_DIR, m_library, {"INCRER01.ZMT"});
        m_library.AddTitle("T1", "Animals", {{"CLASSN", "A1"}});
        m_library.AddTitle("T2", "Maths", {{"CLASSN", "M2"}});
        m_library.AddTitle("T3", "Unclassed", {{"CLASSN", ""}});
        m_library.AddTitle("T4", "Birds", {{"CLASSN", "b3"}});
        // Barcode order. Batch 20 first: references 120, 118 and none; then
        // batch 10 without references; then a copy without a batch.
        Add("B1", "T1", "20", "120", CTestLibrary::Day(1, 3, 2024), "INV120", "10");
        Add("B2", "T4", "20", "118", CTestLibrary::Day(28, 2, 2024), "INV118", "5");
        Add("B3", "T2", "20", "", CTestLibrary::Day(1, 1, 2024), "INVNONE", "2");
        Add("B4", "T1", "10", "", CTestLibrary::Day(5, 1, 2024), "INVA", "3");
        Add("B5", "T3", "10", "", CTestLibrary::Day(6, 1, 2024), "INVB", "4");
        Add("B6", "T1", "", "130", CTestLibrary::Day(7, 1, 2024), "INVC", "9");
    }
    void Add(const char* pszBarcode, const char* pszTitle, const char* pszBatch, const char* pszRef,
             const CText& strReceived, const char* pszInvoice, const char* pszCost)
    {
        m_library.AddCopy(pszBarcode, pszTitle,
                          {{"BATCHNO", pszBatch}, {"REFNO", pszRef}, {"RECEIVED", strReceived},
                           {"BATCHINVNO", pszInvoice}, {"COST", pszCost}});
    }
    // The table's rows: "batch date invoice count first-last cost classes".
    std::string Rows()
    {
        CIncomingTempView& table = *m_dlg.GetTable();
        std::string str;
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        {
            str += table.GetString("BATCHNO").str() + " " + table.GetDate("ACCDATE").Export(-2).str() + " " +
                   table.GetString("BATCHINVNO").str() + " " + std::to_string(table.GetLong("COUNT")) + " " +
                   table.GetString("STARTNO").str() + "-" + table.GetString("LASTNO").str() + " " +
                   CText().FromDouble(table.GetDouble("PRICE"), 2, 0).str() + " ";
            for (const char* p = "ABCDEFGHIJKNOPQRSTUVXZ"; *p; ++p)
                if (const long n = table.GetLong((std::string("CLASS") + *p).c_str()))
                    str += std::string(1, *p) + std::to_string(n);
            str += "|";
        }
        return str;
    }
    void Choose(int nRadio = 0, const char* pszFrom = nullptr, const char* pszTo = nullptr)
    {
        GetDlgItemAs<CReportCombo>(&m_dlg, IDC_650_FORMAT)->ChooseLayout("01");
        if (nRadio)
            GetDlgItemAs<CButton>(&m_dlg, nRadio)->Click();
        if (pszFrom)
            m_dlg.SetDlgItemText(IDC_650_FROM, pszFrom);
        if (pszTo)
            m_dlg.SetDlgItemText(IDC_650_TO, pszTo);
    }
    bool OKEnabled() { return m_dlg.GetDlgItem(IDC_650_OK)->IsWindowEnabled(); }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
    CIncomingRptDlg m_dlg{nullptr, &m_permission};
};

} // namespace

TEST(C650ComponentTest, TheIncomingRegistrationRowOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "650",
                     .nBuildMask = 0x1133,
                     .vecAliases = {{"Management", "Reports", "Incoming Resource Registration", 30},
                                    {"Reports", "Management", "Incoming Resource Registration", 30}}}},
                   1);
}

TEST_F(CIncomingTest, OneLinePerBatchInBatchOrder)
{
    ASSERT_TRUE(m_dlg.Create());
    // It opens with the first layout chosen, ready to print.
    EXPECT_TRUE(OKEnabled());
    // No radio chosen: OK, and every batch.
    Choose();
    EXPECT_TRUE(OKEnabled());
    EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText());
    ASSERT_TRUE(m_dlg.OpenViews());
    ASSERT_TRUE(m_dlg.PreReport());
    // Batch 10 (no references: date and invoice of its first copy; the
    // unclassed copy counts but in no class) before batch 20 (118 to 120,
    // date and invoice of 120; M counts in COUNT and PRICE only).
    EXPECT_EQ(Rows(), "10 05/01/2024 INVA 2 - 7.00 A1|20 01/03/2024 INV120 3 118-120 17.00 A1B1|");
    EXPECT_EQ(m_dlg.GetBatchCount(), 2u);
    m_dlg.PostReport();
    EXPECT_EQ(m_dlg.GetTable()->RecCount(), 0);
    EXPECT_EQ(m_dlg.GetBatchCount(), 0u);
    EXPECT_FALSE(m_dlg.IsWaitCursor());

    // A range with From only; Range without From refuses OK.
    Choose(IDC_650_RANGE);
    EXPECT_FALSE(OKEnabled());
    m_dlg.SetDlgItemText(IDC_650_FROM, "15");
    EXPECT_TRUE(OKEnabled());
    EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText("Batch Number: 15"));
    ASSERT_TRUE(m_dlg.PreReport());
    EXPECT_EQ(Rows(), "20 01/03/2024 INV120 3 118-120 17.00 A1B1|");
    m_dlg.PostReport();

    // No batch in the range: nothing to print, and the wait cursor ends.
    Choose(IDC_650_RANGE, "99", "99");
    m_user.ExpectMessageBox("Nothing to print", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_FALSE(m_dlg.PreReport());
    EXPECT_FALSE(m_dlg.IsWaitCursor());
    m_dlg.DestroyWindow();
}

// Every batch reads the titles' classes in one walk of the titles, a range
// through each copy's link: both give each copy its own title's class,
// several copies of one title each count, and a copy whose title is gone
// counts in no class.
TEST_F(CIncomingTest, EveryBatchAndARangeCountTheSameClasses)
{
    Add("C1", "T4", "30", "", CTestLibrary::Day(2, 4, 2024), "INVD", "1");
    Add("C2", "T4", "30", "", CTestLibrary::Day(2, 4, 2024), "INVD", "1");
    Add("C3", "T9", "30", "", CTestLibrary::Day(2, 4, 2024), "INVD", "1");
    Add("C4", "T1", "30", "", CTestLibrary::Day(2, 4, 2024), "INVD", "1");
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.OpenViews());
    const char* pszBatch30 = "30 02/04/2024 INVD 4 - 4.00 A1B2|";
    Choose(IDC_650_ALL);
    ASSERT_TRUE(m_dlg.PreReport());
    EXPECT_EQ(Rows(), std::string("10 05/01/2024 INVA 2 - 7.00 A1|20 01/03/2024 INV120 3 118-120 17.00 A1B1|") +
                          pszBatch30);
    m_dlg.PostReport();
    Choose(IDC_650_RANGE, "30", "30");
    ASSERT_TRUE(m_dlg.PreReport());
    EXPECT_EQ(Rows(), pszBatch30);
    m_dlg.PostReport();
    m_dlg.DestroyWindow();
}

// Copies in barcode order usually come batch by batch; one registered in
// another batch between them counts in its own batch, and the copies after
// it in theirs.
TEST_F(CIncomingTest, ACopyOfAnotherBatchBetweenTheCopiesOfOneCountsInItsOwn)
{
    Add("B15", "T4", "10", "", CTestLibrary::Day(4, 1, 2024), "INVX", "1");
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.OpenViews());
    Choose(IDC_650_ALL);
    ASSERT_TRUE(m_dlg.PreReport());
    // Batch 10's first copy is B15 now: its date and invoice.
    EXPECT_EQ(Rows(), "10 04/01/2024 INVX 3 - 8.00 A1B1|20 01/03/2024 INV120 3 118-120 17.00 A1B1|");
    m_dlg.PostReport();
    m_dlg.DestroyWindow();
}

TEST_F(CIncomingTest, PrintsTheBatchLinesEndToEnd)
{
    CPdfReport report(KEL650_MODULE_DIR, m_library, "incoming.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    m_user.OnModal(IDD_INCOMING, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CReportCombo>(pDlg, IDC_650_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_650_ALL)->Click();
        GetDlgItemAs<CButton>(pDlg, IDC_650_OK)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel650", &GetMenuComponent, "650");
    ExpectNoMessageBoxes(m_user);
    // The class columns A to Z: batch 10 has one A, batch 20 one A and one B.
    std::string strZeros;
    for (int i = 0; i < 20; ++i)
        strZeros += " 0";
    const std::vector<std::string> vecWant = {
        "Incoming Resource Registration Page 1",
        "Batch Date Invoice Count First Last Cost",
        "Classes A B C D E F G H I J K N O P Q R S T U V X Z",
        "10 05/01/2024 INVA 2 7.00",
        "1 0" + strZeros,
        "20 01/03/2024 INV120 3 118 120 17.00",
        "1 1" + strZeros,
        "Batches 2",
        "Copies 5 24.00",
    };
    EXPECT_EQ(report.Lines(), vecWant)
        << report.Text("-layout");
}

TEST_F(CIncomingTest, APassCancelledPartWayPrintsNothing)
{
    for (int i = 0; i < 600; ++i)
        m_library.AddCopy(("X" + std::to_string(1000 + i)).c_str(), "T1", {{"BATCHNO", "30"}, {"COST", "1"}});
    std::atomic<int> nPrinters{0};
    CMenuComponents::RegisterFactory("401", [&] {
        ++nPrinters;
        return new CReportPrinter;
    });
    ASSERT_TRUE(m_dlg.Create());
    Choose(IDC_650_ALL);
    // Cancel, waiting in the queue until the pass handles its messages.
    m_dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    GetDlgItemAs<CButton>(&m_dlg, IDC_650_OK)->Click();
    EXPECT_EQ(nPrinters.load(), 0);
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    EXPECT_EQ(m_dlg.GetTable()->RecCount(), 0);
    EXPECT_EQ(m_dlg.GetBatchCount(), 0u);
    EXPECT_FALSE(m_dlg.IsWaitCursor());
    EXPECT_TRUE(m_dlg.GetSafeHwnd() != nullptr) << "the dialog stays open";
    m_dlg.DestroyWindow();
    CReportPrinter::Register();
}
