// Component 245 as the host sees it (the report frame's row of this
// module); the purge report printed to a PDF and then the purge on Yes;
// and Print kept disabled for an operator denied component 245.
#include "PurgeFixture.h"
#include "testing/Tool.h"

#include "245Component.h"
#include "Kel245Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"

#include <memory>
#include <regex>
#include <vector>

// The module's entry point. The tests register its address with CMenuComponents, so the component
// is found by its number as the host finds it.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel245test;

TEST(C245ComponentTest, ThePurgeRowOfTheFrame)
{
    // One alias only.
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "245", .nBuildMask = 0x100, .vecAliases = {{"Stocktake", "Process", "Purge", 25}}}}, 1);
}

namespace
{
class C245EndToEndTest : public CPurgeFixture
{
protected:
    // Clears the rights string a test has set, so that a denial does not carry over to the next
    // test.
    ~C245EndToEndTest() override { CQorControl::SetOperatorRights(""); }

    // Runs component 245 with the dialog script; unregisters after.
    void Run(bool bGrantAll, const std::function<void(CQorDlg*)>& fnScript)
    {
        CMenuComponents::RegisterModule("Kel245", &GetMenuComponent);
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("245"));
        ASSERT_NE(pComponent, nullptr);
        if (bGrantAll)
            pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
        // The script takes the place of the operator: it works the dialog's controls and the
        // handler then closes the dialog with Cancel.
        m_user.OnModal(IDD_STOCKTAKE_PURGE, [&](CWnd* pWnd) -> INT_PTR {
            fnScript(static_cast<CQorDlg*>(pWnd));
            return IDCANCEL;
        });
        pComponent->Do(true);
        // The component goes before its module is unregistered.
        pComponent.reset();
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }
};

void Fill(CQorDlg* pDlg)
{
    // 15 April lies before the fixture's today (the write-offs are expected under 1 May 2024), so
    // the filter compares missing dates instead of taking every missing copy.
    pDlg->SetDlgItemText(IDC_245_DATE, "15/04/2024");
    GetDlgItemAs<CButton>(pDlg, IDC_245_ALL)->Click();
    GetDlgItemAs<CButton>(pDlg, IDC_245_PURGE_DISPOSED)->Click();
}
} // namespace

TEST_F(C245EndToEndTest, PrintsTheDetailedReportThenPurgesOnYes)
{
    CPdfReport report(KEL245_MODULE_DIR, m_library, "purge.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    // Set before Run, because the box comes up while the script's click on Print is still being
    // handled.
    m_user.ExpectMessageBox("Check that the purge report has printed successfully before purging data.\n\r"
                            "Do you want to proceed to purge data?",
                            IDYES, "Purge report", MB_YESNO);
    Run(true, [](CQorDlg* pDlg) {
        GetDlgItemAs<CReportCombo>(pDlg, IDC_245_FORMAT)->ChooseLayout("01");
        Fill(pDlg);
        GetDlgItemAs<CButton>(pDlg, IDC_245_PRINT)->Click();
    });

    // The plain rules over the fixture: school 1, missing before 15 April
    // or marked for disposal, in call-number order.
    struct SCopy
    {
        const char* pszBarcode;
        const char* pszBrlk;
        const char* pszStatus;
        const char* pszMissing;  // YYYYMMDD
        const char* pszSchool;
    };
    // Listed in call-number order, the order the report must print. C5 falls out by school, C2 has
    // no status and C6 went missing on 10 May, which leaves C1, C4, C3.
    const SCopy aCopies[] = {{"C5", "T4", "M", "20240101", "2"}, {"C1", "T1", "M", "20240301", "1"},
                             {"C2", "T1", "", "", "1"},           {"C4", "T3", "M", "20240401", "1"},
                             {"C3", "T2", "D", "", "1"},          {"C6", "T5", "M", "20240510", "1"}};
    std::vector<std::string> vecSelected;
    std::string strLeft;
    for (const SCopy& c : aCopies)
    {
        // Dates written as YYYYMMDD sort as text in date order: "20240401" is below "20240415",
        // "20240510" is not.
        const bool bSelected = std::string(c.pszSchool) == "1" &&
                               ((*c.pszStatus == 'M' && std::string(c.pszMissing) < "20240415") || *c.pszStatus == 'D');
        if (bSelected)
            vecSelected.push_back(c.pszBarcode);
    }
    const std::string strText = report.PrintedText();
    std::vector<std::string> vecPrinted;
    for (const std::string& strLine : FoldedLines(strText))
    {
        std::smatch match;
        if (std::regex_search(strLine, match, std::regex("^(C\\d) ")))
            vecPrinted.push_back(match[1]);
    }
    EXPECT_EQ(vecPrinted, vecSelected) << strText;
    EXPECT_NE(strText.find("All call numbers"), std::string::npos) << strText;
    EXPECT_NE(strText.find("(NZD) 12.50"), std::string::npos) << strText;
    EXPECT_EQ(Copies(), "C2 C5 C6 ");
    // Each entry shows location, class, the disposed mark and the write-off date; C3, the copy
    // marked D, gives the entry with 1.
    EXPECT_EQ(Writoffs(), "ADL/599/0@20240501 ADL/700/0@20240501 JNR/800/1@20240501 ");
    // T2 went with C3, its one copy. T1 still has C2. T3 stays though C4 was its copy, as
    // DeleteTitleIfUnused does for a title with a wish entry.
    EXPECT_EQ(Titles(), "T1 T3 T4 T5 ");
}

TEST_F(C245EndToEndTest, WithoutTheRightPrintStaysDisabled)
{
    CQorControl::SetOperatorRights("31 245=0");
    // Starts true so that the check below fails if the script never runs.
    bool bEnabled = true;
    Run(false, [&](CQorDlg* pDlg) {
        // Entry 0 is the empty format, so a Print that worked would go straight to the purge
        // question; the click must bring no message box.
        GetDlgItemAs<CReportCombo>(pDlg, IDC_245_FORMAT)->SetCurSel(0);
        Fill(pDlg);
        bEnabled = pDlg->GetDlgItem(IDC_245_PRINT)->IsWindowEnabled();
        GetDlgItemAs<CButton>(pDlg, IDC_245_PRINT)->Click();
    });
    EXPECT_FALSE(bEnabled);
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    EXPECT_EQ(Copies(), "C1 C2 C3 C4 C5 C6 ");
    EXPECT_EQ(Writoffs(), "");
}

TEST_F(C245EndToEndTest, TheAbbreviatedReportPrintsOneLinePerGroupAndNoKeepsEverything)
{
    CPdfReport report(KEL245_MODULE_DIR, m_library, "summary.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    m_user.ExpectMessageBox("Check that the purge report has printed successfully before purging data.\n\r"
                            "Do you want to proceed to purge data?",
                            IDNO, "Purge report", MB_YESNO);
    Run(true, [](CQorDlg* pDlg) {
        GetDlgItemAs<CReportCombo>(pDlg, IDC_245_FORMAT)->ChooseLayout("02");
        Fill(pDlg);
        GetDlgItemAs<CButton>(pDlg, IDC_245_PRINT)->Click();
    });
    const std::string strText = report.PrintedText();
    std::vector<std::string> vecGroups;
    for (const std::string& strLine : FoldedLines(strText))
        if (strLine.rfind("ADL ", 0) == 0 || strLine.rfind("JNR ", 0) == 0)
            vecGroups.push_back(strLine);
    // Each line is the range, then the counts on hand, missing and disposed. On hand is 0 because
    // the purge filter keeps such copies out of the group: C2 is not counted.
    const std::vector<std::string> vecWant = {"ADL 599 - 599 0 1 0", "ADL 700 - 700 0 1 0", "JNR 800 - 800 0 0 1"};
    EXPECT_EQ(vecGroups, vecWant) << strText;
    EXPECT_EQ(Copies(), "C1 C2 C3 C4 C5 C6 ");
    EXPECT_EQ(Writoffs(), "");
}
