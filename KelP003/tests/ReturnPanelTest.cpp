// The return panel over a fixture library: the returned copy with its
// borrower and loan dates, what stands in for an item that is no copy, the
// "Date returned" choice that becomes the return's date, the lock a running
// return puts on it, the resource box, who may see the choice at all, and
// that every request releases the worker waiting on it. The requests are
// sent as the return head posts them, with a detail positioned the way the
// head positions it.
#include "CirculateDlgTestSupport.h"

#include "circulation/CirculationHelper.h"
#include "desk/ReturnDetail.h"
#include "desk/ReturnPanel.h"
#include "desk/ReturnShown.h"
#include "rules/ReturnWorker.h"

#include "QORDB32/Permission.h"
#include "testing/TestWindow.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLucodes.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

using namespace desktest;

namespace
{

class ReturnPanelTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_library.AddBorrower("B1", {{"SURNAME", "Brown"}, {"GIVENNAME", "Ann"}, {"GROUPCODE", "7B"}});
        m_library.AddTitle("T1", "Rivers of the world");
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddCopy("C1", "T1",
                          {{"COST", "12.5"}, {"CALLNO", "551.48 RIV"}, {"STATUS", "A"}, {"STATUSDESC", ""},
                           {"LOANSTATUSDESC", "Standard"}, {"REFNO", "ACC77"}});
        m_library.AddLoan("C1", "B1", CDate(20, 3, 2027));
        m_permission.SetRights(CPermission::RightAll);
    }

    void TearDown() override
    {
        m_pDetail.reset();
        m_pPanel.reset();
        CDeskTest::TearDown();
    }

    // The panel as the desk makes it, then unlocked as entering return mode does.
    CReturnPanel& OpenPanel()
    {
        m_pPanel = std::make_unique<CReturnPanel>(nullptr, CCirculateDlg::MODE_RETURNS, nullptr, &m_permission);
        EXPECT_TRUE(m_pPanel->Create(nullptr));
        m_pPanel->LockReturnDate(0);
        return *m_pPanel;
    }

    // A return of pszBarcode, classified and its loan found as the head does.
    CReturnDetail& Detail(const char* pszBarcode)
    {
        m_pDetail = std::make_unique<CReturnDetail>(nullptr, false);
        CReturnDetail& detail = *m_pDetail;
        detail.SetHelper(&m_helper);
        detail.SetBarcode(pszBarcode);
        detail.SetReturnDate(CDate::GetSysDate());
        (void)m_helper.ClassifyBarcode(pszBarcode, CCirculationHelper::MODE_RETURNS, &detail);
        const CText strLoanBorrower = m_helper.FindLoanBorrower(pszBarcode, CCirculationHelper::MODE_RETURNS, &detail);
        detail.SetLoanBorrower(strLoanBorrower.c_str());
        detail.SetOnLoan(strLoanBorrower.IsEmpty() ? 0 : 1);
        return detail;
    }

    // Sends a request as a worker would post it; true when its event was set.
    bool Request(UINT nMessage, int nKind, CReturnDetail* pDetail, WPARAM wParam = 0)
    {
        CCirculationWait wait(nKind, pDetail);
        m_pPanel->SendMessage(nMessage, wParam, reinterpret_cast<LPARAM>(&wait));
        return wait.m_pEvent->IsSet();
    }

    bool Show(int nKind, CReturnDetail& detail) { return Request(WM_CIRC_SHOW_RETURN, nKind, &detail); }

    static std::string Text(const CWnd& wnd) { return wnd.GetWindowTextString(); }

    CPermission m_permission;
    CCirculationHelper m_helper;
    std::unique_ptr<CReturnPanel> m_pPanel;
    std::unique_ptr<CReturnDetail> m_pDetail;
};

TEST_F(ReturnPanelTest, ShowsTheReturnedCopyItsBorrowerAndLoanAndTellsTheDetailItsLoanType)
{
    CReturnPanel& panel = OpenPanel();
    CReturnDetail& detail = Detail("C1");
    ASSERT_TRUE(detail.IsOnFile());
    ASSERT_TRUE(Show(CCirculationWait::KIND_SHOW, detail));

    EXPECT_EQ(Text(panel.m_editBarcode), "C1");
    EXPECT_EQ(Text(panel.m_editTitle).rfind("Rivers of the world", 0), 0u) << Text(panel.m_editTitle);
    EXPECT_EQ(Text(panel.m_editCallNo), "551.48 RIV");
    EXPECT_EQ(Text(panel.m_editStatus), "A"); // no description: the code
    EXPECT_EQ(Text(panel.m_editLoanCategory), "Standard");
    EXPECT_EQ(Text(panel.m_editAccessionNo), "ACC77");
    EXPECT_EQ(Text(panel.m_editCost), "12.50");
    EXPECT_EQ(Text(panel.m_editBorrower), "Brown, Ann  7B");
    EXPECT_EQ(Text(panel.m_editDueDate), CDate(20, 3, 2027).Export(-2).str());
    EXPECT_EQ(Text(panel.m_editLentDate), CDate(10, 3, 2027).Export(-2).str());
    EXPECT_EQ(detail.GetLoanType(), "A");
    EXPECT_FALSE(detail.IsBookHire());
    // Offered once the return has ended, not while it runs.
    EXPECT_TRUE(panel.m_btnStatus.IsWindowEnabled());
    EXPECT_FALSE(panel.m_btnStatus.IsWindowVisible());
    ASSERT_TRUE(Show(CReturnPanel::KIND_RETURN_ENDED, detail));
    EXPECT_TRUE(panel.m_btnStatus.IsWindowVisible());
}

// The head's clear and show come after it has gone on: the panel shows
// what the head took, whatever the detail says by then, and writes nothing
// into it; a date box that holds no date shows the chain's.
TEST_F(ReturnPanelTest, ARequestTheHeadTookIsShownAsTakenAndLeavesTheDetailAlone)
{
    CReturnPanel& panel = OpenPanel();
    CReturnDetail& detail = Detail("C1");
    detail.SetShown(TakeReturnShown(detail));
    EXPECT_EQ(detail.GetLoanType(), "A"); // decided as the item was taken
    // The chain has moved on: the loan has gone, the detail is on another date.
    detail.SetBarcode("C9");
    detail.SetLoanBorrower("");
    const CDate dChain(4, 1, 2027);
    detail.SetReturnDate(dChain);
    panel.m_editReturnDate.SetWindowText("");

    ASSERT_TRUE(Show(CCirculationWait::KIND_CLEAR, detail));
    ASSERT_TRUE(Show(CCirculationWait::KIND_SHOW, detail));
    EXPECT_EQ(Text(panel.m_editBarcode), "C1");
    EXPECT_EQ(Text(panel.m_editCallNo), "551.48 RIV");
    EXPECT_EQ(Text(panel.m_editBorrower), "Brown, Ann  7B");
    EXPECT_EQ(Text(panel.m_editDueDate), CDate(20, 3, 2027).Export(-2).str());
    EXPECT_EQ(Text(panel.m_editLentDate), CDate(10, 3, 2027).Export(-2).str());
    EXPECT_EQ(detail.GetReturnDate(), dChain);
    CDate dShown;
    ASSERT_TRUE(panel.GetReturnDate(dShown));
    EXPECT_EQ(dShown, CDate::GetSysDate()); // the date the head took
}

// The status shown is the copy's current code, described by the status
// codes where they can: a description stored with an older code is not
// the item's status.
TEST_F(ReturnPanelTest, StatusShownIsTheCurrentCodesDescription)
{
    CLLucodes codes;
    CTestLibrary::AddRecord(codes, {{"TYPE", "J"}, {"CODE", "F"}, {"DESC", "Found"}}, {});
    struct SCase
    {
        const char* pszStatus;
        const char* pszStoredDesc;
        const char* pszShown;
    };
    const SCase aCases[] = {
        {"F", "Missing", "Found"},    // found on its return: the old description is stale
        {"X", "Withdrawn", "Withdrawn"}, // a code the status codes lack: the stored description
        {"X", "", "X"},                // neither: the code
    };
    CReturnPanel& panel = OpenPanel();
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszStatus) + "/" + c.pszStoredDesc);
        {
            CCopyBarcode copies;
            copies.MustUse(1, 1);
            ASSERT_TRUE(copies.Seek(copies.Key("C1")));
            copies.Replace("STATUS", c.pszStatus);
            copies.Replace("STATUSDESC", c.pszStoredDesc);
            copies.ReplaceRecord();
        }
        ASSERT_TRUE(Show(CCirculationWait::KIND_SHOW, Detail("C1")));
        EXPECT_EQ(Text(panel.m_editStatus), c.pszShown);
    }
}

TEST_F(ReturnPanelTest, ABarcodeThatIsNoItemIsNotOnFileAndOffersNoStatus)
{
    CReturnPanel& panel = OpenPanel();
    ASSERT_TRUE(Show(CCirculationWait::KIND_SHOW, Detail("C1")));
    CReturnDetail& detail = Detail("NOSUCH");
    ASSERT_TRUE(Show(CCirculationWait::KIND_CLEAR, detail));
    EXPECT_EQ(Text(panel.m_editCallNo), "");
    EXPECT_EQ(Text(panel.m_editBorrower), "");
    ASSERT_TRUE(Show(CCirculationWait::KIND_SHOW, detail));
    EXPECT_EQ(Text(panel.m_editTitle), "***Not on file. ***");
    EXPECT_EQ(Text(panel.m_editDueDate), "");
    EXPECT_FALSE(panel.m_btnStatus.IsWindowEnabled());
}

TEST_F(ReturnPanelTest, DateReturnedChoiceIsTheDateTheReturnIsRecordedWith)
{
    const CDate today = CDate::GetSysDate();
    struct SCase
    {
        const char* pszName;
        int nRadio;
        const char* pszTyped; // under Other; null: nothing typed
        CDate expected;
    };
    const SCase aCases[] = {
        {"today", CReturnPanel::IDC_TODAY, nullptr, today},
        {"yesterday", CReturnPanel::IDC_YESTERDAY, nullptr, today - 1},
        {"other", CReturnPanel::IDC_OTHER, "01/03/2027", CDate(1, 3, 2027)},
        // An emptied box records no empty date: the return keeps today.
        {"other left empty", CReturnPanel::IDC_OTHER, "", today},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CReturnPanel& panel = OpenPanel();
        EXPECT_EQ(panel.GetReturnDateChoice(), CReturnPanel::CHOICE_TODAY);
        static_cast<CButton*>(panel.GetDlgItem(c.nRadio))->Click();
        EXPECT_EQ(panel.m_editReturnDate.IsReadOnly(), c.nRadio != CReturnPanel::IDC_OTHER);
        if (c.pszTyped)
            panel.m_editReturnDate.SetWindowText(c.pszTyped);

        CReturnDetail& detail = Detail("C1");
        ASSERT_TRUE(Show(CReturnPanel::KIND_RETURN_STARTED, detail));
        ASSERT_TRUE(Show(CCirculationWait::KIND_SHOW, detail));
        EXPECT_EQ(detail.GetReturnDate(), c.expected);
        CDate shown;
        EXPECT_TRUE(panel.m_editReturnDate.GetWindowText(shown));
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(ReturnPanelTest, ARunningReturnLocksTheDateAndItsEndOffersItAgain)
{
    CReturnPanel& panel = OpenPanel();
    panel.m_btnOther.Click();
    CReturnDetail& detail = Detail("C1");

    ASSERT_TRUE(Show(CReturnPanel::KIND_RETURN_STARTED, detail));
    EXPECT_TRUE(panel.m_editReturnDate.IsReadOnly());
    for (CButton* pRadio : {&panel.m_btnToday, &panel.m_btnYesterday, &panel.m_btnOther})
        EXPECT_FALSE(pRadio->IsWindowEnabled());

    ASSERT_TRUE(Show(CReturnPanel::KIND_RETURN_ENDED, detail));
    EXPECT_FALSE(panel.m_editReturnDate.IsReadOnly()); // Other is still the choice
    for (CButton* pRadio : {&panel.m_btnToday, &panel.m_btnYesterday, &panel.m_btnOther})
        EXPECT_TRUE(pRadio->IsWindowEnabled());
    panel.m_btnToday.Click();
    panel.LockReturnDate(0);
    EXPECT_TRUE(panel.m_editReturnDate.IsReadOnly());
}

TEST_F(ReturnPanelTest, WithoutTheModifyRightTheDateIsNotOfferedAndStaysToday)
{
    m_permission.SetRights(CPermission::RightView);
    CReturnPanel& panel = OpenPanel();
    for (CWnd* pWnd : std::initializer_list<CWnd*>{&panel.m_grpDateReturned, &panel.m_editReturnDate,
                                                   &panel.m_btnToday, &panel.m_btnYesterday, &panel.m_btnOther})
        EXPECT_FALSE(pWnd->IsWindowVisible());
    EXPECT_TRUE(panel.m_editBorrower.IsWindowVisible());
    CReturnDetail& detail = Detail("C1");
    ASSERT_TRUE(Show(CCirculationWait::KIND_SHOW, detail));
    EXPECT_EQ(detail.GetReturnDate(), CDate::GetSysDate());
}

TEST_F(ReturnPanelTest, SelfCirculationShowsNeitherDateChoiceNorBorrowerNorCost)
{
    m_library.SetParameter("AllowLoan", "STAFF");
    m_library.SetParameter("AllowRetn", "STAFF");
    CReturnPanel* pPanel = OpenDesk(CCirculateDlg::MODE_LOANS, 1).GetReturnPanel();
    ASSERT_NE(pPanel, nullptr);
    for (CWnd* pWnd : std::initializer_list<CWnd*>{&pPanel->m_grpDateReturned, &pPanel->m_editReturnDate,
                                                   &pPanel->m_btnOther, &pPanel->m_editBorrower, &pPanel->m_stBorrower,
                                                   &pPanel->m_editCost, &pPanel->m_stCost})
        EXPECT_FALSE(pWnd->IsWindowVisible());
}

TEST_F(ReturnPanelTest, ResourceBoxShownFromTheOwningCopyAndHiddenAgain)
{
    CReturnPanel& panel = OpenPanel();
    CReturnDetail& detail = Detail("C1");
    CCopyBarcode owner;
    owner.MustUse(0, 1);
    ASSERT_TRUE(owner.Seek(owner.Key("C1")));
    ASSERT_TRUE(detail.SetOwnerRecord(&owner));

    ASSERT_TRUE(Request(WM_CIRC_SHOW_RESOURCE_BOX, 0, &detail, 1));
    EXPECT_TRUE(panel.m_grpResourceBox.IsWindowVisible());
    EXPECT_TRUE(panel.m_editBoxBorrowerName.IsWindowVisible());
    EXPECT_EQ(Text(panel.m_editBoxCallNo), "551.48 RIV");
    EXPECT_EQ(Text(panel.m_editBoxBorrowerBarcode), "B1");
    EXPECT_EQ(Text(panel.m_editBoxBorrowerName), "Brown, Ann (7B)");

    detail.SetReturningBox("BOX1");
    ASSERT_TRUE(Request(WM_CIRC_SHOW_RESOURCE_BOX, 0, &detail, 0));
    EXPECT_FALSE(panel.m_grpResourceBox.IsWindowVisible());
    EXPECT_FALSE(panel.m_editBoxTitle.IsWindowVisible());
    EXPECT_EQ(detail.GetReturningBox(), ""); // the item was on loan
}

TEST_F(ReturnPanelTest, EveryRequestReleasesItsWaiterAlsoWithNothingToShow)
{
    OpenPanel();
    CReturnDetail& detail = Detail("C1");
    for (int nKind : {CCirculationWait::KIND_NONE, CCirculationWait::KIND_CLEAR, CCirculationWait::KIND_SHOW,
                      CReturnPanel::KIND_RETURN_STARTED, CReturnPanel::KIND_RETURN_ENDED, 99})
    {
        SCOPED_TRACE(nKind);
        EXPECT_TRUE(Request(WM_CIRC_SHOW_RETURN, nKind, &detail));
        EXPECT_TRUE(Request(WM_CIRC_SHOW_RETURN, nKind, nullptr));
    }
    EXPECT_TRUE(Request(WM_CIRC_SHOW_CONTAINER_BORROWER, 0, &detail));
    EXPECT_TRUE(Request(WM_CIRC_SHOW_CONTAINER_BORROWER, 0, nullptr));
    EXPECT_TRUE(Request(WM_CIRC_SHOW_RESOURCE_BOX, 0, nullptr, 1));
}

TEST_F(ReturnPanelTest, StatusButtonCommandGoesToTheDesk)
{
    CTestWindow desk;
    std::vector<WPARAM> commands;
    desk.OnMessage(WM_COMMAND, [&](WPARAM w, LPARAM) -> LRESULT {
        commands.push_back(w);
        return 0;
    });
    CReturnPanel panel(&desk, CCirculateDlg::MODE_RETURNS, nullptr, &m_permission);
    ASSERT_TRUE(panel.Create(&desk));
    panel.m_btnStatus.EnableWindow(TRUE);
    panel.m_btnStatus.Click();
    EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(CReturnPanel::IDC_STATUS_BUTTON, BN_CLICKED)});
}

TEST_F(ReturnPanelTest, RendersTheReturnedItem)
{
    CReturnPanel& panel = OpenPanel();
    ASSERT_TRUE(Show(CCirculationWait::KIND_SHOW, Detail("C1")));
    auto* pWidget = static_cast<QWidget*>(panel.GetNativeWidget());
    ASSERT_NE(pWidget, nullptr);
    pWidget->show();
    QCoreApplication::processEvents();
    const QImage image = pWidget->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString strPath = QCoreApplication::applicationDirPath() + "/ReturnPanel.png";
    EXPECT_TRUE(image.save(strPath)) << strPath.toStdString();
}

} // namespace
