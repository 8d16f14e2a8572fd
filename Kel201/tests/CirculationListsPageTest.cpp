// The Circulation tab: borrowers added to the lists at a chosen place,
// deleted and moved, lists exchanged, the add dialog's checks, and the
// buttons by mode.
#include "ChangeLogTitles.h"
#include "PeriodicalFixture.h"

#include "AddToListDlg.h"
#include "CirculationListsPage.h"
#include "IssuesIds.h"

#include "QORDB32/RecordLock.h"

#include <cstdio>

using namespace kel201test;

namespace
{

// Works the Circulation tab of periodical P1 and checks each change against the table itself.
// Place writes starting rows directly, OpenLists brings up the tab, and AddWith queues the answers
// for the add dialog, so it must come before the click on Add. Places then reads the rows back as
// short strings that show borrower, list and place together. Several tests also read the change
// log, to show that a press which should do nothing wrote nothing.
class CCirculationListsPageTest : public CPeriodicalTest
{
protected:
    CCirculationListsPageTest()
    {
        AddPeriodical("P1", "Periodical one");
        // 1234 is there for the check that 123, the start of an existing barcode, is refused.
        for (const char* psz : {"B1", "B2", "B3", "B4", "1234"})
            m_library.AddBorrower(psz);
    }
    // Writes one row without going through the page and returns its record number, which Select
    // can stand on. Lists count from 0 and places from 1.
    static long Place(long nList, int nPlace, const char* pszBorrower)
    {
        CLPercirc table;
        return CTestLibrary::AddRecord(table,
                                       {{"PERCODE", "P1"}, {"LIST", CText().FromLong(nList)},
                                        {"SEQUENCE", CCirculationListsPage::PlaceText(nPlace)}, {"BORRCODE", pszBorrower}},
                                       {});
    }
    CCirculationListsPage& OpenLists()
    {
        CPeriodicalDetailsDlg& dlg = Open();
        dlg.OnTab(IDC_TAB_CIRCULATION);
        return *dynamic_cast<CCirculationListsPage*>(dlg.GetPage(IDC_TAB_CIRCULATION));
    }
    // Every place of P1, "BORRCODE:list.place" in key order.
    static std::vector<std::string> Places()
    {
        // "B4:0. 1" reads as borrower B4, list 0, place 1. The place is two characters wide with a
        // leading blank, so that 2 comes before 10 in key order.
        std::vector<std::string> a;
        CLPercirc table;
        EXPECT_TRUE(table.Use(0, 1));
        table.SetKeyPrefix(0, "P1");
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            a.push_back(table.GetString("BORRCODE").str() + ":" + table.GetString("LIST").str() + "." +
                        table.GetString("SEQUENCE", 0).str());
        return a;
    }
    // The add dialog answered: list row nListRow (-1 as offered), the
    // insert radio, the borrower by barcode.
    void AddWith(int nListRow, int nInsert, const char* pszBarcode)
    {
        // Captured by value, as the handler runs only after AddWith has returned.
        m_user.OnModal(IDD_ADD_TO_LIST, [=](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            if (nListRow >= 0)
            {
                GetDlgItemAs<CComboBox>(pDlg, IDC_ATL_LIST)->SetCurSel(nListRow);
                // SetCurSel sends no notification, so the selection change is sent by hand for the
                // dialog to react to the new list.
                pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ATL_LIST, CBN_SELCHANGE), 0);
            }
            // CheckDlgButton changes one button only, so the other radios are cleared explicitly.
            for (int nID : {IDC_ATL_BEFORE, IDC_ATL_AFTER, IDC_ATL_END, IDC_ATL_START})
                pDlg->CheckDlgButton(nID, nID == nInsert ? BST_CHECKED : BST_UNCHECKED);
            pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ATL_BY_BARCODE, BN_CLICKED), 0);
            pDlg->SetDlgItemText(IDC_ATL_BARCODE, pszBarcode);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            // A dialog still open here has refused the input. Returning IDCANCEL then ends it
            // without adding anything.
            return pDlg->IsOpen() ? IDCANCEL : pDlg->GetResult();
        });
    }
    void Select(CCirculationListsPage& page, long nRecNo) { ASSERT_TRUE(page.GoTo(nRecNo)); }
};

TEST_F(CCirculationListsPageTest, AddingPlacesTheBorrowerAsChosen)
{
    struct SCase
    {
        const char* pszName;
        // Called after the table has been emptied, so the record number it returns belongs to the
        // current case.
        std::function<long()> fnFixture;  // the record to stand on, 0 none
        int nListRow;
        int nInsert;
        std::vector<std::string> aPlaces;
    };
    // Before the current one: B2 stands at place 2, so B4 takes 2 while B2 and B3 move on to 3 and
    // 4. After the last one: B2 stands at 5, so B4 gets 6 and the gap at 2 to 4 stays. A new list:
    // list 0 is the only one, so row 1 offers list 1, where B4 starts at place 1.
    const SCase aCases[] = {
        {"no lists yet", [] { return 0L; }, -1, IDC_ATL_END, {"B4:0. 1"}},
        {"at the end", [] { Place(0, 1, "B1"); return Place(0, 2, "B2"); }, -1, IDC_ATL_END,
         {"B1:0. 1", "B2:0. 2", "B4:0. 3"}},
        {"before the current one", [] { Place(0, 1, "B1"); const long n = Place(0, 2, "B2"); Place(0, 3, "B3"); return n; },
         -1, IDC_ATL_BEFORE, {"B1:0. 1", "B4:0. 2", "B2:0. 3", "B3:0. 4"}},
        {"after the last one", [] { Place(0, 1, "B1"); return Place(0, 5, "B2"); }, -1, IDC_ATL_AFTER,
         {"B1:0. 1", "B2:0. 5", "B4:0. 6"}},
        {"a new list", [] { return Place(0, 1, "B1"); }, 1, IDC_ATL_END, {"B1:0. 1", "B4:1. 1"}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        {
            CLPercirc table;
            ASSERT_TRUE(table.Use(1, 1));
            // Goes back to the top after each deletion instead of skipping on from a deleted
            // record, and ends when no record is left.
            for (int bOn = table.GoTop(); bOn; bOn = table.GoTop())
            {
                // Held for this one deletion and released at the end of each round.
                CRecordLock lock(table);
                table.Delete();
            }
        }
        const long nStand = c.fnFixture();
        CCirculationListsPage& page = OpenLists();
        if (nStand)
            Select(page, nStand);
        // Lower case and a trailing blank on purpose: the borrower must be found and stored as B4.
        AddWith(c.nListRow, c.nInsert, "b4 ");
        Click(*m_pDlg, IDC_FM_ADD);
        EXPECT_EQ(Places(), c.aPlaces);
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
        // The added borrower becomes the current record.
        EXPECT_EQ(page.GetView()->GetString("BORRCODE"), CText("B4"));
        Close();
    }
}

TEST_F(CCirculationListsPageTest, AtTheStartOfAFullListTheLastTwoBothHold99)
{
    // Fills each place that two characters can hold. Inserting at the start moves 1 to 2 and so on
    // up to 98 to 99, but the old 99 cannot become 100 and stays. That gives 100 rows, the last
    // two both at 99.
    for (int i = 1; i <= 99; ++i)
        Place(0, i, "B1");
    OpenLists();
    AddWith(-1, IDC_ATL_START, "B4");
    Click(*m_pDlg, IDC_FM_ADD);
    const std::vector<std::string> aPlaces = Places();
    ASSERT_EQ(aPlaces.size(), 100u);
    EXPECT_EQ(aPlaces.front(), "B4:0. 1");
    EXPECT_EQ(aPlaces[1], "B1:0. 2");
    EXPECT_EQ(aPlaces[98], "B1:0.99");
    EXPECT_EQ(aPlaces[99], "B1:0.99");
}

TEST_F(CCirculationListsPageTest, AddWithTheListsLockHeldElsewhereAddsNothing)
{
    Place(0, 1, "B1");
    CLPercirc other;
    // A second view of the same table plays the other workstation. It takes the lock before the
    // page tries to and gives it up only after the click.
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.LogicalLock(1));
    OpenLists();
    AddWith(-1, IDC_ATL_END, "B4");
    m_user.ExpectMessageBox("The circulation lists are being updated at another workstation.  Try again.", IDOK,
                            "Circulation lists", MB_OK | MB_ICONEXCLAMATION);
    Click(*m_pDlg, IDC_FM_ADD);
    other.LogicalUnlock();
    EXPECT_EQ(Places(), (std::vector<std::string>{"B1:0. 1"}));
}

TEST_F(CCirculationListsPageTest, DeletingLeavesAGapAndMovingSwapsNeighbours)
{
    const long n1 = Place(0, 1, "B1");
    const long n2 = Place(0, 2, "B2");
    const long n3 = Place(0, 3, "B3");
    CCirculationListsPage& page = OpenLists();
    // Moving needs Edit.
    Select(page, n1);
    // Pressed in browse state, where it must do nothing. The same press in edit state does nothing
    // either, because B1 is already first; the check after it covers both.
    Click(page, IDC_CIRC_BORROWER_UP);
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    ASSERT_EQ(page.GetState(), CFileMainDlg::StateEdit);
    Click(page, IDC_CIRC_BORROWER_UP);
    EXPECT_EQ(Places(), (std::vector<std::string>{"B1:0. 1", "B2:0. 2", "B3:0. 3"}));
    // Swaps B1 with its neighbour B2: places 1 and 2 change hands and B3 is untouched.
    Click(page, IDC_CIRC_BORROWER_DOWN);
    EXPECT_EQ(Places(), (std::vector<std::string>{"B2:0. 1", "B1:0. 2", "B3:0. 3"}));
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    Select(page, n3);
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    // B3 is the last of its list, so there is no neighbour to swap with.
    Click(page, IDC_CIRC_BORROWER_DOWN);
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(Places(), (std::vector<std::string>{"B2:0. 1", "B1:0. 2", "B3:0. 3"}));

    Select(page, n1);
    m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
    Click(*m_pDlg, IDC_FM_DELETE);
    // B1 had moved to place 2. Deleting it leaves B2 at 1 and B3 at 3; the places are not closed
    // up.
    EXPECT_EQ(Places(), (std::vector<std::string>{"B2:0. 1", "B3:0. 3"}));
    (void)n2;
    // One bracket for the single swap that took place and one for the deletion. The presses at
    // either end of the list logged nothing. In the second title the periodical code is padded to
    // six characters before the borrower.
    EXPECT_EQ(LogTitles("LPERCIRC"), (std::vector<std::string>{"Swapping borrowers in list", "P1    B1"}));
}

TEST_F(CCirculationListsPageTest, ExchangingListsKeepsThePlaces)
{
    Place(0, 1, "B1");
    Place(0, 2, "B2");
    Place(1, 1, "B3");
    // Place 4 leaves a gap on purpose, to show that an exchange does not renumber.
    Place(1, 4, "B4");
    CCirculationListsPage& page = OpenLists();
    auto* pLists = GetDlgItemAs<CListBox>(&page, IDC_CIRC_LISTS);
    ASSERT_EQ(pLists->GetCount(), 2);
    EXPECT_EQ(pLists->GetCurSel(), 0);
    Click(page, IDC_CIRC_LIST_UP);  // the first list: nothing
    Click(page, IDC_CIRC_LIST_DOWN);
    // Only the list numbers change: B4 goes from 1.4 to 0.4 and keeps its place.
    EXPECT_EQ(Places(), (std::vector<std::string>{"B3:0. 1", "B4:0. 4", "B1:1. 1", "B2:1. 2"}));
    EXPECT_EQ(pLists->GetCurSel(), 1) << "the selection moves with the list";
    EXPECT_EQ(page.GetView()->GetString("BORRCODE"), CText("B1"));
    // The title counts lists from 1, so lists 0 and 1 appear as 1 and 2. There is one entry only,
    // as moving the first list up did nothing.
    EXPECT_EQ(LogTitles("LPERCIRC"), (std::vector<std::string>{"Swapping list 2 and 1"}));
}

TEST_F(CCirculationListsPageTest, TenBorrowersStayInPlaceOrder)
{
    // Added out of order, with each borrower named after the place, so neither the order of entry
    // nor plain text order, which puts 10 before 2, would give the expected result.
    for (int i : {10, 2, 9, 1, 3, 8, 4, 7, 5, 6})
        Place(0, i, CText().FromLong(i).c_str());
    CCirculationListsPage& page = OpenLists();
    std::vector<std::string> aOrder;
    CDBViewOuter* pView = page.GetView();
    for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
        aOrder.push_back(pView->GetString("BORRCODE").str());
    EXPECT_EQ(aOrder, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST_F(CCirculationListsPageTest, AddDialogChecksTheBorrowerAndKeepsItselfOpen)
{
    Place(0, 1, "B1");
    OpenLists();
    std::vector<std::string> aSteps;
    m_user.OnModal(IDD_ADD_TO_LIST, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        // Presses OK and notes whether the dialog stayed open, so that aSteps holds the outcome of
        // each attempt in order.
        auto ok = [&] {
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            aSteps.push_back(pDlg->IsOpen() ? "open" : "closed");
        };
        // No borrower has been chosen by either way yet.
        m_user.ExpectMessageBox("A borrower must be selected", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
        ok();
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ATL_BY_BARCODE, BN_CLICKED), 0);
        m_user.ExpectMessageBox("'Barcode' must be non-blank.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
        ok();
        // B9 does not exist, and 123 is only the beginning of 1234. A search that accepted a
        // partial match would let the second one through.
        for (const char* pszBarcode : {"B9", "123"})
        {
            pDlg->SetDlgItemText(IDC_ATL_BARCODE, pszBarcode);
            m_user.ExpectMessageBox("Borrower barcode is invalid.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
            ok();
        }
        // Another list: Before becomes At the end, Before and After go off.
        pDlg->CheckDlgButton(IDC_ATL_END, BST_UNCHECKED);
        // Before is set by hand so that the change of list has something to correct.
        pDlg->CheckDlgButton(IDC_ATL_BEFORE, BST_CHECKED);
        GetDlgItemAs<CComboBox>(pDlg, IDC_ATL_LIST)->SetCurSel(1);
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ATL_LIST, CBN_SELCHANGE), 0);
        aSteps.push_back(std::to_string(pDlg->IsDlgButtonChecked(IDC_ATL_END)) +
                         std::to_string(pDlg->IsDlgButtonChecked(IDC_ATL_BEFORE)) +
                         (pDlg->GetDlgItem(IDC_ATL_BEFORE)->IsWindowEnabled() ? "on" : "off") +
                         (pDlg->GetDlgItem(IDC_ATL_AFTER)->IsWindowEnabled() ? "on" : "off"));
        return IDCANCEL;
    });
    Click(*m_pDlg, IDC_FM_ADD);
    // Four refused attempts, then the state after changing the list: At the end is checked (1),
    // Before is not (0), and Before and After are both disabled.
    EXPECT_EQ(aSteps, (std::vector<std::string>{"open", "open", "open", "open", "10offoff"}));
    EXPECT_EQ(Places(), (std::vector<std::string>{"B1:0. 1"}));
}

TEST_F(CCirculationListsPageTest, TheNameFinderOffersTheBorrowersWithItsTips)
{
    Place(0, 1, "B1");
    OpenLists();
    std::string strTips;
    // Starts at -1, so the check at the end fails if the finder never opened.
    int nListed = -1;
    m_user.OnModal(IDD_ADD_TO_LIST, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        // Registered while the add dialog is open, because its search button opens the finder on
        // top of it.
        m_user.OnModal(IDD_BORROWER_FIND, [&](CWnd* pFindWnd) -> INT_PTR {
            auto* pFind = static_cast<CQorDlg*>(pFindWnd);
            nListed = GetDlgItemAs<CListBox>(pFind, IDC_FIND_LIST)->GetCount();
            strTips = GetDlgItemAs<CListBox>(pFind, IDC_FIND_LIST)->GetToolTip().str() + "|" +
                      GetDlgItemAs<CButton>(pFind, IDOK)->GetToolTip().str();
            EXPECT_NE(pFind->GetDlgItem(IDC_HELP_201), nullptr);
            return IDCANCEL;
        });
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ATL_SEARCH, BN_CLICKED), 0);
        return IDCANCEL;
    });
    Click(*m_pDlg, IDC_FM_ADD);
    EXPECT_EQ(strTips, "Select a borrower|Select the current borrower");
    EXPECT_GT(nListed, 0);
}

TEST_F(CCirculationListsPageTest, ButtonsByMode)
{
    CCirculationListsPage& page = OpenLists();
    // Gives one character for each button, 1 for enabled: Add, Delete and Edit on the toolbar,
    // then up and down on the page. The caption of the edit button follows the bar.
    auto states = [&] {
        std::string str;
        for (int nID : {IDC_FM_ADD, IDC_FM_DELETE, IDC_FM_EDITSAVE})
            str += Enabled(*m_pDlg, nID) ? '1' : '-';
        for (int nID : {IDC_CIRC_BORROWER_UP, IDC_CIRC_BORROWER_DOWN})
            str += Enabled(page, nID) ? '1' : '-';
        return str + "|" + m_pDlg->GetDlgItemText(IDC_FM_EDITSAVE).str();
    };
    EXPECT_EQ(page.GetState(), CFileMainDlg::StateEmpty);
    // With no borrower on a list only Add can be used.
    EXPECT_EQ(states(), "1----|&Edit");
    AddWith(-1, IDC_ATL_END, "B1");
    Click(*m_pDlg, IDC_FM_ADD);
    EXPECT_EQ(states(), "111--|&Edit");
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    // While editing, Add and Delete are off, the two move buttons come on and the edit button
    // reads Save.
    EXPECT_EQ(states(), "--111|&Save");
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(states(), "111--|&Edit");
    Close();

    // The dialog was closed first, so that the page opens again under the reduced rights.
    m_permission.SetRights(CPermission::RightAll & ~CPermission::RightAdd);
    OpenLists();
    EXPECT_FALSE(Enabled(*m_pDlg, IDC_FM_ADD));
    // B1 from the first half is still on the list, so there is a record to delete, and only the
    // add right is missing.
    EXPECT_TRUE(Enabled(*m_pDlg, IDC_FM_DELETE));
}

} // namespace
