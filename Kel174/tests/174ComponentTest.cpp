// Component 174 as the host sees it, the loan statistics by gender end to
// end (opened through its menu entry, printed through the shipped layout to
// a PDF file whose counts equal those worked out with SQL over the
// fixture's tables), and Cancel while the count runs.
#include "GenderStatFixture.h"
#include "testing/Tool.h"

#include "174Component.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LLoan.h"
#include "testing/InterruptedLoans.h"
#include "testing/LoadedModule.h"
#include "testing/MenuEntryRunner.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"
#include "testing/SqliteProbe.h"
#include "win/Wnd.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel174test;

TEST(C174ComponentTest, TheComponentInTheReportFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "174",
                     .nBuildMask = 0x20,
                     .vecAliases = {{"Reports", "Circulation Reports", "Loan statistics by gender", 70},
                                    {"Circulation", "Reports", "Loan statistics by gender", 65}},
                     .fnAlso = [](CDlgComponent& c) { EXPECT_EQ(c.ConvertTo("IReportDatabase"), nullptr); }}},
                   1);
}

namespace
{

// Adds direct SQL access to the fixture, so that the expected figures come from the stored tables
// and not from the views and the count under test.
class C174EndToEndTest : public CGenderStatFixture
{
protected:
    // Rows of a statement's text columns.
    std::vector<std::vector<std::string>> Query(const std::string& strSql)
    {
        return sqliteprobe::Query(m_library.GetDataDirectory() + "/library.db", strSql);
    }

};

} // namespace

// Prints a run that holds each kind of record, then rebuilds the whole expected page from SQL and
// compares it line by line. The layout, the column order and the counts are thereby checked
// together.
TEST_F(C174EndToEndTest, PrintedFromTheMenuTheCountsEqualThoseOfTheTables)
{
    // The first and the last day of March both belong to the range; the loans of 29 February and 1
    // April further down lie one day outside it on either side.
    Loan("C099", "F7", Day(1, 3, 2024));
    Loan("C100", "M7", Day(15, 3, 2024));
    Loan("C950", "F10", Day(31, 3, 2024));
    Loan("CF", "MK", Day(2, 3, 2024));
    Loan("CE", "F0", Day(2, 3, 2024));
    Loan("C823", "N7", Day(3, 3, 2024));       // no gender: not counted
    Loan("C823", "X7", Day(3, 3, 2024));       // unknown gender: not counted
    Loan("C100", "F7", Day(29, 2, 2024));      // before
    Loan("C100", "F7", Day(1, 4, 2024));       // after
    History("C823", "F10", Day(5, 3, 2024), Day(12, 3, 2024), "");              // returned
    // ACTUAL is filled, so the record counts by SENT, 20 February, and stays out although its
    // return and its renewal both fall in March.
    History("C100", "M7", Day(20, 2, 2024), Day(2, 3, 2024), Day(21, 3, 2024));  // lent before
    // Without ACTUAL the renewal date decides, so this one counts on 3 March although it was lent
    // in February.
    History("C950", "MK", Day(1, 2, 2024), "", Day(3, 3, 2024));                 // renewed
    History("CF", "F7", Day(1, 2, 2024), "", Day(30, 3, 2024));                  // renewed

    CPdfReport report(KEL174_MODULE_DIR, m_library, "gender.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    CMenuEntryRunner runner(KEL174_MODULE_DIR, "Kel174", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    std::vector<std::string> vecLayouts;
    // The handler runs inside runner.Run below, when the menu entry opens the dialog, so it has to
    // be registered first. What it captures by reference is read only after Run returns.
    m_user.OnModal(IDD_GENDERSTAT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        auto* pFormats = GetDlgItemAs<CReportCombo>(pDlg, IDC_174_FORMAT);
        vecLayouts = ComboEntries(*pFormats);
        pDlg->SetDlgItemText(IDC_174_FROM, "01/03/2024");
        pDlg->SetDlgItemText(IDC_174_TO, "31/03/2024");
        for (int nID : {IDC_174_LOANS, IDC_174_RENEWALS})
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        pFormats->ChooseLayout("01");
        // Print is enabled only once the choice is complete, so the dates, the boxes and the
        // layout have to come before this click.
        GetDlgItemAs<CButton>(pDlg, IDC_174_PRINT)->Click();
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Reports", "Circulation Reports", "Loan statistics by gender"));
    EXPECT_EQ(vecLayouts, (std::vector<std::string>{"01 Loan statistics by gender"}));
    ExpectNoMessageBoxes(m_user);

    // The year columns: every borrower's year, none first.
    std::set<std::string> setYears = {"  "};
    for (const auto& row : Query("SELECT DISTINCT trim(COALESCE(SCHYEAR_CODE, '')) FROM LBORROW WHERE _del = 0"))
    {
        const std::string& str = row[0];
        // Rebuilds the year key on its own, two characters wide: "7" becomes " 7" and "K" becomes
        // "K ". A code longer than two characters would make the unsigned 2 - size() wrap round,
        // so the fixture's years must stay within that width.
        setYears.insert(str.empty() ? "  " : std::isdigit(static_cast<unsigned char>(str[0])) ? std::string(2 - str.size(), ' ') + str
                                                                                               : str + std::string(2 - str.size(), ' '));
    }
    // The set's text order is the column order: "  ", " 7", "10", "K ". A position in this vector
    // is therefore a year column counted from 0.
    const std::vector<std::string> vecYears(setYears.begin(), setYears.end());
    // The counted items: gender, group, year; and every group met.
    const auto vecItems = Query(R"SQL(
        WITH ev(d, item, who) AS (
          SELECT LENT, BARCODE, BORRCODE FROM LLOAN WHERE _del = 0
          UNION ALL SELECT SENT, BARCODE, BORRCODE FROM LLOANHIS WHERE _del = 0 AND COALESCE(ACTUAL, '') <> ''
          UNION ALL SELECT RENEWDATE, BARCODE, BORRCODE FROM LLOANHIS WHERE _del = 0 AND COALESCE(ACTUAL, '') = '')
        SELECT COALESCE(w.SEX, ''),
          CASE WHEN trim(COALESCE(c.DEWCLASS, '')) = '' THEN ' '
               WHEN substr(trim(c.DEWCLASS), 1, 1) BETWEEN '0' AND '9' THEN
                 CASE WHEN CAST(trim(c.DEWCLASS) AS INTEGER) >= 900 THEN '900'
                      WHEN CAST(trim(c.DEWCLASS) AS INTEGER) < 100 THEN '000'
                      ELSE substr(CAST(CAST(trim(c.DEWCLASS) AS INTEGER) AS TEXT), 1, 1) || '00' END
               ELSE substr(trim(c.DEWCLASS), 1, 1) END,
          trim(COALESCE(w.SCHYEAR_CODE, ''))
        FROM ev LEFT JOIN LBORROW w ON w.BARCODE = trim(ev.who) AND w._del = 0
          LEFT JOIN LBARITEM c ON c.BARCODE = trim(ev.item) AND c._del = 0
        WHERE ev.d BETWEEN '20240301' AND '20240331')SQL");
    // The ten hundreds are printed even when nothing was lent in them; a blank or a letter group
    // joins only when an item in the range has it. In the SQL, class 823 becomes "800", 950
    // becomes "900" and anything below 100 becomes "000".
    std::set<std::string> setGroups = {"000", "100", "200", "300", "400", "500", "600", "700", "800", "900"};
    std::map<std::pair<std::string, std::string>, std::vector<int>> mapCounts;
    for (const auto& row : vecItems)
    {
        // The group goes in before the gender is looked at, because a loan to a borrower without a
        // gender is not counted but still makes the rows of its group.
        setGroups.insert(row[1]);
        if (row[0] != "F" && row[0] != "M")
            continue;
        const std::string& y = row[2];
        const std::string strKey = y.empty() ? "  " : std::isdigit(static_cast<unsigned char>(y[0])) ? std::string(2 - y.size(), ' ') + y
                                                                                                   : y + std::string(2 - y.size(), ' ');
        auto& vec = mapCounts[{row[0], row[1]}];
        // Fills a new entry with zeros and changes nothing on later passes.
        vec.resize(vecYears.size());
        // The search always finds the year: a row with a gender has a borrower on file, and the
        // years were collected from those same borrowers.
        ++vec[static_cast<size_t>(std::find(vecYears.begin(), vecYears.end(), strKey) - vecYears.begin())];
    }
    std::vector<std::string> vecWant = {"Loan Statistics by Gender Page 1", "Including loans and Including renewals",
                                        "From: 01/03/2024", "To: 31/03/2024"};
    std::string strHeader = "Class";
    // The column without a year has a blank heading, which leaves no word in the line, though its
    // counts are printed below. With the fixture's years the header reads "Class 7 10 K Total".
    for (const std::string& str : vecYears)
        if (str != "  ")
            strHeader += " " + CText(str).AllTrim().str();
    strHeader += " Total";
    for (const char* pszSex : {"F", "M"})
    {
        vecWant.push_back(std::string(pszSex) == "F" ? "Female" : "Male");
        vecWant.push_back(strHeader);
        // The set's order is also that of the index: the blank group first, then the hundreds,
        // then the letters.
        for (const std::string& strGroup : setGroups)
        {
            // A group without counted items yields an empty vector here, and the resize turns it
            // into a row of zeros.
            std::vector<int> vec = mapCounts[{pszSex, strGroup}];
            vec.resize(vecYears.size());
            // The blank group prints no name, so its line starts with the first count. CE lent to
            // F0, who has no year, gives "1 0 0 0 1" under Female; C950 lent to F10 gives "900 0 0
            // 1 0 1".
            std::string strLine = strGroup == " " ? "" : strGroup;
            int nTotal = 0;
            for (int n : vec)
            {
                strLine += (strLine.empty() ? "" : " ") + std::to_string(n);
                nTotal += n;
            }
            vecWant.push_back(strLine + " " + std::to_string(nTotal));
        }
    }
    const std::vector<std::string> vecLines = report.Lines();
    EXPECT_EQ(vecLines, vecWant) << report.Text("-layout");
    // A sample both must hold: M in year K renewed a 950 and borrowed an F.
    EXPECT_EQ((mapCounts[{"M", "900"}][3]), 1);
}

// Cancels a run while the loans are being read and checks that the scan ends early, that the
// history is not started and that the dialog stays usable.
TEST_F(C174EndToEndTest, CancelDuringTheCountStopsItAndTheRun)
{
    // Far more than the 200 reads allowed below, so a scan that ran on to its end could not pass.
    constexpr long kLoans = 1000;
    AddMarchLoans("C100", "F7", kLoans);
    // This record lies in the range, so a count that went on to the history would have something
    // to read there.
    History("C100", "F7", Day(5, 3, 2024), Day(12, 3, 2024), "");
    CPdfReport report(KEL174_MODULE_DIR, m_library, "cancelled.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    m_user.ExpectMessageBox("Report terminated by user request", IDOK, "Report");
    long nLoansRead = 0;
    long nHistoryRead = 0;
    bool bOpenAfter = false;
    m_user.OnModal(IDD_GENDERSTAT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CGenderStatDlg*>(pWnd);
        // Both views must be registered before Print, since the count starts from that click. They
        // report their reads through the two counters, which therefore live outside the handler.
        pDlg->AddView("LLOAN", new CInterruptedLoans(pDlg, &nLoansRead));
        pDlg->AddView("LLOANHIS", new CCountedHistory(&nHistoryRead));
        pDlg->SetDlgItemText(IDC_174_FROM, "01/03/2024");
        pDlg->SetDlgItemText(IDC_174_TO, "31/03/2024");
        for (int nID : {IDC_174_LOANS, IDC_174_RENEWALS})
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        GetDlgItemAs<CReportCombo>(pDlg, IDC_174_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_174_PRINT)->Click();
        // The count runs on the dialog's own thread, so when Click returns the run is over and
        // this is the state that Cancel left behind.
        bOpenAfter = pDlg->IsOpen() && !pDlg->IsBusy();
        return IDCANCEL;
    });
    CGenderStatDlg dlg(nullptr, &m_permission);
    // This result comes from the handler's own return value, not from the cancelled run;
    // bOpenAfter is what tells the two apart.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_GE(nLoansRead, 1);
    EXPECT_LE(nLoansRead, 200) << "stopped at the first look at the queue";
    // The loans are scanned first, so no read here means that the cancelled scan also kept the
    // next one from starting.
    EXPECT_EQ(nHistoryRead, 0);
    EXPECT_TRUE(bOpenAfter) << "Cancel stopped the report, not the dialog";
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u);
}
