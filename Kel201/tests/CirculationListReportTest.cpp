// The circulation list report: what it answers the layout, and the shipped
// layout printed to a PDF file.
#include "ReceiveFixture.h"

#include "CirculationListReportDlg.h"

#include "KelDlg/ReportCombo.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ShippedLayouts.h"
#include "testing/Tool.h"

#include <filesystem>

using namespace kel201test;

namespace
{

// Opens the report dialog for PER001 and checks it from two sides: the views and values it hands
// to a layout, and the text of a PDF printed with a shipped layout. Run sets the dialog up in the
// same way for both and calls the test's function while the dialog is open. The barcodes are
// passed as a pointer, and null stands for a run that assigned none.
class CCirculationListReportTest : public CReceiveTest
{
protected:
    // Runs the dialog over PER001 with these barcodes; fnWhile runs inside.
    INT_PTR Run(const std::vector<CText>* pAssigned, const std::function<INT_PTR(CCirculationListReportDlg&)>& fnWhile)
    {
        // The dialog gets a pointer to this view, so the view is placed on PER001 first and lives
        // until DoModal has returned.
        CPeriodCode period;
        EXPECT_TRUE(period.Use(0, 1));
        EXPECT_TRUE(period.Seek(period.Key("PER001")));
        CCirculationListReportDlg dlg(nullptr, &m_permission);
        dlg.SetTitle("Reading Monthly");
        // The doubled backslash gives a backslash and an n, not a line break. The message field is
        // expected to show both characters unchanged.
        dlg.SetMessage("Receive process completed.\\nCopies received: 3");
        dlg.SetAssignedBarcodes(pAssigned);
        dlg.SetPeriodical(&period);
        m_user.OnModal(IDD_CIRCULATION_LIST_REPORT,
                       [&](CWnd* pWnd) -> INT_PTR { return fnWhile(*static_cast<CCirculationListReportDlg*>(pWnd)); });
        return dlg.DoModal();
    }
    // The records a view of the report yields, by a field.
    static std::vector<std::string> Walk(CDBViewOuter* pView, const char* pszField)
    {
        // Walking moves the view's own position and leaves it past the last record, so a caller
        // that needs a record afterwards has to position it again.
        std::vector<std::string> a;
        for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
            a.push_back(pView->GetString(pszField).str());
        return a;
    }
};

TEST_F(CCirculationListReportTest, AnswersListsBorrowersAndAssignedBarcodes)
{
    // A list of another periodical, which must not turn up among the lists or borrowers below.
    AddPlace("OTHER", 0, 1, "B3");
    const std::vector<CText> aAssigned = {CText("P100"), CText("P101"), CText("P102")};
    Run(&aAssigned, [&](CCirculationListReportDlg& dlg) -> INT_PTR {
        // No layout has been chosen yet; the printing test below sees the button come on once one
        // is.
        EXPECT_FALSE(dlg.GetDlgItem(IDC_CLR_PRINT)->IsWindowEnabled());
        EXPECT_TRUE(dlg.OpenViews());
        EXPECT_TRUE(dlg.PreReport());
        CDBViewOuter* pLists = dlg.GetDBFile("CIRCULATIONLIST");
        // The lists are numbered from 0 in the table and from 1 on the report.
        EXPECT_EQ(Walk(pLists, "LIST_TEXT"), (std::vector<std::string>{"1", "2"}));
        std::vector<std::string> aBorrowers;
        // The borrowers are asked for again after each step of the list view, as they follow its
        // current record: B1 and B2 for list 1, B3 for list 2.
        for (int bOn = pLists->GoTop(); bOn; bOn = pLists->Skip(1))
            for (const std::string& str : Walk(dlg.GetDBFile("PERIODICALBORROWERS"), "BORRCODE"))
                aBorrowers.push_back(pLists->GetString("LIST_TEXT").str() + ":" + str);
        EXPECT_EQ(aBorrowers, (std::vector<std::string>{"1:B1", "1:B2", "2:B3"}));
        std::vector<std::string> aBarcodes;
        // Each call hands out the next barcode. Five calls on three barcodes show that the answers
        // after the last are empty.
        for (int i = 0; i < 5; ++i)
            aBarcodes.push_back(dlg.Retrieve("ASSIGNED_BARCODE").str());
        EXPECT_EQ(aBarcodes, (std::vector<std::string>{"P100", "P101", "P102", "", ""}));
        EXPECT_EQ(dlg.Retrieve("CRITERIA"), CText("Reading Monthly"));
        EXPECT_EQ(dlg.GetDBFile("PERIODICAL")->GetString("PERCODE"), CText("PER001"));
        EXPECT_NE(dlg.GetDBFile("LLOCATN"), nullptr);
        return IDCANCEL;
    });
    // A stopped run gives no barcodes: every answer is empty.
    Run(nullptr, [&](CCirculationListReportDlg& dlg) -> INT_PTR {
        EXPECT_TRUE(dlg.PreReport());
        EXPECT_EQ(dlg.Retrieve("ASSIGNED_BARCODE"), CText());
        EXPECT_EQ(dlg.GetDlgItemText(IDC_CLR_MESSAGE), CText("Receive process completed.\\nCopies received: 3"));
        return IDCANCEL;
    });
}

TEST_F(CCirculationListReportTest, ShippedLayoutPrintsEachListWithItsCopyAndBorrowers)
{
    CLoadedModule processor(KEL201_BIN_DIR, "Kel402");
    CLoadedModule outputs(KEL201_BIN_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    // The layout has to be in place before the dialog opens, where it is chosen as 01.
    CopyShippedLayouts(KEL201_LAYOUT_SOURCE_DIR, m_library, {"PDRECL01.ZMT"});
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "circulation.pdf").string();
    CScriptedPrinter printer;
    // Set up before the dialog runs, since the click on Print uses the printer at once.
    printer.PrintToPdf(strPdf).AcceptSetup();
    const std::vector<CText> aAssigned = {CText("P100"), CText("P101"), CText("P102")};
    bool bClosed = false;
    Run(&aAssigned, [&](CCirculationListReportDlg& dlg) -> INT_PTR {
        auto* pFormats = GetDlgItemAs<CReportCombo>(&dlg, IDC_CLR_FORMAT);
        pFormats->ChooseLayout("01");
        EXPECT_TRUE(dlg.GetDlgItem(IDC_CLR_PRINT)->IsWindowEnabled());
        GetDlgItemAs<CButton>(&dlg, IDC_CLR_PRINT)->Click();
        // Printing should end the dialog. Either sign is accepted: it is no longer open, or its
        // result is 2.
        bClosed = !dlg.IsOpen() || dlg.GetResult() == 2;
        return dlg.GetResult();
    });
    EXPECT_TRUE(bClosed);
    ExpectNoMessageBoxes(m_user);

    // The lines the fixture gives, in place order within each list.
    std::vector<std::string> aLines = PrintedLines(strPdf);
    // The checks below index and erase the second line, so fewer than two lines must stop the
    // test. The raw text is printed to show why.
    ASSERT_GE(aLines.size(), 2u) << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
    // Only the start of this line is fixed, so it is checked by its beginning and then removed
    // before the exact comparison.
    EXPECT_EQ(aLines[1].rfind("Reading Monthly 10/06/2024", 0), 0u) << aLines[1];
    aLines.erase(aLines.begin() + 1);
    // Each list takes one barcode in turn: P100 for list 1, P101 for list 2. P102 has no list and
    // is not printed.
    const std::vector<std::string> aWant = {
        "Circulation List Page 1",
        "List 1 Copy P100",
        "B1 ADAMS, Pat 5A",
        "B2 BROWN, Sam 6B",
        "List 2 Copy P101",
        "B3 CARTER, Jo 5A",
    };
    EXPECT_EQ(aLines, aWant) << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
}

} // namespace
