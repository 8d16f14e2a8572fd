// Components 1192 and 1193 end to end: opened through the component, the
// scope and layout set by the script, printed through the shipped layouts
// to PDF files whose text holds the cancelled items of the range and the
// class rows and shares worked out from the fixture; the print right; and
// a subscription ordered through component 215 counted in the statistics.
#include "CancelOrderFixture.h"
#include "testing/Tool.h"

#include "Kel192Ids.h"
#include "../../Kel215/Kel215Ids.h"

#include "IssueSchedule.h"
#include "KELCPNT/DlgComponent.h"
#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LPervar.h"
#include "VUMAX32/LSubdis.h"
#include "VUMAX32/LSupplr.h"
#include "VUMAX32/Operator.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ShippedLayouts.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel1192test;

namespace
{

class C1192EndToEndTest : public CCancelOrderFixture
{
protected:
    C1192EndToEndTest() { CMenuComponents::RegisterModule("Kel192", &GetMenuComponent); }
    ~C1192EndToEndTest() override { CMenuComponents::UnregisterModule(&GetMenuComponent); }

    // Runs component pszNumber with all rights: the scope From - To ("" for
    // All) and layout 01 chosen, then Print; the report goes to the PDF file
    // pszFile in the library's home, whose lines it returns.
    std::vector<std::string> Print(const char* pszNumber, const char* pszFrom, const char* pszTo, const char* pszFile)
    {
        CPdfReport report(KEL192_MODULE_DIR, m_library, pszFile);
        EXPECT_TRUE(report.IsLoaded()) << report.GetError();
        m_user.OnModal(IDD_CANCELORDER, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            if (*pszFrom == 0)
                GetDlgItemAs<CButton>(pDlg, IDC_1192_ALL)->Click();
            else
            {
                GetDlgItemAs<CButton>(pDlg, IDC_1192_RANGE)->Click();
                pDlg->SetDlgItemText(IDC_1192_FROM, pszFrom);
                pDlg->SetDlgItemText(IDC_1192_TO, pszTo);
            }
            GetDlgItemAs<CReportCombo>(pDlg, IDC_192_FORMAT)->ChooseLayout("01");
            GetDlgItemAs<CButton>(pDlg, IDC_192_PRINT)->Click();
            return IDCANCEL;
        });
        RunReportComponent("Kel192", &GetMenuComponent, pszNumber);
        return report.Lines();
    }

    // One class row as the layout prints it: description, titles and their
    // share, copies and their share, cost and its share.
    struct SClassRow
    {
        long nTitles = 0;
        long nCopies = 0;
        double fCost = 0;
    };
    static std::string RowLine(const std::string& strDesc, const SClassRow& row, const SClassRow& total)
    {
        auto share = [](double fPart, double fTotal) { return fTotal == 0 ? 0.0 : fPart / fTotal * 100; };
        char sz[200];
        std::snprintf(sz, sizeof sz, "%s %ld %.2f %ld %.2f %.2f %.2f", strDesc.c_str(), row.nTitles,
                      share(static_cast<double>(row.nTitles), static_cast<double>(total.nTitles)), row.nCopies,
                      share(static_cast<double>(row.nCopies), static_cast<double>(total.nCopies)), row.fCost,
                      share(row.fCost, total.fCost));
        return sz;
    }
    // The statistics' lines: a row for each of the 22 classes, then the total.
    static std::vector<std::string> ClassLines(const std::map<char, SClassRow>& mapCounted)
    {
        SClassRow total;
        for (const auto& [cLetter, row] : mapCounted)
        {
            total.nTitles += row.nTitles;
            total.nCopies += row.nCopies;
            total.fCost += row.fCost;
        }
        std::vector<std::string> vec;
        for (const char* p = "ABCDEFGHIJKNOPQRSTUVXZ"; *p; ++p)
        {
            const auto it = mapCounted.find(*p);
            vec.push_back(RowLine(std::string(1, *p) + " Code " + *p, it == mapCounted.end() ? SClassRow() : it->second,
                                  total));
        }
        char sz[200];
        std::snprintf(sz, sizeof sz, "TOTAL %ld 100.00 %ld 100.00 %.2f 100.00", total.nTitles, total.nCopies,
                      total.fCost);
        vec.push_back(sz);
        return vec;
    }
};

} // namespace

TEST_F(C1192EndToEndTest, PrintsTheCancelledItemsOfTheRangeAndPurgesThem)
{
    m_user.ExpectMessageBox("Do you wish to purge the printed order items?", IDYES, "Orders", MB_YESNO);
    const std::vector<std::string> vecLines = Print("1192", "01/03/2026", "10/03/2026", "cancelled.pdf");
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u);

    // T1 and T2 were ordered within the range; T3 after it, T4 never.
    const std::vector<std::string> vecWant = {
        "Cancelled Orders Page 1",
        "Dates ordered: 01/03/2026 - 10/03/2026",
        "Ordered Title no. Title",
        "01/03/2026 T1 Alpha Atlas",
        "10/03/2026 T2 Beta Botany",
        "Cancelled items 2",
    };
    EXPECT_EQ(vecLines, vecWant);
    EXPECT_EQ(Cancelled(), "T3 T4");
}

TEST_F(C1192EndToEndTest, PrintsTheClassRowsAndSharesOfTheOrderDates)
{
    const std::vector<std::string> vecLines = Print("1193", "02/03/2026", "07/03/2026", "statistics.pdf");
    ExpectNoMessageBoxes(m_user);

    // From 02/03 to 07/03: T1 (b12) twice, with T2 and T3 between, so two
    // titles of B, with 2 + 0 copies and 30.00 + 20.00; T2 (Q5) on 02/03
    // and 05/03 in a row, one title, 1 + 1 copies, 10.00 + 10.00; T3 (L3)
    // nowhere. The record of 01/02 lies outside.
    std::vector<std::string> vecWant = {
        "Ordering Statistics Page 1",
        "Dates ordered: 02/03/2026 - 07/03/2026",
        "Class Titles % Copies % Cost %",
    };
    for (const std::string& str : ClassLines({{'B', {2, 2, 50.0}}, {'Q', {1, 2, 20.0}}}))
        vecWant.push_back(str);
    EXPECT_EQ(vecLines, vecWant);
}

TEST_F(C1192EndToEndTest, WithoutTheRightForComponent1192PrintStaysDisabled)
{
    CQorControl::SetOperatorRights("31 1192=0");
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("1192"));
    ASSERT_NE(pComponent, nullptr);
    bool bPrint = true;
    m_user.OnModal(IDD_CANCELORDER, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CButton>(pDlg, IDC_1192_ALL)->Click();
        GetDlgItemAs<CReportCombo>(pDlg, IDC_192_FORMAT)->ChooseLayout("01");
        bPrint = pDlg->GetDlgItem(IDC_192_PRINT)->IsWindowEnabled();
        return IDCANCEL;
    });
    (void)pComponent->Do(true);
    pComponent.reset();
    CQorControl::SetOperatorRights("");
    EXPECT_FALSE(bPrint);
}

// The subscription ordering writes a subscription's whole cost with copies
// times issues as the quantity: the statistics count that cost once.
TEST_F(C1192EndToEndTest, ASubscriptionOrderedThroughComponent215CountsItsCostOnce)
{
    m_library.SetToday(1, 12, 2024);
    CopyShippedLayouts(KEL192_LAYOUT_SOURCE_DIR, m_library, {"PSORDN01.ZMT"});
    CLSupplr suppliers;
    CTestLibrary::AddRecord(suppliers, {{"SUPCODE", "ABC"}, {"SUPNAME", "Acme Subscriptions"}}, {});
    // Monthly on the 15th, 52 issues a year, its title T2 (class Q5).
    CLPeriod periodicals;
    CTestLibrary::AddRecord(periodicals,
                            {{"PERCODE", "P1"}, {"TITLE", "Monthly Maths"}, {"SUPCODE", "ABC"}, {"ITEMCODE", "12MATH"},
                             {"FORMULA", "No. <ISS>"}, {"TIMEUNIT", "M"}, {"UNITS", "1"}, {"UNIT1", "15"},
                             {"SUBNO", "52"}, {"NXTISSNUM", "1"}, {"BRLK", "T2"}},
                            {});
    // The library's own: 2 copies for 10.25 in all, renewed for 12 months.
    CLPersub subs;
    CTestLibrary::AddRecord(subs,
                            {{"PERCODE", "P1"}, {"SUBNUMBER", "1"}, {"DESC_SUB", "Library"}, {"DESC", "Library"},
                             {"COPIES", "2"}, {"COST", "10.25"}, {"START", "20250101"}, {"SUBUNIT", "12"},
                             {"SUBLNGTH", "M"}, {"RENEWDATE", "20260101"}, {"RENEWUNIT", "12"}, {"RENEWLNGTH", "M"},
                             {"GENISSUES", "T"}, {"PAYMENT", "D"}, {"DISSCODE", "DS-1"}},
                            {});
    CLPervar pervar;
    ASSERT_TRUE(pervar.MustUse(1, 1));
    (void)CIssueSchedule::EnsureVariables(pervar);
    pervar.Close();
    CLSubdis dissections;
    CTestLibrary::AddRecord(dissections, {{"DISSCODE", "DS1"}, {"DESC", "Periodicals"}, {"SPENT", "100"}}, {});
    COperator operators;
    const long nOperator = CTestLibrary::AddRecord(operators, {{"INIT", "JS"}, {"NAME", "Jo Smith"}}, {});
    CQorControl::SetOperator("JS", nOperator, "");

    {
        CLoadedModule ordering(KEL192_MODULE_DIR, "Kel215");
        CPdfReport report(KEL192_MODULE_DIR, m_library, "orders.pdf");
        ASSERT_TRUE(ordering.IsLoaded()) << ordering.GetError();
        ASSERT_TRUE(report.IsLoaded()) << report.GetError();
        std::unique_ptr<CQorComponent> pOrdering(CMenuComponents().GetComponent("215"));
        ASSERT_NE(pOrdering, nullptr);
        pOrdering->m_DlgPermission.SetRights(CPermission::RightAll);
        m_user.OnModal(IDD_PERSUBORDER, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            GetDlgItemAs<CButton>(pDlg, IDC_215_ALL_SUPPLIERS)->Click();
            GetDlgItemAs<CReportCombo>(pDlg, IDC_215_FORMAT)->ChooseLayout("01");
            GetDlgItemAs<CButton>(pDlg, IDC_215_GENERATE)->Click();
            m_user.ExpectMessageBox(
                "Has the report printed successfully?  Do you wish to proceed with automatic issue generation?",
                IDYES);
            GetDlgItemAs<CButton>(pDlg, IDC_215_PRINT)->Click();
            return IDCANCEL;
        });
        EXPECT_TRUE(pOrdering->Do(true)) << pOrdering->GetReason().str();
    }
    ASSERT_EQ(m_user.MessageBoxes().size(), 1u);

    const std::vector<std::string> vecLines = Print("1193", "01/12/2024", "", "statistics.pdf");
    // 2 copies x 52 issues; the cost as the order left it, not 104 x 10.25.
    std::vector<std::string> vecWant = {
        "Ordering Statistics Page 1",
        "Dates ordered: 01/12/2024 - 01/12/2024",
        "Class Titles % Copies % Cost %",
    };
    for (const std::string& str : ClassLines({{'Q', {1, 104, 10.25}}}))
        vecWant.push_back(str);
    EXPECT_EQ(vecLines, vecWant);
}
