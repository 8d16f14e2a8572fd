// The reservations list dialog: its views and dates on opening, Print's
// rule, the empty To date, the format that reads no dates, CRITERIA, a
// table or index that cannot be made, and the template on the screen.
#include "ReservationFixture.h"

#include "testing/OffThreadPrinter.h"
#include "testing/ScreenCheck.h"

#include <QWidget>

#include <fstream>

using namespace kel295test;

TEST_F(CReservationFixture, TheDialogOpensWithBothViewsAndItsDates)
{
    Open();
    EXPECT_TRUE(m_pDlg->GetTable()->IsOpen());
    ASSERT_NE(m_pDlg->GetSecondView(), nullptr);
    EXPECT_TRUE(m_pDlg->GetSecondView()->IsOpen());
    EXPECT_TRUE(m_pDlg->GetOnLoanView()->IsOpen());
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_295_FROM), CText("01/01/1980"));
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_295_TO), CText("15/05/2024"));
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText("From 01/01/1980 To 15/05/2024"));
    EXPECT_EQ(m_pDlg->Retrieve("PREFIX"), CText()) << "no other name is answered";
    EXPECT_EQ(m_pDlg->GetDBFile("NOSUCHLIST"), nullptr);
    EXPECT_NE(m_pDlg->GetDBFile("RSVBORROWER"), nullptr);
}

TEST_F(CReservationFixture, PrintNeedsAFormatAndAFromDate)
{
    Open();
    EXPECT_TRUE(Enabled(IDC_295_PRINT)) << "the first format at opening";
    Formats().SetCurSel(-1);
    m_pDlg->Check();
    EXPECT_FALSE(Enabled(IDC_295_PRINT));
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    EXPECT_TRUE(Enabled(IDC_295_PRINT));
    Set(IDC_295_FROM, "");
    m_pDlg->Check();
    EXPECT_FALSE(Enabled(IDC_295_PRINT));
    Set(IDC_295_FROM, "01/03/2024");
    m_pDlg->Check();
    EXPECT_TRUE(Enabled(IDC_295_PRINT));
    // After a run the format must be chosen again.
    m_pDlg->PostReport();
    m_pDlg->Check();
    EXPECT_FALSE(Enabled(IDC_295_PRINT));
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_295_FROM), CText("01/03/2024")) << "the dates stay";
}

TEST_F(CReservationFixture, AnEmptyToListsTheFromDayAndShowsIt)
{
    Reserve("B1", "T3", "C31", Day(1, 3, 2024), Day(31, 3, 2024), true);
    Reserve("B2", "T3", "C31", Day(2, 3, 2024), Day(31, 3, 2024), true);
    Open();
    Set(IDC_295_FROM, "01/03/2024");
    Set(IDC_295_TO, "");
    EXPECT_EQ(Lines(m_pDlg->GetDBFile("RESERVATION")), (std::vector<std::string>{"B1|C31|||||0"}));
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_295_TO), CText("01/03/2024"));
}

namespace
{

// Counts the retrieve lists it builds.
class CCountingDlg : public CReservationListDlg
{
public:
    using CReservationListDlg::CReservationListDlg;
    void BuildRetrieveList() override
    {
        ++m_nBuilt;
        CReservationListDlg::BuildRetrieveList();
    }
    int m_nBuilt = 0;
};

} // namespace

// A run: the printer's thread asks for the range and the lists without
// waiting for the dialog's thread, a list asked for twice in the run is
// built once, and the next run lists a reservation made in between.
TEST_F(CReservationFixture, ARunBuildsItsListOnceAndTheNextRunFollowsAChange)
{
    Reserve("B2", "T1", "", Day(2, 5, 2024), Day(30, 5, 2024));
    auto pCounting = std::make_unique<CCountingDlg>(nullptr, &m_permission);
    const CCountingDlg& counting = *pCounting;
    m_pDlg = std::move(pCounting);
    ASSERT_TRUE(m_pDlg->Create());
    Set(IDC_295_FROM, "01/05/2024");
    Set(IDC_295_TO, "15/05/2024");
    // Per run: the range, then twice the list as "borrower: copies".
    std::vector<std::string> aAsked;
    COffThreadPrinter printer([&](IReportDatabase& db) {
        aAsked.push_back(db.Retrieve("CRITERIA").str());
        for (int nAsk = 0; nAsk < 2; ++nAsk)
        {
            CDBViewOuter* pList = db.GetDBFile("RESERVATIONS_TO_RETRIEVE");
            for (int bOn = pList && pList->GoTop(); bOn; bOn = pList->Skip(1))
            {
                std::string strLine = pList->GetString("BORRCODE").str() + ":";
                CDBViewOuter* pCopies = db.GetDBFile("RESERVATIONS_TO_RETRIEVE_COPY");
                for (int bCopy = pCopies && pCopies->GoTop(); bCopy; bCopy = pCopies->Skip(1))
                    strLine += " " + pCopies->GetString("BARCODE").str();
                aAsked.push_back(strLine);
            }
        }
    });
    auto run = [&] {
        aAsked.clear();
        ASSERT_TRUE(Formats().ChooseLayout("01"));
        GetDlgItemAs<CButton>(m_pDlg.get(), IDC_295_PRINT)->Click();
        EXPECT_TRUE(printer.AnsweredInTime()) << "a question waited for the dialog's thread";
    };
    run();
    EXPECT_EQ(counting.m_nBuilt, 1);
    EXPECT_EQ(aAsked, (std::vector<std::string>{"From 01/05/2024 To 15/05/2024", "B2: C11 C12", "B2: C11 C12"}));
    // T2's two copies are out, due the 3rd (C22) and the 10th (C21).
    Reserve("B1", "T2", "", Day(3, 5, 2024), Day(31, 5, 2024));
    run();
    EXPECT_EQ(counting.m_nBuilt, 2);
    EXPECT_EQ(aAsked, (std::vector<std::string>{"From 01/05/2024 To 15/05/2024", "B2: C11 C12", "B1: C22 C21",
                                                "B2: C11 C12", "B1: C22 C21"}));
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    // Between runs the dialog answers from its fields again.
    Set(IDC_295_TO, "16/05/2024");
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText("From 01/05/2024 To 16/05/2024"));
}

TEST_F(CReservationFixture, TheFormatThatReadsNoDatesDisablesThem)
{
    Open();
    ASSERT_TRUE(Formats().ChooseLayout("51"));
    EXPECT_FALSE(Enabled(IDC_295_FROM));
    EXPECT_FALSE(Enabled(IDC_295_TO));
    ASSERT_TRUE(Formats().ChooseLayout("03"));
    EXPECT_TRUE(Enabled(IDC_295_FROM));
    EXPECT_TRUE(Enabled(IDC_295_TO));
}

TEST_F(CReservationFixture, ATableOrIndexThatCannotBeMadeEndsTheDialogWithItsText)
{
    const char* pszText = "Unable to create/index reservation temporary file";
    CReservationTempView probe;
    const std::filesystem::path dir = std::filesystem::path(probe.GetPath().str()) / "TEMPRSVN.D";
    // The table, then its first index file.
    for (int nCase = 0; nCase < 2; ++nCase)
    {
        SCOPED_TRACE(nCase);
        if (nCase == 0)
        {
            std::filesystem::create_directories(dir);
            std::ofstream(dir / "keep") << "x";
        }
        else
            CDBView::FailIndexCreationForTest("TEMPRSVN.D", 1);
        m_user.ExpectMessageBox(pszText, IDOK, "File open", MB_OK | MB_ICONEXCLAMATION);
        m_user.AnswerModal(IDD_RESERVATIONLIST, IDOK);
        {
            CReservationListDlg dlg(nullptr, &m_permission);
            EXPECT_EQ(dlg.DoModal(), 3);
        }
        EXPECT_EQ(m_user.MessageBoxes().size(), static_cast<size_t>(nCase + 1)) << "the engine's text never shows";
        std::filesystem::remove_all(dir);
        CDBView::FailIndexCreationForTest("TEMPRSVN.D", 0);
    }
}

TEST_F(CReservationFixture, TheDialogOpensSoundOnTheScreen)
{
    Open();
    auto* pWindow = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "reservations-list").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
}
