// Component 201 opened through its menu entry on a library with a tracked
// periodical, its subscription and two circulation lists: an expected issue
// generated on the Setup tab is received from the Issues tab into three
// copies, its circulation list printed to a PDF file, and the copies lent
// to the first borrower of each list.
#include "IssuesIds.h"
#include "Kel201Ids.h"

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/LookUpCombo.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LIssues.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "outside/PositionCataloguing.h"
#include "testing/Library.h"
#include "testing/LoadedModule.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"
#include "testing/PdfReport.h"
#include "testing/Tool.h"
#include "win/Wnd.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// Drives the whole path of one issue through the real windows, from the menu entry to the loans,
// and then checks the stored tables and the printed PDF. AddLibrary supplies the records; Press
// and Type act on controls by their id. Modal windows open inside one another, so each handler is
// registered before the press that opens its window, and the handlers are nested in the same way
// as the windows. What the handlers collect, such as aPairs and bDone, is checked once the menu
// entry has returned.
void Press(CWnd& dlg, int nID)
{
    CButton* pButton = GetDlgItemAs<CButton>(&dlg, nID);
    ASSERT_NE(pButton, nullptr) << nID;
    pButton->Click();
}

void Type(CWnd& dlg, int nID, const char* pszText)
{
    CWnd* pControl = dlg.GetDlgItem(nID);
    ASSERT_NE(pControl, nullptr) << nID;
    pControl->SetWindowText(pszText);
}

void AddLibrary(CTestLibrary& library)
{
    library.AddTitle("0000042", "Reading Monthly");
    CLPeriod periods;
    // SUBCOPIES here and COPIES in the subscription below are both 3, the number the receive
    // window is later expected to offer.
    CTestLibrary::AddRecord(periods,
                            {{"PERCODE", "PER001"}, {"TITLE", "Reading Monthly"}, {"ITEMCODE", "RM"},
                             {"BRLK", "0000042"}, {"TRACK", "T"}, {"FORMULA", "<YR4> <ISS>"}, {"TIMEUNIT", "M"},
                             {"UNITS", "1"}, {"ISSUES", "U"}, {"UNIT1", "1"}, {"NXTISSNUM", "6"}, {"SUBNO", "12"},
                             {"SUBCOPIES", "3"}},
                            {});
    CLPersub subs;
    CTestLibrary::AddRecord(subs,
                            {{"PERCODE", "PER001"}, {"SUBNUMBER", "0"}, {"COPIES", "3"}, {"GENISSUES", "T"},
                             {"PAYMENT", "D"}, {"COST", "120"}, {"START", "20240101"}},
                            {});
    CLLocatn locations;
    CTestLibrary::AddRecord(locations, {{"LOCATION", "MAI"}, {"DESC", "Main library"}}, {});
    library.AddLoanCategory("N", "Normal");
    library.AddBorrowerCategory("A");
    library.AddDueDateRule("A", "N", 14);
    library.AddBorrower("B1", {{"SURNAME", "ADAMS"}, {"GIVENNAME", "Pat"}, {"GROUPCODE", "5A"}});
    library.AddBorrower("B2", {{"SURNAME", "BROWN"}, {"GIVENNAME", "Sam"}, {"GROUPCODE", "6B"}});
    library.AddBorrower("B3", {{"SURNAME", "CARTER"}, {"GIVENNAME", "Jo"}, {"GROUPCODE", "5A"}});
    CLPercirc lists;
    // LIST counts from 0: list 0 has B1 and then B2, list 1 has B3 alone. SEQUENCE is text, and
    // the places are written with a leading space, as in " 1".
    for (auto [nList, pszPlace, pszBorrower] : {std::tuple{0, " 1", "B1"}, {0, " 2", "B2"}, {1, " 1", "B3"}})
        CTestLibrary::AddRecord(lists,
                                {{"PERCODE", "PER001"}, {"LIST", CText().FromLong(nList)}, {"SEQUENCE", pszPlace},
                                 {"BORRCODE", pszBorrower}},
                                {});
}

} // namespace

TEST(CIssuesMenuTest, AnIssueIsGeneratedReceivedPrintedAndCirculated)
{
    CTestLibrary library;
    // A fixed date keeps the outcome the same on whatever day the test is run. It lies inside the
    // range generated below, after the issue's own date of 1 June.
    library.SetToday(10, 6, 2024);
    AddLibrary(library);
    CPositionCataloguingStandIn::SetShowsWindow(false);
    CopyShippedLayouts(KEL201_LAYOUT_SOURCE_DIR, library, {"PDRECL01.ZMT"});
    // Both modules are kept as locals so that they stay loaded until the test ends, and a failed
    // load is reported here instead of as a puzzling failure in the middle of the run.
    CLoadedModule processor(KEL201_BIN_DIR, "Kel402");
    CLoadedModule outputs(KEL201_BIN_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::string strPdf = (std::filesystem::path(library.GetHome()) / "circulation.pdf").string();
    CScriptedPrinter printer;
    // The printer is scripted before the run, because the print button is pressed deep inside the
    // nested windows.
    printer.PrintToPdf(strPdf).AcceptSetup();

    CScriptedUser user;
    CMenuEntryRunner runner(KEL201_BIN_DIR, "Kel201", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    std::vector<std::string> aPairs;
    bool bDone = false;
    // Run, further down, opens this window, so everything in this handler happens during that
    // call.
    user.OnModal(IDD_PERIODICAL_DETAILS, [&](CWnd* pWnd) -> INT_PTR {
        auto& frame = *static_cast<CFileMainDlg*>(pWnd);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);

        // The expected issue of June, generated and accepted.
        Press(frame, IDC_TAB_SETUP);
        // This range yields a single issue, dated 01/06/2024. Receiving that one issue leaves the
        // periodical with none, as the last check shows.
        Type(frame, IDC_SETUP_START, "01/06/2024");
        Type(frame, IDC_SETUP_UP_TO, "15/06/2024");
        QTimer timer;
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Accept is pressed only once it has been enabled. Until then each tick returns and
            // the next one looks again.
            if (!frame.GetDlgItem(IDC_SETUP_ACCEPT)->IsWindowEnabled())
                return;
            // Stopped before the press, so that events handled during Accept cannot fire the timer
            // and press it a second time.
            timer.stop();
            Press(frame, IDC_SETUP_ACCEPT);
        });
        // Started before Generate is pressed, so that it can tick while that press handles events.
        // Nothing waits for it afterwards: the Issues tab shows the June date only if the issue
        // has been accepted by then.
        timer.start();
        Press(frame, IDC_SETUP_GENERATE);

        // Received from the Issues tab into three copies.
        Press(frame, IDC_TAB_ISSUES);
        // The Issues page is reached as the parent of its Receive button, since the test has just
        // the frame to start from.
        CWnd& issues = *frame.GetDlgItem(IDC_ISS_RECEIVE)->GetParent();
        EXPECT_EQ(issues.GetDlgItem(IDC_ISS_DATE)->GetWindowTextString(), "01/06/2024");
        user.OnModal(IDD_INITIATE_RECEIVE, [&](CWnd* pInitiate) -> INT_PTR {
            // Typed in small letters on purpose: the copies are expected as P100, P101 and P102,
            // in capitals and numbered on from this first barcode.
            Type(*pInitiate, IDC_INIT_BARCODE, "p100");
            Press(*pInitiate, IDOK);
            return static_cast<CQorDlg*>(pInitiate)->GetResult();
        });
        user.OnModal(IDD_RECEIVE_ISSUE, [&](CWnd* pReceive) -> INT_PTR {
            auto& receive = *static_cast<CQorDlg*>(pReceive);
            EXPECT_EQ(receive.GetDlgItemText(IDC_REC_NUMBER), CText("3"));
            EXPECT_TRUE(GetDlgItemAs<CLookUpCombo>(&receive, IDC_REC_LOCATION)->SelectCode("MAI"));
            EXPECT_TRUE(GetDlgItemAs<CLookUpCombo>(&receive, IDC_REC_LOANCAT)->SelectCode("N"));
            // The circulation list, printed; then the copies lent.
            user.OnModal(IDD_CIRCULATION_LIST_REPORT, [&](CWnd* pReport) -> INT_PTR {
                // The layout has to be chosen before Print is pressed; it is one of the shipped
                // layouts copied into the library at the start.
                GetDlgItemAs<CReportCombo>(pReport, IDC_CLR_FORMAT)->ChooseLayout("01");
                Press(*pReport, IDC_CLR_PRINT);
                return static_cast<CQorDlg*>(pReport)->GetResult();
            });
            user.OnModal(IDD_AUTO_CIRCULATION, [&](CWnd* pAuto) -> INT_PTR {
                auto* pList = GetDlgItemAs<CListBox>(pAuto, IDC_AUTO_LIST);
                // The rows are copied out before OK is pressed, while the list box still exists.
                for (int i = 0; i < pList->GetCount(); ++i)
                {
                    CText str;
                    pList->GetText(i, str);
                    aPairs.push_back(str.str());
                }
                Press(*pAuto, IDOK);
                return static_cast<CQorDlg*>(pAuto)->GetResult();
            });
            // The circulation report and the lending window both open during this press, which is
            // why their handlers are set just above it.
            Press(receive, IDOK);
            return receive.GetResult();
        });
        Press(issues, IDC_ISS_RECEIVE);
        bDone = true;
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Periodicals", "Periodicals", ""));
    // Without this flag, a details window that never opened would skip the checks inside the
    // handler unnoticed.
    EXPECT_TRUE(bDone);
    // No message box is expected anywhere on this path, so each one that appeared is a failure and
    // its text is reported.
    for (const auto& box : user.MessageBoxes())
        ADD_FAILURE() << "unexpected message: " << box.strText;

    CCopyBarcode copies;
    ASSERT_TRUE(copies.Use(0, 1));
    std::vector<std::string> aCopies;
    for (int bOn = copies.GoTop(); bOn; bOn = copies.Skip(1))
        aCopies.push_back(copies.GetString("BARCODE").str() + "|" + copies.GetString("BRLK").str() + "|" +
                          copies.GetDate("FULLPDATE").Export(-2).str());
    // FULLPDATE holds the date of the issue, 1 June, and not the day it was received, 10 June.
    EXPECT_EQ(aCopies, (std::vector<std::string>{"P100|0000042|01/06/2024", "P101|0000042|01/06/2024",
                                                  "P102|0000042|01/06/2024"}));
    // Three copies but two lists, so there are two pairs: P100 for the first list, P101 for the
    // second, and P102 is left over.
    ASSERT_EQ(aPairs.size(), 2u);
    EXPECT_EQ(aPairs[0].substr(0, 5), "P100\t");
    EXPECT_EQ(aPairs[1].substr(0, 5), "P101\t");

    std::vector<std::string> aLines = PrintedLines(strPdf);
    ASSERT_GE(aLines.size(), 2u);
    aLines.erase(aLines.begin() + 1);  // the title and the time of printing
    // The printed number is one higher than the stored one: LIST 0 appears as List 1, and LIST 1
    // as List 2.
    EXPECT_EQ(aLines, (std::vector<std::string>{"Circulation List Page 1", "List 1 Copy P100", "B1 ADAMS, Pat 5A",
                                                 "B2 BROWN, Sam 6B", "List 2 Copy P101", "B3 CARTER, Jo 5A"}));

    CLLoan loans;
    ASSERT_TRUE(loans.Use(0, 1));
    std::vector<std::string> aLoans;
    for (int bOn = loans.GoTop(); bOn; bOn = loans.Skip(1))
        aLoans.push_back(loans.GetString("BARCODE").str() + ">" + loans.GetString("BORRCODE").str() + " " +
                         loans.GetString("PERCODE").str() + "/" + loans.GetString("PERLIST").str());
    // Only the first borrower of each list gets a loan, so B2 has none. PERLIST keeps the number
    // counted from 0.
    EXPECT_EQ(aLoans, (std::vector<std::string>{"P100>B1 PER001/0", "P101>B3 PER001/1"}));
    CLIssues remaining;
    ASSERT_TRUE(remaining.Use(0, 1));
    remaining.SetKeyPrefix(0, "PER001");
    EXPECT_FALSE(remaining.GoTop()) << "the issue was received in full";
}
