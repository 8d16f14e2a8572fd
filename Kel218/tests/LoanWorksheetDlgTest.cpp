// The loan activity worksheet dialog over the fixture library: the tally
// cell by cell, the answers to the layout, moving locations, the titles and
// where they are kept, Check, the end of a run
// and a worksheet that cannot be made.
#include "LoanWorksheetFixture.h"

#include "LoanActivityFilter.h"

#include "QORDB32/L5Appl.h"
#include "QORDB32/LType.h"
#include "QORDB32/Text.h"
#include "testing/ScreenCheck.h"
#include "win/Wnd.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <map>

using namespace kel218test;

namespace
{

class CLoanWorksheetDlgTest : public CLoanWorksheetFixture
{
protected:
    void SetUp() override { Open(); }

    // Collections 1 "Fict" (Fiction) and 3 "Junior" (Junior), collection 11
    // (its stored "Other") with Reference; Audio left unassigned.
    void Arrange()
    {
        Name(1, "Fict");
        Name(3, "Junior");
        Put("Fiction", 1);
        Put("Junior", 3);
        Put("Reference", 11);
        m_pDlg->SetDlgItemText(IDC_218_FROM, "01/03/2024");
        m_pDlg->SetDlgItemText(IDC_218_TO, "31/03/2024");
    }

    // PreReport and the layout's first question.
    void Count()
    {
        ASSERT_TRUE(m_pDlg->PreReport());
        EXPECT_EQ(m_pDlg->Retrieve("INITIALISEDATA"), CText());
    }

    static CText StoredTitle(const char* pszField)
    {
        CL5Appl appl;
        return appl.Use(0, 1) && appl.GoTop() ? appl.GetString(pszField, 1) : CText("(no record)");
    }
};

} // namespace

TEST_F(CLoanWorksheetDlgTest, TallyCountsEachItemIntoFourCells)
{
    Arrange();
    Count();
    EXPECT_EQ(m_pDlg->NamedColumns(), 2);
    // C1 (" 823.9", Fict) in 800; C2 (100, Reference, collection 11) in the
    // third column; C3 renewed and C4 returned (A12 and empty class, Junior)
    // in Other; C5 (Audio, unassigned) and C6 (no location) nowhere; C3's
    // February loan and C2's February history outside the range.
    EXPECT_EQ(Grid(), "100:CAT3=1,CAT4=1 800:CAT1=1,CAT4=1 Other:CAT2=2,CAT4=2 Total:CAT1=1,CAT2=2,CAT3=1,CAT4=4");
    CLoanWorksheetTemp& table = *m_pDlg->Worksheet();
    EXPECT_EQ(table.RecCount(), 12);
    ASSERT_TRUE(table.GoTo(1));
    EXPECT_EQ(table.GetString("CLASSIF", 1), CText("000"));
    ASSERT_TRUE(table.GoTo(10));
    EXPECT_EQ(table.GetString("CLASSIF", 1), CText("900"));
    // Counting again starts from nothing.
    EXPECT_EQ(m_pDlg->Retrieve("INITIALISEDATA"), CText());
    EXPECT_EQ(Grid(), "100:CAT3=1,CAT4=1 800:CAT1=1,CAT4=1 Other:CAT2=2,CAT4=2 Total:CAT1=1,CAT2=2,CAT3=1,CAT4=4");
}

// Each history record is judged by its own kind's date: a returned loan by
// the day it went out, a renewal by the day it was renewed, the other date
// of either not looked at.
TEST_F(CLoanWorksheetDlgTest, EachHistoryRecordCountsOnceByTheDateOfItsKind)
{
    Arrange();
    History("C1", Day(5, 3, 2024), Day(9, 3, 2024), Day(1, 1, 2024));   // returned, out in March: counts
    History("C1", Day(1, 1, 2024), "", Day(15, 3, 2024));               // renewed in March: counts
    History("C1", Day(15, 3, 2024), "", Day(1, 1, 2024));               // renewed in January
    History("C1", Day(1, 1, 2024), Day(2, 1, 2024), Day(15, 3, 2024));  // returned, out in January
    Count();
    EXPECT_EQ(Grid(), "100:CAT3=1,CAT4=1 800:CAT1=3,CAT4=3 Other:CAT2=2,CAT4=2 Total:CAT1=3,CAT2=2,CAT3=1,CAT4=6");
}

TEST_F(CLoanWorksheetDlgTest, ACollectionWhoseTitleWasClearedCountsNowhere)
{
    Arrange();
    Name(3, "");
    EXPECT_FALSE(m_pDlg->GetDlgItem(kCollectionIds[2].nInclude)->IsWindowEnabled());
    EXPECT_EQ(m_pDlg->List(3).GetCount(), 1) << "the list keeps its locations";
    Count();
    EXPECT_EQ(m_pDlg->NamedColumns(), 1);
    EXPECT_EQ(Grid(), "100:CAT2=1,CAT3=1 800:CAT1=1,CAT3=1 Total:CAT1=1,CAT2=1,CAT3=2");
}

TEST_F(CLoanWorksheetDlgTest, OnlyCollectionElevenFilledCountsInTheFirstColumns)
{
    Put("Junior", 11);
    Put("Fiction", 11);
    m_pDlg->SetDlgItemText(IDC_218_FROM, "01/03/2024");
    m_pDlg->SetDlgItemText(IDC_218_TO, "31/03/2024");
    Count();
    EXPECT_EQ(m_pDlg->NamedColumns(), 0);
    EXPECT_EQ(Grid(), "800:CAT1=1,CAT2=1 Other:CAT1=2,CAT2=2 Total:CAT1=3,CAT2=3");
    // No column block matches: only the blocks over MAIN print.
    for (int k = 1; k <= 10; ++k)
    {
        for (const char* pszSuffix : {"COLUMN", "COLUMNMAIN"})
        {
            CDBViewOuter* pView = m_pDlg->GetDBFile((std::to_string(k) + pszSuffix).c_str());
            ASSERT_NE(pView, nullptr) << k << pszSuffix;
            EXPECT_FALSE(pView->GoTop()) << k << pszSuffix;
        }
    }
}

TEST_F(CLoanWorksheetDlgTest, TheEmptyViewStaysEmptyWithACategoryHash)
{
    m_library.AddLoanCategory("#", "Hash");
    m_library.AddLoanCategory("A", "Adult");
    CDBViewOuter* pEmpty = m_pDlg->GetDBFile("LTYPEMT");
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_FALSE(pEmpty->GoTop());
    CLType types;
    ASSERT_TRUE(types.Use(0, 1));
    EXPECT_EQ(types.RecCount(), 2);
}

TEST_F(CLoanWorksheetDlgTest, LayoutAnswers)
{
    Arrange();
    Count();
    // Headings: collections 1 and 3 in order; "CAT2" again finds nothing after 3.
    EXPECT_EQ(m_pDlg->Retrieve("CAT1"), CText("Fict"));
    EXPECT_EQ(m_pDlg->Retrieve("CAT2"), CText("Junior"));
    EXPECT_EQ(m_pDlg->Retrieve("CAT2"), CText());
    EXPECT_EQ(m_pDlg->Retrieve("CAT11"), CText("Other"));
    EXPECT_EQ(m_pDlg->Retrieve("CAT12"), CText("Total"));
    EXPECT_EQ(m_pDlg->Retrieve("CAT12"), CText());
    // "CAT2" asked twice with a later title: the second answer is the next one.
    Name(5, "Ref");
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(m_pDlg->Retrieve("CAT2"), CText("Junior"));
    EXPECT_EQ(m_pDlg->Retrieve("CAT2"), CText("Ref"));
    Name(5, "");
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(m_pDlg->Retrieve("INITIALISEDATA"), CText());

    EXPECT_EQ(m_pDlg->GetDBFile("MAIN"), nullptr);
    EXPECT_EQ(m_pDlg->GetDBFile("2COLUMN"), m_pDlg->Worksheet());
    EXPECT_EQ(m_pDlg->GetDBFile("2COLUMNMAIN"), nullptr);
    for (const char* pszName : {"1COLUMN", "3COLUMN", "10COLUMN", "1COLUMNMAIN", "10COLUMNMAIN"})
    {
        CDBViewOuter* pView = m_pDlg->GetDBFile(pszName);
        EXPECT_EQ(pView, m_pDlg->GetDBFile("LTYPEMT")) << pszName;
    }
    EXPECT_EQ(m_pDlg->GetDBFile("LLOAN"), m_pDlg->GetView("LLOAN"));
    EXPECT_EQ(m_pDlg->Retrieve("TODAYDATE"), CText("1 ") + CDate(1, 5, 2024).GetMonthStr() + " 2024");
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText("From: 01/03/2024\nTo: 31/03/2024"));
}

TEST_F(CLoanWorksheetDlgTest, AnEmptyToDateRunsUpToToday)
{
    Arrange();
    m_pDlg->SetDlgItemText(IDC_218_TO, "");
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_218_TO), CText("01/05/2024"));
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText("From: 01/03/2024\nTo: 01/05/2024"));
}

TEST_F(CLoanWorksheetDlgTest, MovingLocationsInAndOut)
{
    CListBoxMemManager& unassigned = m_pDlg->Unassigned();
    ASSERT_EQ(unassigned.GetCount(), 4) << "the location without a code is left out";
    EXPECT_EQ(unassigned.GetCurSel(), 0);
    // Untitled collections take nothing; collection 11 is "Other".
    EXPECT_FALSE(m_pDlg->GetDlgItem(kCollectionIds[0].nInclude)->IsWindowEnabled());
    EXPECT_TRUE(m_pDlg->GetDlgItem(kCollectionIds[10].nInclude)->IsWindowEnabled());
    EXPECT_FALSE(m_pDlg->GetDlgItem(kCollectionIds[10].nTitle)->IsWindowEnabled());
    EXPECT_EQ(m_pDlg->Title(11), CText("Other"));
    Name(1, "Fict");
    EXPECT_TRUE(m_pDlg->GetDlgItem(kCollectionIds[0].nInclude)->IsWindowEnabled());
    EXPECT_EQ(m_pDlg->GetDlgItem(kCollectionIds[0].nGroup)->GetWindowTextString(), "Fict");

    // Audio, Fiction, Junior, Reference: moving Junior (2) selects Reference.
    Put("Junior", 1);
    EXPECT_EQ(unassigned.GetCurSel(), 2);
    ASSERT_NE(m_pDlg->List(1).GetItemString(0), nullptr);
    EXPECT_EQ(*m_pDlg->List(1).GetItemString(0), CText("JUN"));
    EXPECT_TRUE(m_pDlg->GetDlgItem(kCollectionIds[0].nExclude)->IsWindowEnabled());
    // Moving the last item selects the new last one.
    Put("Reference", 1);
    EXPECT_EQ(unassigned.GetCurSel(), 1);
    // Back out: the code travels with it.
    m_pDlg->List(1).SetCurSel(0);
    GetDlgItemAs<CButton>(m_pDlg.get(), kCollectionIds[0].nExclude)->Click();
    const int nBack = unassigned.FindStringExact(-1, "Junior");
    ASSERT_GE(nBack, 0);
    EXPECT_EQ(unassigned.GetCurSel(), nBack);
    EXPECT_EQ(*unassigned.GetItemString(nBack), CText("JUN"));
    // Emptying the unassigned list moves the focus to Print.
    while (unassigned.GetCount() > 0)
    {
        unassigned.SetCurSel(0);
        GetDlgItemAs<CButton>(m_pDlg.get(), kCollectionIds[0].nInclude)->Click();
    }
    EXPECT_EQ(m_pDlg->List(1).GetCount(), 4);
    EXPECT_FALSE(m_pDlg->GetDlgItem(kCollectionIds[0].nInclude)->IsWindowEnabled());
    EXPECT_EQ(CWnd::GetFocus(), m_pDlg->GetDlgItem(IDC_218_PRINT));
}

TEST_F(CLoanWorksheetDlgTest, TheTitleDialogTakesSixCharactersAndAnEmptyTitle)
{
    Name(2, "Old");
    int nLimit = 0;
    CText strShown;
    m_user.OnModal(IDD_COLLECTIONTITLE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        nLimit = GetDlgItemAs<CEdit>(pDlg, IDC_218_TITLE_EDIT)->GetLimitText();
        strShown = pDlg->GetDlgItemText(IDC_218_TITLE_EDIT);
        pDlg->SetDlgItemText(IDC_218_TITLE_EDIT, "ABCDEFGHIJ");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return IDOK;
    });
    GetDlgItemAs<CButton>(m_pDlg.get(), kCollectionIds[1].nTitle)->Click();
    EXPECT_EQ(nLimit, 6);
    EXPECT_EQ(strShown, CText("Old"));
    EXPECT_EQ(m_pDlg->Title(2), CText("ABCDEF"));
    // Cancel keeps the title.
    m_user.AnswerModal(IDD_COLLECTIONTITLE, IDCANCEL);
    GetDlgItemAs<CButton>(m_pDlg.get(), kCollectionIds[1].nTitle)->Click();
    EXPECT_EQ(m_pDlg->Title(2), CText("ABCDEF"));
    Name(2, "");
    EXPECT_EQ(m_pDlg->Title(2), CText());
    EXPECT_FALSE(m_pDlg->GetDlgItem(kCollectionIds[1].nInclude)->IsWindowEnabled());
}

TEST_F(CLoanWorksheetDlgTest, CheckEnablesPrintForARunnableChoice)
{
    struct SCase
    {
        const char* pszWhy;
        bool bFormat;
        const char* pszTitle;   // of collection 2
        bool bPut;              // Fiction into collection 2
        const char* pszFrom;
        bool bPrint;
    };
    const SCase aCases[] = {
        {"all set", true, "Fict", true, "01/03/2024", true},
        {"no format", false, "Fict", true, "01/03/2024", false},
        {"a titled collection without locations", true, "Fict", false, "01/03/2024", false},
        {"locations under a cleared title", true, "", true, "01/03/2024", false},
        {"no From date", true, "Fict", true, "", false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        m_pDlg->LoadLocations();
        Name(2, "Fict");
        if (c.bPut)
            Put("Fiction", 2);
        Name(2, c.pszTitle);
        m_pDlg->SetDlgItemText(IDC_218_FROM, c.pszFrom);
        if (c.bFormat)
            ASSERT_TRUE(Formats().ChooseLayout("01"));
        else
            Formats().SetCurSel(-1);
        m_pDlg->Check();
        EXPECT_EQ(PrintEnabled(), c.bPrint);
    }
}

TEST_F(CLoanWorksheetDlgTest, ARunSavesTheTitlesAndUnassignsEveryLocation)
{
    // A new library has no parameter record: the run makes it, silently.
    EXPECT_EQ(StoredTitle("LAWNAME1"), CText("(no record)"));
    Arrange();
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    Count();
    m_pDlg->PostReport();
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    EXPECT_EQ(StoredTitle("LAWNAME1"), CText("Fict"));
    EXPECT_EQ(StoredTitle("LAWNAME3"), CText("Junior"));
    EXPECT_EQ(StoredTitle("LAWNAME11"), CText("Other"));
    EXPECT_EQ(m_pDlg->Unassigned().GetCount(), 4);
    for (int k = 1; k <= kCollections; ++k)
        EXPECT_EQ(m_pDlg->List(k).GetCount(), 0) << k;
    EXPECT_EQ(Formats().GetCurSel(), -1);
    // Stored titles show on the next opening, in the group boxes too.
    m_pDlg->DestroyWindow();
    Open();
    EXPECT_EQ(m_pDlg->Title(1), CText("Fict"));
    EXPECT_EQ(m_pDlg->Title(3), CText("Junior"));
    EXPECT_EQ(m_pDlg->GetDlgItem(kCollectionIds[2].nGroup)->GetWindowTextString(), "Junior");
    // A second save writes the one record again.
    Name(2, "Two");
    ASSERT_TRUE(m_pDlg->PreReport());
    m_pDlg->PostReport();
    CL5Appl appl;
    ASSERT_TRUE(appl.Use(0, 1));
    EXPECT_EQ(appl.RecCount(), 1);
    EXPECT_EQ(StoredTitle("LAWNAME2"), CText("Two"));
}

TEST_F(CLoanWorksheetDlgTest, ClosingWithoutPrintingOrWithoutALogKeepsTheStoredTitles)
{
    Name(1, "Fict");
    m_pDlg->DestroyWindow();
    m_pDlg.reset();
    EXPECT_EQ(StoredTitle("LAWNAME1"), CText("(no record)"));
    Open();
    Name(1, "Fict");
    CDBView::FailLogOpensForTest("L5Appl", 1);
    ASSERT_TRUE(m_pDlg->PreReport());
    m_pDlg->PostReport();
    CDBView::FailLogOpensForTest("L5Appl", 0);
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    EXPECT_EQ(StoredTitle("LAWNAME1"), CText("(no record)"));
}

TEST_F(CLoanWorksheetDlgTest, ElevenStoredEmptyShowsOtherAndTheStoredTitlesShow)
{
    CL5Appl appl;
    CTestLibrary::AddRecord(appl, {{"LAWNAME2", "Fict"}, {"LAWNAME11", ""}}, {});
    m_pDlg->DestroyWindow();
    Open();
    EXPECT_EQ(m_pDlg->Title(2), CText("Fict"));
    EXPECT_EQ(m_pDlg->Title(11), CText("Other"));
    EXPECT_EQ(m_pDlg->GetDlgItem(kCollectionIds[10].nGroup)->GetWindowTextString(), "Other");
}

TEST_F(CLoanWorksheetDlgTest, AWorksheetThatCannotBeMadeEndsTheDialog)
{
    m_pDlg->DestroyWindow();
    m_pDlg.reset();
    CLoanWorksheetTemp probe;
    const std::filesystem::path path((probe.GetPath() + kLoanWorksheetFile).str());
    std::filesystem::create_directories(path / "blocker");
    m_user.ExpectMessageBox("Unable to Create Temporary File", IDOK);
    m_pDlg = std::make_unique<CLoanWorksheetDlg>(nullptr, &m_permission);
    m_pDlg->Create();
    const auto boxes = m_user.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].strText, "Unable to Create Temporary File");
    EXPECT_EQ(boxes[0].strCaption, "Loan Activity Worksheet");
    EXPECT_EQ(m_pDlg->GetResult(), 3);
    m_pDlg->DestroyWindow();
    m_pDlg.reset();
    std::filesystem::remove_all(path);
}

TEST_F(CLoanWorksheetDlgTest, AParameterRecordBeingMadeElsewhereSavesNothing)
{
    // Another station holds the table's logical lock while it makes the record.
    CL5Appl other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.LogicalLock(1));
    Name(1, "Fict");
    ASSERT_TRUE(m_pDlg->PreReport());
    m_pDlg->PostReport();
    other.LogicalUnlock();
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    EXPECT_EQ(StoredTitle("LAWNAME1"), CText("(no record)"));
}

// Another station that holds the lock a moment longer is waited for, about
// a second at most, while the window goes on painting: the titles are saved.
TEST_F(CLoanWorksheetDlgTest, AParameterRecordMadeElsewhereAMomentLongerIsWaitedForWithTheWindowPainted)
{
    class CPaintCounter : public QObject
    {
    public:
        int m_nPaints = 0;

    protected:
        bool eventFilter(QObject*, QEvent* pEvent) override
        {
            if (pEvent->type() == QEvent::Paint)
                ++m_nPaints;
            return false;
        }
    };
    auto* pWindow = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
    CPaintCounter painted;
    pWindow->installEventFilter(&painted);
    CL5Appl other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.LogicalLock(1));
    Name(1, "Fict");
    ASSERT_TRUE(m_pDlg->PreReport());
    // Let go a tenth of a second into the save's wait.
    QTimer release;
    release.setSingleShot(true);
    QObject::connect(&release, &QTimer::timeout, [&other] { other.LogicalUnlock(); });
    release.start(100);
    pWindow->update();
    m_pDlg->PostReport();
    pWindow->removeEventFilter(&painted);
    EXPECT_EQ(StoredTitle("LAWNAME1"), CText("Fict"));
    EXPECT_GT(painted.m_nPaints, 0);
}

TEST_F(CLoanWorksheetDlgTest, TheDialogOpensSoundOnTheScreen)
{
    auto* pWindow = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "loan-activity-worksheet").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
}
