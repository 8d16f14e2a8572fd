// Component 295 as the host sees it, and the reservations to retrieve end
// to end: opened through its menu entry, printed through the shipped
// layout to a PDF file whose lines equal those worked out with SQL over the
// fixture's reservations, copies, loans and loan rules.
#include "ReservationFixture.h"
#include "testing/Tool.h"

#include "295Component.h"

#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/MenuEntryRunner.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"
#include "testing/SqliteProbe.h"

#include <map>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel295test;

TEST(C295ComponentTest, TheComponentInTheReportFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "295",
                     .nBuildMask = 0,
                     .vecAliases = {{"Reports", "Circulation Reports", "Reservation", 55},
                                    {"Circulation", "Reports", "Reservation", 60}},
                     .fnAlso = [](CDlgComponent& c) { EXPECT_EQ(c.ConvertTo("IReportDatabase"), nullptr); }}},
                   1);
}

namespace
{

class C295EndToEndTest : public CReservationFixture
{
protected:
    std::vector<std::vector<std::string>> Query(const std::string& strSql)
    {
        return sqliteprobe::Query(m_library.GetDataDirectory() + "/library.db", strSql);
    }

    static std::string Display(const std::string& strDtoS)
    {
        return strDtoS.size() == 8 ? strDtoS.substr(6, 2) + "/" + strDtoS.substr(4, 2) + "/" + strDtoS.substr(0, 4)
                                   : std::string();
    }

};

} // namespace

TEST_F(C295EndToEndTest, ReservationsToRetrievePrintedFromTheMenu)
{
    // Each title's copies are candidates of one reservation only, so that
    // a reservation's candidates and their ranks within the title are the
    // same thing (T3's other reservation has no candidate).
    Reserve("B2", "T1", "", Day(2, 5, 2024), Day(30, 5, 2024));
    Reserve("B1", "T2", "", Day(3, 5, 2024), Day(31, 5, 2024));
    Reserve("B1", "T3", "C31", Day(4, 5, 2024), Day(29, 5, 2024));
    Reserve("B3", "T3", "", Day(1, 5, 2024), Day(28, 5, 2024));    // no loan rule: a bare line
    Reserve("B2", "T4", "", Day(1, 4, 2024), Day(28, 5, 2024));    // before the range

    CPdfReport report(KEL295_MODULE_DIR, m_library, "reservations.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    CMenuEntryRunner runner(KEL295_MODULE_DIR, "Kel295", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    std::vector<std::string> vecLayouts;
    m_user.OnModal(IDD_RESERVATIONLIST, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        auto* pFormats = GetDlgItemAs<CReportCombo>(pDlg, IDC_295_FORMAT);
        vecLayouts = ComboEntries(*pFormats);
        pDlg->SetDlgItemText(IDC_295_FROM, "01/05/2024");
        pDlg->SetDlgItemText(IDC_295_TO, "15/05/2024");
        pFormats->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_295_PRINT)->Click();
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Circulation", "Reports", "Reservation"));
    EXPECT_EQ(vecLayouts.size(), 5u);
    EXPECT_EQ(vecLayouts.front(), "01 Reservations to retrieve");
    ExpectNoMessageBoxes(m_user);

    // The reservations to retrieve, by end date, and each one's candidates:
    // the copy reserved, or the copies of the title the borrower's category
    // may borrow that are out or on the shelf in a state other than M, D, U.
    const auto vecReservations = Query(R"SQL(
        SELECT r.STARTDATE, r.ENDDATE, r.BORRCODE, upper(b.SURNAME || ', ' || b.GIVENNAME), r.BRLK, t.TITLE,
               COALESCE(r.BARCODE, ''), b.BORRCAT
        FROM LRESERVE r JOIN LBORROW b ON b.BARCODE = r.BORRCODE JOIN LBIBRES t ON t.BRLK = r.BRLK
        WHERE r._del = 0 AND r.AVAIL = 0 AND r.STARTDATE BETWEEN '20240501' AND '20240515'
        ORDER BY r.ENDDATE, r.BORRCODE, r.BRLK)SQL");
    std::vector<std::string> vecWant = {"Reservations to Retrieve Page 1", "From 01/05/2024 To 15/05/2024",
                                        "Reserved Expires Borrower Name Title Title name",
                                        "Copy Status Rank On loan to Name Due"};
    for (const auto& r : vecReservations)
    {
        const std::string strCopyTest = r[6].empty()
                                            ? "c.BRLK = '" + r[4] + "' AND EXISTS (SELECT 1 FROM LDUEDATE d WHERE d._del = 0 AND d.BORRCAT = '" +
                                                  r[7] + "' AND d.LOANTYPE = c.LOANSTATUS) AND (l.BARCODE IS NOT NULL OR "
                                                  "(COALESCE(c.STATUS, '') <> '' AND c.STATUS NOT IN ('M', 'D', 'U')))"
                                            : "c.BARCODE = '" + r[6] + "'";
        const auto vecCopies = Query(("SELECT c.BARCODE, COALESCE(c.STATUS, ''), COALESCE(l.BORRCODE, ''), "
                                      "COALESCE(lb.SURNAME || ', ' || lb.GIVENNAME, ''), COALESCE(l.DUEDATE, '') "
                                      "FROM LBARITEM c LEFT JOIN LLOAN l ON l.BARCODE = c.BARCODE AND l._del = 0 "
                                      "LEFT JOIN LBORROW lb ON lb.BARCODE = l.BORRCODE "
                                      "WHERE c._del = 0 AND " + strCopyTest + " ORDER BY COALESCE(l.DUEDATE, ''), c._recno")
                                         .c_str());
        // A title nobody may borrow: a line without the borrower's name.
        vecWant.push_back(Display(r[0]) + " " + Display(r[1]) + " " + r[2] + (vecCopies.empty() ? "" : " " + r[3]) + " " +
                          r[4] + " " + r[5]);
        int nRank = 1;
        for (const auto& c : vecCopies)
        {
            std::string str = c[0] + (c[1].empty() ? "" : " " + c[1]) + " " + std::to_string(nRank++);
            if (!c[2].empty())
                str += " " + c[2] + " " + (r[6].empty() ? c[3] : CText(c[3]).Upper().str()) + " " + Display(c[4]);
            vecWant.push_back(str);
        }
    }
    const std::vector<std::string> vecLines = report.Lines();
    EXPECT_EQ(vecLines, vecWant) << report.Text("-layout");
}
