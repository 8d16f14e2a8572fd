// The foreign-system import end to end: the readers' files applied at the
// host's shutdown, and component 228 opened through its menu entry from the
// loadable module by the scripted user over a fixture foreign database,
// then the host's shutdown: the library holds what the foreign system held,
// a copy of it can be lent at the desk, and the periodical load table waits
// for the periodical import.
#include "1228Component.h"
#include "1231Component.h"
#include "1232Component.h"
#include "Kel228Ids.h"
#include "ReaderTestSupport.h"
#include "SQLImportDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DlgControl.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubhead.h"
#include "host/LoadFileShutdown.h"
#include "testing/LoadedModule.h"
#include "testing/MenuEntryRunner.h"
#include "win/ProgramLog.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace readertest;

constexpr unsigned kWaitMs = 60000;

long Count(CDBViewOuter&& view)
{
    view.MustUse(0, 1);
    return view.RecCount();
}

class ImportEndToEndTest : public CForeignImportTest
{
protected:
    bool Shutdown()
    {
        CLoadFileShutdown process(m_log);
        process.UpdateState(nullptr);
        return process.Do(true);
    }

    std::ostringstream m_log;
};

TEST_F(ImportEndToEndTest, TheReadersFilesAreAppliedAtShutdownAndTheNextImportRuns)
{
    Foreign().Populate({.nBooks = 30, .nPeople = 20, .nLoans = 12});
    Library().AddLoanCategory("A");
    for (int n = 1; n <= 30; ++n)
    {
        char szCopy[16];
        std::snprintf(szCopy, sizeof szCopy, "B%07d", n);
        Library().AddCopy(szCopy, "T1");
    }
    EXPECT_EQ(1, Run(new C1231Component(1)).nSucceeded);
    EXPECT_EQ(1, Run(new C1232Component(1)).nSucceeded);
    ASSERT_TRUE(Shutdown());
    EXPECT_EQ(std::vector<std::string>(), LoadFiles()) << m_log.str();
    EXPECT_EQ(Foreign().Count("SELECT COUNT(*) FROM dbo.t_person"), Count(CBorrBarcode()));
    EXPECT_EQ(Foreign().Count("SELECT COUNT(*) FROM dbo.t_leadbook"), Count(CLoanBarcode()));
    // Nothing pending: the next import is not refused (no box is expected).
    EXPECT_EQ(1, Run(new C1231Component(1)).nSucceeded);
}

// Letters code page 936 lacks once arrived as "?" ("Zo?", "Nú?ez",
// "?rger im Schlo?"): the load files are UTF-8 now, and the names and
// titles arrive in the library as the foreign system held them, Chinese
// ones split into surname and given name as before.
TEST_F(ImportEndToEndTest, AccentedAndChineseNamesArriveUnchangedAfterShutdown)
{
    Foreign().Populate({.nBooks = 3});
    Foreign().Exec("UPDATE t_book1 SET bk_200a = 'Ärger im Schloß' WHERE bk_code = 'B0000001'");
    Foreign().Exec("UPDATE t_book1 SET bk_200a = '红楼梦' WHERE bk_code = 'B0000002'");
    Foreign().Exec("INSERT INTO dbo.t_person(p_code, p_name) VALUES ('P001', 'Zoë'), ('P002', 'Núñez'), "
                   "('P003', '王小明')");
    EXPECT_EQ(1, Run(new C1228Component(1)).nSucceeded);
    EXPECT_EQ(1, Run(new C1231Component(1)).nSucceeded);
    ASSERT_TRUE(Shutdown());
    EXPECT_EQ(std::vector<std::string>(), LoadFiles()) << m_log.str();

    std::set<std::string> setTitles;
    CResBRLK titles;
    titles.MustUse(0, 1);
    for (int bOn = titles.GoTop(); bOn; bOn = titles.Skip(1))
        setTitles.insert(titles.GetString("TITLE").str());
    EXPECT_EQ(1u, setTitles.count("Ärger im Schloß"));
    EXPECT_EQ(1u, setTitles.count("红楼梦"));

    const struct
    {
        const char* pszBarcode;
        const char* pszSurname;
        const char* pszGivenName;
    } aPeople[] = {{"P001", "Zoë", ""}, {"P002", "Núñez", ""}, {"P003", "王", "小明"}};
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    for (const auto& p : aPeople)
    {
        SCOPED_TRACE(p.pszBarcode);
        ASSERT_TRUE(borrowers.Seek(borrowers.Key(p.pszBarcode)));
        EXPECT_EQ(p.pszSurname, borrowers.GetString("SURNAME").str());
        EXPECT_EQ(p.pszGivenName, borrowers.GetString("GIVENNAME").str());
    }
}

// An old database with a copy's barcode in two rows of each book table and
// a person's in two rows: the import once wrote 32 records for the copy, the
// later title won at the shutdown and the borrower became the later one,
// under "Data Import Succeeded" and with nothing in kel.log. Now the first
// of each arrives, the completion and kel.log name what was set aside, and
// the same import again doubles nothing.
TEST_F(ImportEndToEndTest, RepeatedBarcodesArriveOnceAsTheFirstAndAreNamedAndASecondImportDoublesNothing)
{
    Foreign().Populate({.nBooks = 5, .nPeople = 3});
    Foreign().Exec("INSERT INTO t_book1(bk_code, bk_200a, bk_200f) VALUES ('B0000002', 'Duplicate barcode title', "
                   "'Editor D')");
    for (const char* pszTable : {"t_book2", "t_book3", "t_book4", "t_book5"})
        Foreign().Exec(std::string("INSERT INTO ") + pszTable + " SELECT * FROM " + pszTable +
                       " WHERE bk_code = 'B0000002'");
    Foreign().Exec("INSERT INTO dbo.t_person(p_code, p_name) VALUES ('P000002', 'Dupe')");
    const std::string strTitle = Foreign().Query("SELECT bk_200a FROM t_book1 WHERE bk_code = 'B0000002'")[0][0];
    const std::string strName = Foreign().Query("SELECT p_name FROM dbo.t_person WHERE p_code = 'P000002'")[0][0];
    Library().SetOperator("OP", 1, "STAFF");
    Library().AddBorrowerCategory("A");
    Library().AddLoanCategory("A", "Standard");
    Library().AddDueDateRule("A", "A", 14);
    const std::string strLog = CProgramLog::GetPath();
    std::error_code error;
    std::filesystem::remove(strLog, error);

    const std::string strHeading =
        "Records whose barcode came again with other data were set aside; the first of each was kept:\n";
    const std::string strCopy = "Copy B0000002: kept \"" + strTitle + "\", set aside \"Duplicate barcode title\"";
    const std::string strBorrower = "Borrower P000002: kept \"" + strName + "\", set aside \"Dupe\"";
    CMenuEntryRunner runner(KEL228_MODULE_DIR, "Kel228", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    m_user.ExpectMessageBox(
        ("Data Import Succeeded\n\n" + strHeading + strCopy + "\n\n" + strHeading + strBorrower).c_str(), IDOK,
        "Load Succeeded", MB_OK | MB_ICONEXCLAMATION);
    m_user.OnModal(IDD_SQL_IMPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_228_SERVER, "localhost");
        pDlg->SetDlgItemText(IDC_228_DATABASE, Foreign().GetPath().c_str());
        pDlg->CheckDlgButton(IDC_228_RESOURCES, 1);
        pDlg->CheckDlgButton(IDC_228_BORROWERS, 1);
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(PumpMessagesUntil([&] { return m_user.MessageBoxCount() == 1; }, kWaitMs));
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return IDCANCEL;
    });
    ASSERT_TRUE(runner.Run("System", "Data loading", "Foreign System Import"));
    const std::string strLogged = ReadFile(strLog);
    for (const std::string& strLine : {strCopy, strBorrower})
        EXPECT_NE(std::string::npos, strLogged.find("Foreign System Import: " + strLine)) << strLogged;

    for (int nImport = 1; nImport <= 2; ++nImport)
    {
        SCOPED_TRACE(nImport);
        if (nImport == 2)
        {
            EXPECT_EQ(1, Run(new C1228Component(1)).nSucceeded);
            EXPECT_EQ(1, Run(new C1231Component(1)).nSucceeded);
        }
        ASSERT_TRUE(Shutdown()) << m_log.str();
        EXPECT_EQ(5, Count(CCopyBarcode()));
        EXPECT_EQ(5, Count(CResBRLK()));
        EXPECT_EQ(3, Count(CBorrBarcode()));
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        ASSERT_TRUE(copies.Seek(copies.Key("B0000002")));
        EXPECT_EQ(strTitle, copies.GetString("ResBRLK->TITLE").str());
        CResBRLK titles;
        titles.MustUse(0, 1);
        for (int bOn = titles.GoTop(); bOn; bOn = titles.Skip(1))
            EXPECT_NE("Duplicate barcode title", titles.GetString("TITLE").str());
        CBorrBarcode borrowers;
        borrowers.MustUse(0, 1);
        ASSERT_TRUE(borrowers.Seek(borrowers.Key("P000002")));
        EXPECT_NE("Dupe", borrowers.GetString("SURNAME").str());
    }
}

TEST_F(ImportEndToEndTest, AllFourKindsThroughTheMenuThenShutdownThenALoanAtTheDesk)
{
    Foreign().Populate({.nBooks = 40, .nBook9 = 5, .nPeople = 25, .nLoans = 10, .nPapers = 6});
    Library().SetOperator("OP", 1, "STAFF");
    Library().AddBorrowerCategory("A");
    Library().AddLoanCategory("A", "Standard");
    Library().AddDueDateRule("A", "A", 14);

    CMenuEntryRunner runner(KEL228_MODULE_DIR, "Kel228", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    m_user.ExpectMessageBox("Data Import Succeeded", IDOK, "Load Succeeded", MB_OK | MB_ICONEXCLAMATION);
    m_user.OnModal(IDD_SQL_IMPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_228_SERVER, "localhost");
        pDlg->SetDlgItemText(IDC_228_DATABASE, Foreign().GetPath().c_str());
        for (int nID : {IDC_228_LOANS, IDC_228_BORROWERS, IDC_228_PERIODICALS, IDC_228_RESOURCES})
            pDlg->CheckDlgButton(nID, 1);
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(PumpMessagesUntil([&] { return m_user.MessageBoxCount() == 1; }, kWaitMs));
        EXPECT_TRUE(pDlg->GetDlgItem(IDOK)->IsWindowEnabled());
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return IDCANCEL;
    });
    ASSERT_TRUE(runner.Run("System", "Data loading", "Foreign System Import"));

    ASSERT_TRUE(Shutdown()) << m_log.str();
    // What the foreign system holds, counted with its own SQL.
    const long long nBooks =
        Foreign().Count("SELECT COUNT(*) FROM t_book1, t_book2, t_book3, t_book4, t_book5 WHERE "
                        "t_book1.bk_code = t_book2.bk_code AND t_book2.bk_code = t_book3.bk_code AND "
                        "t_book3.bk_code = t_book4.bk_code AND t_book4.bk_code = t_book5.bk_code") +
        Foreign().Count("SELECT COUNT(*) FROM t_book9");
    EXPECT_EQ(nBooks, Count(CResBRLK()));
    EXPECT_EQ(nBooks, Count(CCopyBarcode()));
    EXPECT_EQ(Foreign().Count("SELECT COUNT(*) FROM dbo.t_person"), Count(CBorrBarcode()));
    EXPECT_EQ(Foreign().Count("SELECT COUNT(*) FROM dbo.t_leadbook"), Count(CLoanBarcode()));
    // The old series arrive, one a name, each title that named one linked to
    // it; a copy carries its call number as the desk shows it.
    const char* pszSeriesTitles =
        "FROM t_book1, t_book2, t_book3, t_book4, t_book5 WHERE t_book1.bk_code = t_book2.bk_code AND "
        "t_book2.bk_code = t_book3.bk_code AND t_book3.bk_code = t_book4.bk_code AND "
        "t_book4.bk_code = t_book5.bk_code AND t_book1.bk_410 <> ''";
    EXPECT_EQ(Foreign().Count(std::string("SELECT COUNT(DISTINCT t_book1.bk_410) ") + pszSeriesTitles),
              Count(CSeriesCode()));
    EXPECT_EQ(Foreign().Count(std::string("SELECT COUNT(*) ") + pszSeriesTitles), Count(CSerCatBRLK()));
    {
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        ASSERT_TRUE(copies.Seek(copies.Key("B0000040")));
        EXPECT_EQ(copies.GetString("CALLNO").Trim().str(), "I240 40");
    }
    // Only the periodical load table is left: the periodical import's.
    const std::vector<std::string> aLeft = LoadFiles();
    ASSERT_EQ(1u, aLeft.size()) << m_log.str();
    EXPECT_NE(std::string::npos, aLeft[0].find(".PLD"));

    // A copy the foreign system held and did not lend goes out at the desk.
    CLoadedModule desk(KEL228_MODULE_DIR, "KelP003");
    ASSERT_TRUE(desk.IsLoaded()) << desk.GetError();
    std::unique_ptr<CQorComponent> pDesk(CMenuComponents().GetComponent("057"));
    ASSERT_NE(pDesk, nullptr);
    pDesk->m_DlgPermission.SetRights(CPermission::RightAll);
    pDesk->UpdateState(nullptr);
    ASSERT_TRUE(pDesk->Do(true));
    CQorDlg* pWindow = CDlgControl::GetOpen(5722) ? CDlgControl::GetOpen(5722) : CDlgControl::GetOpen(5730);
    ASSERT_NE(pWindow, nullptr);
    constexpr int kEntry = 1054;         // the desk's entry field
    constexpr int kSearch = 1075;        // its Search button
    constexpr int kBorrowerName = 1071;  // the name of the borrower at the desk
    // A borrower with a Latin name (every third one): showing other scripts
    // makes the toolkit look up fallback fonts, whose patterns it keeps
    // past exit, and the leak checker would report them.
    pWindow->SetDlgItemText(kEntry, "P000003");
    pWindow->SendMessage(WM_COMMAND, MAKEWPARAM(kSearch, BN_CLICKED), 0);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !pWindow->GetDlgItemText(kBorrowerName).IsEmpty(); }, kWaitMs));
    pWindow->SetDlgItemText(kEntry, "B0000040");
    pWindow->SendMessage(WM_COMMAND, MAKEWPARAM(kSearch, BN_CLICKED), 0);
    ASSERT_TRUE(PumpMessagesUntil(
        [] {
            CLoanBarcode loans;
            loans.MustUse(0, 1);
            return loans.Seek(loans.Key("B0000040")) != 0;
        },
        kWaitMs))
        << "the copy was not lent";
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    ASSERT_TRUE(loans.Seek(loans.Key("B0000040")));
    EXPECT_EQ("P000003", loans.GetString("BORRCODE"));
    CDlgControl::CloseAdopted();
    EXPECT_TRUE(CQorComponent::WaitForInvoked(kWaitMs));
}

}  // namespace
