// Component 230 as the host sees it (its row of the report frame), and the
// article index sources report end to end: printed through the shipped
// layout to a PDF file whose text holds the fixture's journals.
#include "SourceFixture.h"
#include "testing/Tool.h"

#include "230Component.h"
#include "Kel230Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"

#include <memory>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel230test;

TEST(C230ComponentTest, TheComponentRowOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "230", .nBuildMask = 0x102, .vecAliases = {{"Periodicals", "Article index", "Sources", 50}}}},
                   1);
}

TEST_F(CSourceFixture, PrintsTheJournalsOfTheSourceToPdf)
{
    // Both modules are loaded before any printing and, as locals, stay loaded until the test ends.
    CLoadedModule processor(KEL230_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL230_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    CScriptedPrinter printer;
    // Registration is what lets GetComponent("230") below find the component by its number.
    CMenuComponents::RegisterModule("Kel230", &GetMenuComponent);
    struct SRun
    {
        bool bHeld;
        std::vector<std::string> vecWant;
    };
    // The exact lines of each PDF, in order. "L 1" is the journal without a title key and with 1
    // month; it drops out of the held run because an empty key fails the filter. T1 stays there
    // since article A3 and issue I1 share 1 March 2026 at school 1. T2's article matches an issue
    // at school 2, and T4 has no articles. The "X" journal is in neither list, as the source
    // chosen is "L".
    const SRun aRuns[] = {
        {false,
         {"Article Index Sources Page 1", "Source : Library", "All journals", "Source Title key Months", "L 1", "L T1 6",
          "L T2 3", "L T4 2", "Journals 4"}},
        {true,
         {"Article Index Sources Page 1", "Source : Library", "Journals with held articles", "Source Title key Months",
          "L T1 6", "Journals 1"}},
    };
    for (const SRun& run : aRuns)
    {
        SCOPED_TRACE(run.bHeld);
        const std::string strPdf =
            (std::filesystem::path(m_library.GetHome()) / (run.bHeld ? "held.pdf" : "all.pdf")).string();
        // The printer's answers are scripted before Do, because the print run happens inside it.
        // Each run writes its own file, so the second cannot be checked against the first one's
        // output.
        printer.PrintToPdf(strPdf).AcceptSetup();
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("230"));
        ASSERT_NE(pComponent, nullptr);
        pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
        // Plays the user once the modal dialog is up. The box and the layout must be set before
        // the click, since the click starts the report and PreReport reads the box. Both are set
        // in each run because each run gets a new component.
        m_user.OnModal(IDD_SOURCERPT, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            GetDlgItemAs<CButton>(pDlg, IDC_230_HELD)->SetCheck(run.bHeld ? BST_CHECKED : BST_UNCHECKED);
            GetDlgItemAs<CReportCombo>(pDlg, IDC_230_FORMAT)->ChooseLayout("01");
            GetDlgItemAs<CButton>(pDlg, IDC_230_PRINT)->Click();
            return IDCANCEL;
        });
        EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
        ExpectNoMessageBoxes(m_user);
        // Clears what the scripted user recorded, so the next run is judged on its own.
        m_user.ClearRecords();
        const std::vector<std::string> vecLines = PrintedLines(strPdf);
        // The tool after << runs only when the comparison fails, to show the raw text of the PDF.
        EXPECT_EQ(vecLines, run.vecWant) << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
    }
    CMenuComponents::UnregisterModule(&GetMenuComponent);
}
