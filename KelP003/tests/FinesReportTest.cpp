// The fines report over a fixture of borrowers, fines log and ledger: the
// rows the "BLC" and "MEMTYPE" views deliver and the values Retrieve
// answers, against figures worked out here; an empty range; a temporary
// table that cannot be made; the three fines components as the host sees
// them; and the report opened through its menu entry and printed with the
// shipped layout to a PDF file.
#include "DeskPrintSupport.h"

#include "circfiles/153Component.h"
#include "circfiles/892Component.h"
#include "circfiles/893Component.h"
#include "circfiles/FinesReportDlg.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Date.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LFinelog.h"
#include "VUMAX32/LMemtype.h"
#include "testing/DemoLibrary.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ScriptedUser.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The fixture builds one small library and every test built on it reads figures from the same
// borrowers, log lines and ledger entries. A change to one row therefore moves expectations in
// several tests, including the texts looked for in the PDF. Dialogs run through the scripted user:
// a handler is registered for the template, DoModal hands it the dialog, and its return value ends
// the run. Most rows are placed to hit one edge, such as the first or last day of March 2026 or a
// missing code.
class CFinesReportTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        Library().AddBorrowerCategory("A", "Adults");
        Library().AddBorrowerCategory("C", "Children");
        // STD goes in before FAM, yet the expected rows show FAM first, so the tests also notice
        // if the table starts following the order of entry.
        AddMemtype("STD", "Standard");
        AddMemtype("FAM", "Family");
        // New in March; started and renewed the same day: not a renewal.
        Library().AddBorrower("B1", {{"BORRCAT", "A"}, {"MEMTYPE", "STD"}, {"MEMBSTART", "20260305"},
                                     {"MEMSINCE", "20260305"}});
        // Renewed in March.
        Library().AddBorrower("B2", {{"BORRCAT", "A"}, {"MEMTYPE", "STD"}, {"MEMBSTART", "20200101"},
                                     {"MEMSINCE", "20260310"}});
        // Nothing in March: a row with zeros.
        Library().AddBorrower("B3", {{"BORRCAT", "A"}, {"MEMTYPE", "FAM"}, {"MEMBSTART", "20200101"},
                                     {"MEMSINCE", "20250101"}});
        // New and renewed in March.
        Library().AddBorrower("B4", {{"BORRCAT", "C"}, {"MEMTYPE", "STD"}, {"MEMBSTART", "20260320"},
                                     {"MEMSINCE", "20260325"}});
        // No category, no membership type: counted nowhere in the table.
        Library().AddBorrower("B5", {{"BORRCAT", ""}, {"MEMTYPE", "STD"}, {"MEMBSTART", "20260301"},
                                     {"MEMSINCE", "20260302"}});
        // Both dates lie in March, so B6 would raise the counts of the Children if it were
        // counted. The C/STD row stays at 1 1, which B4 alone accounts for.
        Library().AddBorrower("B6", {{"BORRCAT", "C"}, {"MEMTYPE", ""}, {"MEMBSTART", "20260301"},
                                     {"MEMSINCE", "20260302"}});
        // M, R and O together make up LEVIED: 10.00 + 8.00 + 1.50 = 19.50 from three lines.
        AddLog("B1", "M", "10.00", "20260305");
        AddLog("B2", "R", "8.00", "20260310");
        AddLog("B1", "O", "1.50", "20260312");
        // The two edits are reported apart and netted: 2.00 - 0.50 = 1.50 over two lines. The
        // minus sign is part of the stored amount, so EDIT_CREDIT is expected as -0.50.
        AddLog("B2", "+", "2.00", "20260315");
        AddLog("B2", "-", "-0.50", "20260315");
        AddLog("B1", "D", "1.50", "20260316");
        AddLog("B1", "P", "10.00", "20260320");
        // Dated on the last day of the range and still counted, so the upper bound is inclusive.
        // With B1's 10.00 it gives the A/STD row its 18.00.
        AddLog("B2", "P", "8.00", "20260331");
        // The first day of the range counts too. B5 has no category, so this 7.00 is in no table
        // row but is in the statistics: PAYMENTS is 25.00 while the rows add up to 18.00.
        AddLog("B5", "P", "7.00", "20260301");
        AddLog("B1", "X", "99.00", "20260318"); // no event of the report
        AddLog("B1", "O", "4.00", "20260401");  // outside the range
        // The day before the range begins, as the line above is the day after it ends. An
        // off-by-one in either bound would change PAYMENTS or OVERDUE.
        AddLog("B2", "P", "3.00", "20260228");
        // Outstanding whatever their date: the first and the last.
        Library().AddFine("B1", "5.00", {{"CREDIT", "0"}, {"DATE", "20200101"}});
        // Credit equals the amount, so nothing is owed and the entry adds neither to the sum nor
        // to the count, although its date is in March.
        Library().AddFine("B2", "3.00", {{"CREDIT", "3.00"}, {"DATE", "20260310"}});
        Library().AddFine("B2", "4.00", {{"CREDIT", "1.00"}, {"DATE", "20270101"}});
    }

    static void AddMemtype(const char* pszCode, const char* pszDesc)
    {
        CLMemtype types;
        CLibraryBuilder::AddRecord(types, {}, {{"CODE", pszCode}, {"DESC", pszDesc}});
    }
    // Amount and date are passed as text, the date as year, month, day without separators. The
    // table object lives for this one record only.
    static void AddLog(const char* pszBorrower, const char* pszEvent, const char* pszAmount, const char* pszDate)
    {
        CLFinelog log;
        CLibraryBuilder::AddRecord(log, {},
                                   {{"BORRCODE", pszBorrower}, {"EVENT", pszEvent}, {"AMOUNT", pszAmount},
                                    {"DATE", pszDate}});
    }

    // The rows a layout's "BLC" loop with its nested "MEMTYPE" loop visits,
    // as "BLC BLCDESC/MEMTYPE MEMDESC new renew payments".
    static std::vector<std::string> TableRows(CFinesReportDlg& dlg)
    {
        std::vector<std::string> vec;
        CDBViewOuter* pCats = dlg.GetDBFile("BLC");
        if (!pCats)
            return {"(no BLC view)"};
        // GoTop and Skip return zero when there is no further row, so an empty view simply yields
        // no lines.
        for (int b = pCats->GoTop(); b; b = pCats->Skip(1))
        {
            // The inner view is asked for again on each category, because its rows are those of
            // the category the outer view stands on. Fetching it once before the loop would no
            // longer follow what a layout does.
            CDBViewOuter* pRows = dlg.GetDBFile("MEMTYPE");
            for (int r = pRows->GoTop(); r; r = pRows->Skip(1))
            {
                char sz[32];
                // Formatted by hand because std::to_string would give a double six decimals, and
                // the expected rows carry two.
                std::snprintf(sz, sizeof sz, "%.2f", pRows->GetDouble("PAYMENTS"));
                vec.push_back(pCats->GetString("BLC").str() + " " + pCats->GetString("BLCDESC").str() + "/" +
                              pRows->GetString("MEMTYPE").str() + " " + pRows->GetString("MEMDESC").str() + " " +
                              std::to_string(pRows->GetLong("NEWMEM")) + " " +
                              std::to_string(pRows->GetLong("RENEWMEM")) + " " + sz);
            }
        }
        return vec;
    }

    // Runs the dialog with fn, the registered views open.
    void RunDialog(const std::function<void(CFinesReportDlg&)>& fn)
    {
        // The handler must be registered before DoModal runs. It returns a value, so the ASSERT
        // macros of gtest cannot be used in it; a failed OpenViews is recorded and fn still runs.
        m_user.OnModal(IDD_FINESREPORT, [&](CWnd* pWnd) -> INT_PTR {
            auto& dlg = *static_cast<CFinesReportDlg*>(pWnd);
            EXPECT_TRUE(dlg.OpenViews());
            fn(dlg);
            return IDCANCEL;
        });
        // The dialog is local, so it is destroyed before RunDialog returns. Callers can then check
        // what it leaves behind on disk.
        CFinesReportDlg dlg(nullptr, nullptr);
        dlg.DoModal();
    }

    CScriptedUser m_user;
};

TEST_F(CFinesReportTest, TableAndStatisticsOfARange)
{
    // Declared outside the handler because the path comes from the dialog but is needed again
    // after the dialog has gone.
    std::filesystem::path tempFile;
    RunDialog([&](CFinesReportDlg& dlg) {
        tempFile = std::filesystem::path(dlg.GetTable()->GetPath().str()) / "LTMP893.D";
        dlg.SetRange(CDate(1, 3, 2026), CDate(31, 3, 2026));
        // One row for each pair of category and type that some borrower has, not for every
        // possible pair: no child has FAM, so C/FAM does not appear. B1 is the new member of A/STD
        // and B2 the renewal.
        const std::vector<std::string> vecWant = {
            "A Adults/FAM Family 0 0 0.00",
            "A Adults/STD Standard 1 1 18.00",
            "C Children/STD Standard 1 1 0.00",
        };
        EXPECT_EQ(TableRows(dlg), vecWant);
        // STATISTICS has no rows to loop over, so null is the right answer here and not an error.
        // Each test that reads these figures asks for this name before it calls Retrieve.
        EXPECT_EQ(dlg.GetDBFile("STATISTICS"), nullptr);
        const std::map<std::string, std::string> mapWant = {
            {"MEMBERS", "10.00"},        {"MEMBERCOUNT", "1"},     {"RENEWALS", "8.00"},
            {"RENEWALCOUNT", "1"},       {"OVERDUE", "1.50"},      {"OVERDUECOUNT", "1"},
            {"EDIT_DEBIT", "2.00"},      {"EDIT_DEBIT_COUNT", "1"}, {"EDIT_CREDIT", "-0.50"},
            {"EDIT_CREDIT_COUNT", "1"},  {"EDIT_NETT", "1.50"},    {"EDIT_NETT_COUNT", "2"},
            {"DELETED", "1.50"},         {"DELETEDCOUNT", "1"},    {"PAYMENTS", "25.00"},
            {"PAYMENTCOUNT", "3"},       {"LEVIED", "19.50"},      {"LEVIEDCOUNT", "3"},
            // The ledger's unpaid entries: 5.00 and 4.00 - 1.00.
            {"OUTSTANDING", "8.00"},     {"OUTSTANDING_COUNT", "2"},
        };
        for (const auto& [strName, strValue] : mapWant)
            EXPECT_EQ(dlg.Retrieve(strName.c_str()), CText(strValue)) << strName;
        // Checked while the dialog is still open; without this, the check for absence after
        // RunDialog would also pass if the file had never been made.
        EXPECT_TRUE(std::filesystem::exists(tempFile));
    });
    // The temporary table goes with the dialog.
    EXPECT_FALSE(std::filesystem::exists(tempFile));
}

TEST_F(CFinesReportTest, AnEmptyRangeListsEveryPairWithZeros)
{
    RunDialog([&](CFinesReportDlg& dlg) {
        dlg.SetRange(CDate(1, 1, 2030), CDate(31, 1, 2030));
        // The pairs come from the borrowers, not from the log, so they stay when no event falls in
        // the range.
        const std::vector<std::string> vecWant = {
            "A Adults/FAM Family 0 0 0.00",
            "A Adults/STD Standard 0 0 0.00",
            "C Children/STD Standard 0 0 0.00",
        };
        EXPECT_EQ(TableRows(dlg), vecWant);
        dlg.GetDBFile("STATISTICS");
        for (const char* pszName : {"MEMBERS", "PAYMENTS", "LEVIED", "EDIT_NETT"})
            EXPECT_EQ(dlg.Retrieve(pszName), CText("0.00")) << pszName;
        for (const char* pszName : {"MEMBERCOUNT", "PAYMENTCOUNT", "LEVIEDCOUNT", "EDIT_NETT_COUNT"})
            EXPECT_EQ(dlg.Retrieve(pszName), CText("0")) << pszName;
        // The ledger counts whatever the range.
        EXPECT_EQ(dlg.Retrieve("OUTSTANDING_COUNT"), CText("2"));
        EXPECT_EQ(dlg.Retrieve("OUTSTANDING"), CText("8.00"));
    });
}

// The demo library's one fine, 2.40 owed by its fined borrower since last
// week, is outstanding in a report of today alone.
TEST(CFinesReportDemoTest, OutstandingIsWhatTheDemoBorrowerOwes)
{
    // This test uses the demo data instead of the fixture, whose own fines would otherwise add to
    // the outstanding sum.
    CTestLibrary library;
    CDemoLibrary::Build();
    CScriptedUser user;
    user.OnModal(IDD_FINESREPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CFinesReportDlg*>(pWnd);
        EXPECT_TRUE(dlg.OpenViews());
        dlg.SetRange(CDate::GetSysDate(), CDate::GetSysDate());
        (void)dlg.GetDBFile("STATISTICS");
        EXPECT_EQ(dlg.Retrieve("OUTSTANDING_COUNT"), CText("1"));
        EXPECT_EQ(dlg.Retrieve("OUTSTANDING"), CText("2.40"));
        // The fine is still owed but was not levied today, so the two figures must differ.
        EXPECT_EQ(dlg.Retrieve("LEVIED"), CText("0.00"));
        return IDCANCEL;
    });
    CFinesReportDlg dlg(nullptr, nullptr);
    dlg.DoModal();
}

TEST_F(CFinesReportTest, ATemporaryTableThatCannotBeMadeEndsTheDialog)
{
    CFinesReportTable probe;
    // A directory with the temporary table's name stops the file from being created. It is given a
    // child so that a plain delete of the name fails as well. The probe serves only to learn which
    // directory the table uses.
    const std::filesystem::path blocker = std::filesystem::path(probe.GetPath().str()) / "LTMP893.D";
    std::filesystem::create_directories(blocker / "in-the-way");
    m_user.ExpectMessageBox("Unable to create temporary file", IDOK, "File creation error", MB_OK | MB_ICONERROR);
    m_user.OnModal(IDD_FINESREPORT, [](CWnd* pWnd) -> INT_PTR {
        ADD_FAILURE() << "the dialog came up";
        return IDCANCEL;
    });
    CFinesReportDlg dlg(nullptr, nullptr);
    // The handler above would return IDCANCEL, which is 2, so 3 also shows that the dialog ended
    // by itself before coming up.
    EXPECT_EQ(dlg.DoModal(), 3);
    // Nothing of the blocker was erased.
    EXPECT_TRUE(std::filesystem::exists(blocker / "in-the-way"));
    // The handler for the dialog was never called, so the rest of the script is dropped here.
    m_user.ForgetScript();
    std::filesystem::remove_all(blocker);
}

TEST(CFinesComponentsTest, NumbersAliasesPositionsRightsAndBuildMask)
{
    CTestLibrary library;
    const struct
    {
        // A factory, so each component is made inside the loop; the caller owns the raw pointer it
        // returns.
        std::function<CDlgComponent*()> fnMake;
        SFrameRow row;
    } aCases[] = {
        {[] { return new C153Component; },
         {.pszNumber = "153",
          .nBuildMask = 2,
          .vecAliases = {{"Circulation", "File", "Fine Schedule", 10}},
          .nRights = 4 | 16 | 8,
          .bOnlyTheseRights = true}},
        {[] { return new C892Component; },
         {.pszNumber = "892",
          .nBuildMask = 2,
          .vecAliases = {{"Circulation", "File", "Fine rule", 11}},
          .nRights = 4 | 16,
          .bOnlyTheseRights = true}},
        {[] { return new C893Component; },
         {.pszNumber = "893",
          .nBuildMask = 2,
          .vecAliases = {{"Circulation", "Reports", "Fines", 90}, {"Reports", "Circulation Reports", "Fines", 90}},
          .nRights = 4 | 16 | 2,
          .bOnlyTheseRights = true}},
    };
    for (const auto& c : aCases)
    {
        std::unique_ptr<CDlgComponent> p(c.fnMake());
        CheckFrameRow(*p, c.row);
    }
}

TEST(CFinesMenuTest, KelListsTheFinesEntries)
{
    CTestLibrary library;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // 31 has the five lowest bits set and so covers every mask in the table above: 28, 20 and 22.
    // With fewer rights the list might lack entries.
    env.insert("KEL_OPERATOR_RIGHTS", "31");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(library.GetHome()));
    process.start(QString::fromStdString(std::string(KELP003_MODULE_DIR) + "/kel"), {"--list"});
    // False on a timeout of 30 seconds and also when the program could not be started; going on
    // would only compare an empty output.
    ASSERT_TRUE(process.waitForFinished(30000));
    const std::string strOut = process.readAllStandardOutput().toStdString();
    // The closing line break pins the component number, so 153 cannot match the start of a longer
    // number. Component 893 is expected twice, once for each of its menu places.
    for (const char* pszLine : {"Circulation\tFile\tFine Schedule\t10\t153\n", "Circulation\tFile\tFine rule\t11\t892\n",
                                "Circulation\tReports\tFines\t90\t893\n",
                                "Reports\tCirculation Reports\tFines\t90\t893\n"})
        EXPECT_NE(strOut.find(pszLine), std::string::npos) << pszLine << strOut;
}

TEST_F(CFinesReportTest, MenuEntryPrintsTheDefaultLayoutToPdf)
{
    // Both modules are declared before the runner, so they are unloaded after it.
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    deskprinttest::CopyLayout(Library().GetHome(), "EXINCR01.ZMT", "EXINCR01.ZMT");
    const std::string strPdf = (std::filesystem::path(Library().GetHome()) / "fines.pdf").string();
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf).AcceptSetup();

    CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    // Looked up at one of its two menu places and run below from the other, so both are exercised.
    const CMenuEntry* pOther = runner.Find("Circulation", "Reports", "Fines");
    ASSERT_NE(pOther, nullptr);
    EXPECT_EQ(pOther->nPosition, 90u);
    // Set only after the click has returned. Without it, a handler that never ran would go
    // unnoticed here.
    bool bPrinted = false;
    m_user.OnModal(IDD_FINESREPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CQorDlg*>(pWnd);
        EXPECT_EQ(dlg.GetCaption(), "Fines: Reports: Circulation: Kel");
        auto* pLayouts = GetDlgItemAs<CReportCombo>(&dlg, IDC_FINESREPORT_LAYOUT);
        // Both dates start at today and the first layout is chosen: ready.
        EXPECT_FALSE(dlg.GetDlgItemText(IDC_FINESREPORT_FROM).IsEmpty());
        EXPECT_TRUE(dlg.GetDlgItem(IDC_FINESREPORT_PRINT)->IsWindowEnabled());
        // Day first: this is 1 March, the range of the table test, so the same figures are
        // expected on paper.
        dlg.SetDlgItemText(IDC_FINESREPORT_FROM, "01/03/2026");
        dlg.SetDlgItemText(IDC_FINESREPORT_TO, "31/03/2026");
        EXPECT_TRUE(pLayouts->ChooseLayout("01"));
        EXPECT_TRUE(dlg.GetDlgItem(IDC_FINESREPORT_PRINT)->IsWindowEnabled());
        GetDlgItemAs<CButton>(&dlg, IDC_FINESREPORT_PRINT)->Click();
        bPrinted = true;
        // After the report the layout printed is chosen again: ready for
        // the next.
        EXPECT_EQ(pLayouts->GetSelectedNumber(), CText("01"));
        EXPECT_TRUE(dlg.GetDlgItem(IDC_FINESREPORT_PRINT)->IsWindowEnabled());
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Reports", "Circulation Reports", "Fines"));
    EXPECT_TRUE(bPrinted);
    ExpectNoMessageBoxes(m_user);

    const std::vector<std::string> vecLines = deskprinttest::PdfLines(strPdf);
    std::string strAll;
    // Joined with line breaks so that a wanted text must stand within a single printed line.
    for (const std::string& str : vecLines)
        strAll += str + "\n";
    // Statistics lines read label, count, amount: "Levied 3 19.50" is LEVIEDCOUNT and LEVIED.
    // Table lines read new, renewed, payments.
    for (const char* pszWant : {"Fines and Membership Income", "Dates: 01/03/2026 - 31/03/2026",
                                "Membership charges 1 10.00", "Levied 3 19.50", "Edits nett 2 1.50",
                                "Payments 3 25.00", "Outstanding 2 8.00", "Adults", "Standard 1 1 18.00",
                                "Family 0 0 0.00", "Children"})
        EXPECT_NE(strAll.find(pszWant), std::string::npos) << pszWant << "\n" << strAll;
}

} // namespace
