// The import error table and its report: the catalogue fields a row reads
// through "CopyBarcode->", the report printed to PDF through the shipped
// layout as import circulation's closing offers it, and layout paths that
// would leave the layout folder.
#include "ImportCirculationSupport.h"
#include "DeskPrintSupport.h"

#include "circulation/ImportReportDlg.h"

#include "QORDB32/Permission.h"
#include "outside/ReportPrinter.h"
#include "testing/PdfReport.h"
#include "testing/ScriptedPrinter.h"

#include <atomic>
#include <sstream>

namespace importreporttest
{

using namespace importtest;

namespace
{

// Checks the error table from three sides: reading catalogue fields through a row's barcode,
// printing the rows when the import dialog is closed, and refusing layout paths outside the layout
// folder. The first test works on the table directly, the second goes from a transaction file
// through the error rows to the text of the PDF, and the third drives the report dialog alone.
// They share the fixture library, the scripted user and the global component factories, which
// TearDown has to put back.
class ImportReportTest : public CImportTest
{
protected:
    void SetUp() override
    {
        CImportTest::SetUp();
        UseNotingChains(m_started);
        m_library.AddBorrower("B1");
        m_library.AddTitle("T1", "Rivers of the world");
        m_library.AddCopy("C1", "T1", {{"CALLNO", "551.48 RIV"}, {"RECEIVED", "20270301"}});
    }

    // The layout path test leaves a factory for "401" that refers to a counter on its own stack,
    // so it must be cleared here before another test can ask for "401".
    void TearDown() override
    {
        CImportTest::TearDown();
        EndNotingChains();
        CMenuComponents::RegisterFactory("401", {});
        CReportPrinter::Register();
    }

    SStarted m_started;
};

TEST_F(ImportReportTest, RowsReadTheirCopyThroughCopyBarcode)
{
    CLRecirc errors;
    ASSERT_TRUE(errors.CreateTable());
    ASSERT_TRUE(errors.Use(1, 0));
    // One copy on file, the asterisks written when a row has no barcode, and a code not on file.
    // The last two must read as empty fields, not fail.
    const struct
    {
        const char* pszBarcode;
        const char* pszTitle;
        const char* pszCallNo;
        bool bDate;
    } aRows[] = {
        {"C1", "Rivers of the world", "551.48 RIV", true},
        {"**************", "", "", false},
        {"C404", "", "", false},
    };
    for (const auto& row : aRows)
    {
        ASSERT_TRUE(errors.AppendBlank());
        errors.Replace("TRANS", "LOAN");
        errors.Replace("BARCODE", row.pszBarcode);
        errors.Replace("MESSAGE1", "m");
        errors.ReplaceRecord();
    }
    int i = 0;
    // The walk's position indexes aRows, so the rows must come back in the order they were
    // appended.
    for (int bOn = errors.GoTop(); bOn; bOn = errors.Skip(1), ++i)
    {
        SCOPED_TRACE(aRows[i].pszBarcode);
        EXPECT_EQ(errors.GetString("CopyBarcode->ResBRLK->TITLE").str(), aRows[i].pszTitle);
        EXPECT_EQ(errors.GetString("CopyBarcode->CALLNO").str(), aRows[i].pszCallNo);
        EXPECT_EQ(errors.GetDate("CopyBarcode->RECEIVED").IsEmpty(), !aRows[i].bDate);
        // An unknown link name reads as empty, and the row's own BARCODE must still be readable
        // after the links were followed.
        EXPECT_TRUE(errors.GetString("OtherLink->TITLE").IsEmpty());
        EXPECT_EQ(errors.GetString("BARCODE").str(), aRows[i].pszBarcode);
    }
    EXPECT_EQ(i, 3);
    EXPECT_EQ(errors.Key("C1").str(), "C1");
    EXPECT_TRUE(errors.Key().IsEmpty());
    // The table is closed before it is erased.
    errors.Close();
    EXPECT_TRUE(errors.EraseTable());
}

TEST_F(ImportReportTest, ClosingPrintsTheRowsToPdfThroughTheShippedLayout)
{
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    deskprinttest::CopyLayout(m_library.GetHome(), "REMOTR01.ZMT", "REMOTR01.ZMT");
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "errors.pdf").string();
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf).AcceptSetup();
    CReportPrinter::Register();

    // Every line of this file starts nothing and gives one row: the
    // count the report must end with.
    const std::vector<std::string> tokens = {"B1", "C1", "ZZ1", "ZZ2", "C1", "ZZ3", "B1"};
    std::string strFile;
    for (const std::string& s : tokens)
        strFile += s + "\n";
    Open();
    // A day before the fixture's today, 10 March, so finding 09/03/2027 in the PDF shows that the
    // report carries the transaction date.
    m_pDlg->m_editDate.SetWindowText(CDate(9, 3, 2027));
    ASSERT_TRUE(RunFile(strFile));
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), tokens.size());

    bool bPrinted = false;
    // Must be in place before the click on Cancel, which opens the report dialog and returns only
    // when it has been dealt with; bPrinted is therefore settled on the line after the click.
    m_user.OnModal(IDD_IMPORT_REPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pReport = static_cast<CImportReportDlg*>(pWnd);
        EXPECT_EQ(pReport->m_stReason.GetWindowTextString(), "Errors and Warnings were experienced during the session");
        pReport->OnReport();
        bPrinted = pReport->GetResult() == IDCANCEL; // the dialog ends itself once printed
        return IDCANCEL;
    });
    Click(IDCANCEL);
    EXPECT_TRUE(bPrinted);
    ExpectNoMessageBoxes(m_user);

    const std::vector<std::string> lines = deskprinttest::PdfLines(strPdf);
    // Joined with spaces so that a message wrapped between two words can still be found.
    std::string strText;
    for (const std::string& s : lines)
        strText += s + " ";
    EXPECT_NE(strText.find("09/03/2027"), std::string::npos) << strText;
    EXPECT_NE(strText.find("Rivers of the world"), std::string::npos) << strText;
    EXPECT_NE(strText.find("551.48 RIV"), std::string::npos) << strText;
    for (const char* pszMessage : {"Borrower code without a leading command code - FINISH assumed",
                                   "Resource barcode without a leading command code - FINISH assumed",
                                   "Invalid code entered"})
        EXPECT_NE(strText.find(pszMessage), std::string::npos) << pszMessage << " in " << strText;
    for (const char* pszCode : {"ZZ1", "ZZ2", "ZZ3"})
        EXPECT_NE(strText.find(pszCode), std::string::npos) << pszCode;
    ASSERT_FALSE(lines.empty());
    // Seven tokens gave seven rows, so the last line must read "Rows 7".
    EXPECT_EQ(lines.back(), "Rows " + std::to_string(tokens.size()));
}

TEST_F(ImportReportTest, ALayoutPathThatLeavesTheLayoutFolderPrintsNothing)
{
    // Counts requests for the printing component; it must stay at 0, as a refused path has to stop
    // the report before that point.
    std::atomic<int> nPrinters{0};
    CMenuComponents::RegisterFactory("401", [&nPrinters]() -> CQorComponent* {
        ++nPrinters;
        return nullptr;
    });
    // Parent steps, absolute paths, another folder, a subfolder, a missing file name and a
    // wildcard. The first path would lead back into the folder and is refused all the same.
    for (const char* pszPath : {"RZEMAR\\..\\RZEMAR\\REMOTR01.ZMT", "..\\RZEMAR\\REMOTR01.ZMT",
                                "C:\\RZEMAR\\REMOTR01.ZMT", "LZEMAR\\REMOTR01.ZMT", "RZEMAR\\SUB\\REMOTR01.ZMT",
                                "RZEMAR\\..", "RZEMAR\\", "/etc/passwd", "RZEMAR/../../REMOTR01.ZMT", "RZEMAR\\*.ZMT"})
    {
        SCOPED_TRACE(pszPath);
        CImportReportDlg report(nullptr, nullptr, pszPath);
        ASSERT_TRUE(report.Create());
        EXPECT_TRUE(report.GetLayoutPath().IsEmpty());
        // Queued before OnReport, which raises the box while it runs.
        m_user.ExpectMessageBox("Could not open report layout file!", IDOK);
        report.OnReport();
        report.DestroyWindow();
    }
    EXPECT_EQ(nPrinters.load(), 0);

    // The accepted form, for contrast: REMOTR01.ZMT splits into the prefix REMOTR and the layout
    // 01, and the path is made relative to the current folder.
    CImportReportDlg report(nullptr, nullptr, "RZEMAR\\REMOTR01.ZMT");
    EXPECT_EQ(report.GetLayoutPath().str(), ".\\RZEMAR\\REMOTR01.ZMT");
    EXPECT_EQ(report.GetReportPrefix().str(), "REMOTR");
    EXPECT_EQ(report.CReportDlg::Retrieve("LAYOUT").str(), "01");
}

} // namespace

} // namespace importreporttest
