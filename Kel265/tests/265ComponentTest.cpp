// Component 265 as the host sees it (the report frame's row of this
// module), and the accession register end to end through the shipped
// layout: the accession numbers of a range, in order, in the PDF's text.
#include "AccessionFixture.h"
#include "testing/Tool.h"

#include "265Component.h"
#include "Kel265Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"

#include <memory>
#include <regex>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel265test;

TEST(C265ComponentTest, TheAccessionRegisterRowOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "265",
                     .nBuildMask = 0x100,
                     .vecAliases = {{"Reports", "Management", "Accession Register", 70},
                                    {"Management", "Reports", "Accession Register", 40}}}},
                   1);
}

namespace
{
class C265EndToEndTest : public CAccessionFixture
{
};
} // namespace

TEST_F(C265EndToEndTest, TheAccessionNumbersOfTheRangeInOrder)
{
    CPdfReport report(KEL265_MODULE_DIR, m_library, "accession.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    m_user.OnModal(IDD_ACCESSION, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CReportCombo>(pDlg, IDC_265_FORMAT)->ChooseLayout("01");
        for (int nID : {IDC_265_NUMBER_RANGE, IDC_265_DATE_ALL, IDC_265_BARCODE_ALL})
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        pDlg->SetDlgItemText(IDC_265_NUMBER_FROM, "A002");
        pDlg->SetDlgItemText(IDC_265_NUMBER_TO, "B001");
        GetDlgItemAs<CButton>(pDlg, IDC_265_PRINT)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel265", &GetMenuComponent, "265");
    ExpectNoMessageBoxes(m_user);

    // The fixture's accession numbers from A002 to B001, in their order.
    const std::vector<std::string> vecWant = {"A002", "A003", "A004", "B001"};
    const std::string strText = report.PrintedText();
    std::vector<std::string> vecFound;
    for (const std::string& strLine : FoldedLines(strText))
    {
        std::smatch match;
        if (std::regex_search(strLine, match, std::regex("^([AB]\\d{3}) ")))
            vecFound.push_back(match[1]);
    }
    EXPECT_EQ(vecFound, vecWant) << strText;
    EXPECT_NE(strText.find("Accession numbers from A002 To B001"), std::string::npos) << strText;
    // The title with its page number, and the columns' headings.
    const std::vector<std::string> vecLines = report.Lines();
    ASSERT_GE(vecLines.size(), 3u) << strText;
    EXPECT_EQ(vecLines[0], "Accession Register Page 1");
    EXPECT_EQ(vecLines[2], "Accession no. Accessioned Barcode Title");
}
