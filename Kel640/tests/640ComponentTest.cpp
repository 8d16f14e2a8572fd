// Component 640 as the host sees it (the report frame's table of this
// module), and the fine statistics end to end: the component opened, the
// inputs set by the script, printed through the shipped layout to a PDF
// file whose text holds the report's figures.
#include "FineStatFixture.h"
#include "testing/Tool.h"

#include "640Component.h"
#include "Kel640Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"

#include <cstdio>
#include <memory>
#include <vector>

// The tests hand this pointer both to the frame check and to RunReportComponent, so both reach the
// component through the module's own entry point.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel640test;

TEST(C640ComponentTest, ReportComponentsOfTheFrame)
{
    // Both aliases end in the same item text and differ in menu path and position (70 and 65). The
    // fnAlso step adds that the component itself gives null for IReportDatabase.
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "640",
                     .nBuildMask = 0x2,
                     .vecAliases = {{"Reports", "Circulation Reports", "Fine statistics", 70},
                                    {"Circulation", "Reports", "Fine statistics", 65}},
                     .fnAlso = [](CDlgComponent& c) { EXPECT_EQ(c.ConvertTo("IReportDatabase"), nullptr); }}},
                   1);
}

namespace
{

class C640EndToEndTest : public CFineStatFixture
{
};

} // namespace

TEST_F(C640EndToEndTest, PrintsTheRestrictedLedgerToPdf)
{
    // Made before the component runs and read only after it; the ASSERT stops the test early when
    // the report could not be set up, with its error text.
    CPdfReport report(KEL640_MODULE_DIR, m_library, "finestat.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();

    CText strFormats;
    CText strAfter;
    // OnModal only stores this handler. It runs inside RunReportComponent below, once the dialog
    // is open, so the variables it captures by reference must outlive that call and are checked
    // after it.
    m_user.OnModal(IDD_FINESTAT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        auto* pFormats = GetDlgItemAs<CReportCombo>(pDlg, IDC_640_FORMAT);
        CText strEntry;
        pFormats->GetLBText(0, strEntry);
        strFormats = strEntry;
        // Roll classes 5A to 5B, fined in March: entries a and b.
        pDlg->SetDlgItemText(IDC_640_ROLL_FROM, "5A");
        pDlg->SetDlgItemText(IDC_640_ROLL_TO, "5B");
        // The date bounds do more than cut off April: entry f is also of roll class 5B but has no
        // date, so a set date bound refuses it. Without them the report would hold three entries.
        pDlg->SetDlgItemText(IDC_640_DATE_FROM, "01/03/2024");
        pDlg->SetDlgItemText(IDC_640_DATE_TO, "31/03/2024");
        pFormats->ChooseLayout("01");
        // Click returns when the run is over, so the lines after it read the dialog as the report
        // left it.
        GetDlgItemAs<CButton>(pDlg, IDC_640_PRINT)->Click();
        // After the report: empty fields, the format chosen again, Print on.
        strAfter = CText(pFormats->GetCurSel() < 0 ? "none" : "chosen") + "|" +
                   pDlg->GetDlgItemText(IDC_640_ROLL_FROM) + pDlg->GetDlgItemText(IDC_640_DATE_TO) + "|" +
                   (pDlg->GetDlgItem(IDC_640_PRINT)->IsWindowEnabled() ? "on" : "off");
        return IDCANCEL;
    });
    RunReportComponent("Kel640", &GetMenuComponent, "640");
    EXPECT_EQ(strFormats, CText("01 Fine statistics"));
    // The middle part joins two fields, so it is empty only if both the roll class and the date
    // were cleared.
    EXPECT_EQ(strAfter, CText("chosen||on"));
    ExpectNoMessageBoxes(m_user);

    const std::vector<std::string> vecLines = report.Lines();
    // The roll class column prints the description ("5a Red"), not the code 5A typed as the bound.
    // The totals line gives the entry count, then 2.50 + 1.00 = 3.50.
    const std::vector<std::string> vecWant = {
        "Fine Statistics Page 1",
        "Roll class: from 5A to 5B",
        "Fine date: from 01/03/2024 to 31/03/2024",
        "Date Barcode Name Roll class Debit Paid",
        "01/03/2024 B1 ADAMS, Pat 5a Red 2.50 0.00",
        "15/03/2024 B2 BROWN, Pat 5B Blue 1.00 0.00",
        "Entries 2 3.50 0.00",
    };
    EXPECT_EQ(vecLines, vecWant) << report.Text();
}

TEST_F(C640EndToEndTest, TheFixedPitchOutputChosenInTheDialogPrintsTheReport)
{
    std::vector<std::string> vecOutputs;
    // Two runs, one to each output, each to a file of its own.
    for (const char* pszOutput : {"Printer (fixed pitch)", "Printer (variable pitch)"})
    {
        SCOPED_TRACE(pszOutput);
        const std::string strFile = std::string(pszOutput).substr(9, 5) + ".pdf";  // "fixed", "varia"
        CPdfReport report(KEL640_MODULE_DIR, m_library, strFile.c_str());
        ASSERT_TRUE(report.IsLoaded()) << report.GetError();
        // A fresh handler for each round, since each round opens the dialog anew. It refers to
        // this round's variables, and RunReportComponent finishes before they go out of scope.
        m_user.OnModal(IDD_FINESTAT, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            auto* pList = GetDlgItemAs<CComboBox>(pDlg, IDC_REPORT_OUTPUT);
            vecOutputs = ComboEntries(*pList);
            // The output is chosen by its whole text, with -1 searching from the start of the
            // list. The list shows the variable pitch first although the loop starts with the
            // fixed one, so a loop index would pick wrongly.
            pList->SetCurSel(pList->FindStringExact(-1, pszOutput));
            GetDlgItemAs<CReportCombo>(pDlg, IDC_640_FORMAT)->ChooseLayout("01");
            GetDlgItemAs<CButton>(pDlg, IDC_640_PRINT)->Click();
            return IDCANCEL;
        });
        RunReportComponent("Kel640", &GetMenuComponent, "640");
        EXPECT_EQ(vecOutputs, (std::vector<std::string>{"Printer (variable pitch)", "Printer (fixed pitch)"}));
        ExpectNoMessageBoxes(m_user);
        // The fixed-pitch output prints in a monospaced face, the other not.
        const std::string strFonts = RunTool("pdffonts '" + report.GetPath() + "' 2>&1");
        // Two truth values are compared, so the check fails both when the fixed pitch lacks a
        // monospaced face and when the variable pitch has one.
        EXPECT_EQ(strFonts.find("Mono") != std::string::npos, std::string(pszOutput) == "Printer (fixed pitch)")
            << strFonts;
        const std::vector<std::string> vecLines = report.Lines();
        ASSERT_FALSE(vecLines.empty());
        EXPECT_EQ(vecLines.front(), "Fine Statistics Page 1");
        // No field was filled, so the filter stays off and all seven fixture entries count: 2.50 +
        // 1.00 + 4.00 + 3.00 + 0.50 + 5.00 + 1.25 = 17.25.
        EXPECT_EQ(vecLines.back(), "Entries 7 17.25 0.00");
    }
}

TEST_F(C640EndToEndTest, EveryPageOfALongReportHasItsHeadingAndTheTotalsCountEveryEntry)
{
    // 120 more fines of B1 in March: pages enough for the printer's threads
    // to ask the dialog for the heading's restrictions again and again.
    for (int i = 0; i < 120; ++i)
        AddFine("B1", CTestLibrary::Day(1 + i % 28, 3, 2024), "0.25");
    CPdfReport report(KEL640_MODULE_DIR, m_library, "long.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    m_user.OnModal(IDD_FINESTAT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_640_ROLL_FROM, "5A");
        pDlg->SetDlgItemText(IDC_640_ROLL_TO, "5A");
        GetDlgItemAs<CReportCombo>(pDlg, IDC_640_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_640_PRINT)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel640", &GetMenuComponent, "640");
    ExpectNoMessageBoxes(m_user);

    const CPrintedPdf printed = report.Printed();
    // With a single page the loop below would prove nothing about headings on later pages.
    ASSERT_GE(printed.GetPages(), 2);
    int nEntries = 0;
    for (int nPage = 1; nPage <= printed.GetPages(); ++nPage)
    {
        SCOPED_TRACE(nPage);
        const std::vector<std::string> vecLines = printed.Lines(nPage);
        // Guards the three fixed indexes that follow.
        ASSERT_GE(vecLines.size(), 3u);
        EXPECT_EQ(vecLines[0], "Fine Statistics Page " + std::to_string(nPage));
        // Only the roll class is restricted, so the heading has one restriction line and the
        // column titles come third. A date bound would add a line and move them down.
        EXPECT_EQ(vecLines[1], "Roll class: from 5A to 5A");
        EXPECT_EQ(vecLines[2], "Date Barcode Name Roll class Debit Paid");
        for (const std::string& strLine : vecLines)
            nEntries += strLine.find(" B1 ADAMS, Pat 5a Red ") != std::string::npos ? 1 : 0;
    }
    // The 120 added fines and the fixture's entry a. Counting over all pages shows that no entry
    // is lost or printed twice at a page break.
    EXPECT_EQ(nEntries, 121);
    // 120 times 0.25 is 30.00, and entry a adds 2.50. The totals must close the last page.
    EXPECT_EQ(printed.Lines(printed.GetPages()).back(), "Entries 121 32.50 0.00");
}
