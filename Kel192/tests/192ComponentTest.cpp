// The three components as the host sees them (their rows of the report
// frame), and the claims for late orders end to end: printed through the
// shipped layout to a PDF file whose text holds one claim per supplier with
// its late lines, as the fixture says.
#include "LateOrderFixture.h"
#include "testing/Tool.h"

#include "Kel192Ids.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/QorDlg.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

// Checks the components through the exported GetMenuComponent function. One test compares the rows
// of entries 0 to 2 with fixed values. The other runs component 192 with a scripted user, prints
// to a PDF and compares its text, its page count and the stored claimed flags with the fixture's
// data. The PDF report object, the dialog handler and the message box answer must be in place
// before RunReportComponent, because that call starts the dialog that uses them.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel192test;

TEST(C192ComponentTest, TheComponentRowsOfTheFrame)
{
    // The rows differ in more than their names. 1193 has its own build mask and carries 45 in both
    // aliases, while the other two carry 0xFFFFFFFF in the second.
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "192",
                     .nEntryIndex = 0,
                     .nBuildMask = 0x102,
                     .vecAliases = {{"Acquisitions", "Reports", "Claims for Late Orders", 20},
                                    {"Reports", "Acquisitions", "Claims for Late Orders", 0xFFFFFFFF}}},
                    {.pszNumber = "1192",
                     .nEntryIndex = 1,
                     .nBuildMask = 0x102,
                     .vecAliases = {{"Acquisitions", "Reports", "Cancelled orders", 40},
                                    {"Reports", "Acquisitions", "Cancelled orders", 0xFFFFFFFF}}},
                    {.pszNumber = "1193",
                     .nEntryIndex = 2,
                     .nBuildMask = 0x1133,
                     .vecAliases = {{"Acquisitions", "Reports", "Ordering Statistics", 45},
                                    {"Reports", "Acquisitions", "Ordering Statistics", 45}}}},
                   3);
}

TEST_F(CLateOrderFixture, PrintsOneClaimPerSupplierWithItsLateLinesToPdf)
{
    CPdfReport report(KEL192_MODULE_DIR, m_library, "claims.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    const char* pszMessage = "Please deliver these items or tell us when they will come.";

    // This only registers the handler, which runs later inside RunReportComponent. It may
    // therefore capture pszMessage by reference, and its IDCANCEL ends the dialog after Print has
    // been clicked.
    m_user.OnModal(IDD_LATEORDER, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CButton>(pDlg, IDC_192_ALL)->Click();
        pDlg->SetDlgItemText(IDC_192_MESSAGE, pszMessage);
        GetDlgItemAs<CReportCombo>(pDlg, IDC_192_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_192_PRINT)->Click();
        return IDCANCEL;
    });
    m_user.ExpectMessageBox("Did the claims for late orders print successfully?", IDYES, "Orders", MB_YESNO);
    RunReportComponent("Kel192", &GetMenuComponent, "192");

    // The late lines of the fixture per supplier (Blank with the date its
    // order gave it when the dialog opened), in supplier-name order.
    struct SLine
    {
        const char* pszTitle;
        const char* pszOrdered;
        int nQuantity;
        double dCost;
    };
    struct SClaim
    {
        const char* pszSupplier;
        const char* pszAccount;
        std::vector<SLine> vecLines;
    };
    // Dates here are order dates, not due dates: Late Atlas was due 14/03/2026 but shows
    // 01/02/2026. Its line ends in 2 x 10.50 = 21.00, that of Blank Chemistry in 3 x 5.25 = 15.75.
    const SClaim aClaims[] = {
        {"Acme Books", "AC-100", {{"Late Atlas", "01/02/2026", 2, 10.50}}},
        {"Best Supplies", "", {{"Blank Chemistry", "10/03/2026", 3, 5.25}}},
    };
    auto money = [](double d) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%.2f", d);
        return std::string(sz);
    };
    std::vector<std::string> vecWant;
    for (const SClaim& claim : aClaims)
    {
        vecWant.emplace_back("Claim for Late Orders");
        vecWant.emplace_back(claim.pszSupplier);
        // A supplier without an account gets no account line at all, not an empty one.
        if (*claim.pszAccount)
            vecWant.emplace_back(std::string("Account: ") + claim.pszAccount);
        vecWant.emplace_back(pszMessage);
        vecWant.emplace_back("Title Ordered Qty Cost Total");
        for (const SLine& line : claim.vecLines)
            vecWant.push_back(std::string(line.pszTitle) + " " + line.pszOrdered + " " +
                              std::to_string(line.nQuantity) + " " + money(line.dCost) + " " +
                              money(line.nQuantity * line.dCost));
    }
    // Comparing the whole list also catches an extra letter, such as one for Cheap Paper, and a
    // changed order of suppliers.
    EXPECT_EQ(report.Lines(), vecWant) << report.Text();
    // One letter per supplier.
    EXPECT_EQ(FoldedLines(RunTool("pdfinfo '" + report.GetPath() + "' | grep '^Pages:'")),
              std::vector<std::string>{"Pages: " + std::to_string(std::size(aClaims))});
    // Read back from the table after the run. Late was due the day before today and is now
    // claimed; Today is due on the day itself, which does not count as late.
    EXPECT_TRUE(Item(m_nLate).bClaimed);
    EXPECT_FALSE(Item(m_nToday).bClaimed);
}
