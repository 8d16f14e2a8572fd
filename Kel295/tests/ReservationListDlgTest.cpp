// The reservations list dialog: its views and dates on opening, Print's
// rule, the empty To date, the format that reads no dates, CRITERIA, a
// table or index that cannot be made, and the template on the screen.
#include "ReservationFixture.h"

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
