// The list pages and the search page: which actions a selected booking
// allows, what the history page hands over, the borrower's key padded to
// its width, and the address a member shows.
#include "BookingsFixture.h"

#include "VUMAX32/LAdvhist.h"

using namespace kel234test;

namespace
{

// These tests drive the dialog through its tab buttons, lists and search fields and read back what
// the pages hand to it: booking number, title, days and the borrower's data. A selection decides
// which action buttons are enabled, while the page decides whether they are visible at all. Every
// test adds its own records before opening the dialog, since the lists are filled from the tables.
// The search page works the other way round and sets the borrower that the rest of the dialog
// uses.
class CBookingPagesTest : public CBookingsTest
{
};

TEST_F(CBookingPagesTest, TheSelectedBookingDecidesTheActions)
{
    AddBooking("00000001", "B1", "T1", 8, 12, 15);
    // Each of these bookings differs from the plain one in a single field, so a changed button can
    // be put down to that field.
    AddBooking("00000002", "B1", "T2", 9, 12, 15, {{"RETURNM", ""}});
    AddBooking("00000003", "B1", "T3", 10, 12, 15, {{"DESPATCHED", "T"}});
    AddBooking("00000004", "B1", "T1", 11, 12, 15, {{"PICKSLIP", "T"}});
    {
        CLAdvhist history;
        // Its DAYS of 3 does not match its dates, 1 to 5 February, which shows below where the
        // number of days is taken from.
        CLibraryBuilder::AddRecord(history,
                                   {{"BOOKNUM", "00000009"}, {"BRLK", "T2"}, {"BORRCODE", "B1"}, {"FROM", Day(1, 2)},
                                    {"TO", Day(5, 2)}, {"RETURN", Day(6, 2)}, {"ACTLRETURN", Day(7, 2)},
                                    {"DAYS", "3"}, {"RETURNM", "P"}},
                                   {});
    }
    Open();
    ShowBookings("B1");
    ASSERT_EQ(Listed(), (std::vector<std::string>{"00000001", "00000002", "00000003", "00000004"}));

    struct SCase
    {
        const char* pszWhat;
        int nLine; // -1: none selected
        bool bEdit, bExtend, bCancel;
    };
    // An empty return mode stops only the extension, and a despatched booking only the cancelling.
    // A picked one keeps all three actions, and without a selection there are none.
    for (const SCase& c : {SCase{"plain booking", 0, true, true, true},
                           SCase{"empty return mode", 1, true, false, true},
                           SCase{"despatched", 2, true, true, false},
                           SCase{"picked", 3, true, true, true},
                           SCase{"none selected", -1, false, false, false}})
    {
        SCOPED_TRACE(c.pszWhat);
        if (c.nLine < 0)
        {
            // A borrower without bookings.
            Dlg().UpdateBarcode("B2");
            Press(IDC_234_TAB_BOOKINGS);
        }
        else
        {
            SelectLine(BookingsPage(), c.nLine);
            EXPECT_EQ(Dlg().GetBookingNumber(), Listed()[c.nLine].c_str());
            // The days are those stored with the booking, not counted from the dates: all four
            // give 5, although their first dates run from the 8th to the 11th and TO is the 12th
            // each time.
            EXPECT_EQ(Dlg().GetDays(), 5);
        }
        EXPECT_EQ(IsEnabled(IDC_234_EDIT), c.bEdit);
        EXPECT_EQ(IsEnabled(IDC_234_EXTEND), c.bExtend);
        EXPECT_EQ(IsEnabled(IDC_234_CANCEL_BOOKING), c.bCancel);
        // On this page a button that may not be used is disabled but stays in view.
        EXPECT_TRUE(Button(IDC_234_EDIT).IsWindowVisible());
    }

    // Without the edit right the rest stays as it was.
    ShowBookings("B1");
    // Only the bit of value 4 is taken away. The line is selected afterwards so that the buttons
    // are worked out again with the new rights.
    m_component.m_DlgPermission.SetRights(CPermission::RightAll & ~4u);
    SelectLine(BookingsPage(), 0);
    EXPECT_FALSE(IsEnabled(IDC_234_EDIT));
    EXPECT_TRUE(IsEnabled(IDC_234_EXTEND));
    EXPECT_TRUE(IsEnabled(IDC_234_CANCEL_BOOKING));
    // The full rights come back first, so that the disabled buttons on the history page are due to
    // the page alone.
    m_component.m_DlgPermission.SetRights(CPermission::RightAll);

    // The history: nothing may be done, and no booking number is handed on.
    Press(IDC_234_TAB_HISTORY);
    CClientBookingsDlg& history = *Dlg().GetHistoryPage();
    ASSERT_EQ(history.GetList().GetCount(), 1);
    SelectLine(history, 0);
    // The record has the number 00000009, but the page hands on an empty one, while title and days
    // are still given.
    EXPECT_EQ(Dlg().GetBookingNumber(), "");
    EXPECT_EQ(Dlg().GetBRLK(), "T2");
    EXPECT_EQ(Dlg().GetDays(), 3);
    for (int nID : {IDC_234_EDIT, IDC_234_EXTEND, IDC_234_CANCEL_BOOKING})
    {
        SCOPED_TRACE(nID);
        EXPECT_FALSE(IsEnabled(nID));
        EXPECT_FALSE(Button(nID).IsWindowVisible());
    }
    CText strLine;
    history.GetList().GetText(0, strLine);
    // The first column, up to the tab, is the actual return on the 7th, not the planned one on the
    // 6th.
    EXPECT_EQ(strLine.Left(strLine.Find('\t')), CDate(7, 2, 2027).Export());
    EXPECT_NE(strLine.Find("Mountains"), -1) << strLine.c_str();

    // The search page hides the actions.
    Press(IDC_234_TAB_SEARCH);
    EXPECT_FALSE(Button(IDC_234_EDIT).IsWindowVisible());
    EXPECT_FALSE(IsEnabled(IDC_234_EXTEND));
}

TEST_F(CBookingPagesTest, AShortBarcodeListsOnlyItsOwnBookings)
{
    m_library.AddBorrower("123");
    // "123" is the start of "1234", so a key that is not filled up to its width would match the
    // bookings of both. The other borrower's booking has the lower number, and would be easy to
    // pick up by mistake.
    m_library.AddBorrower("1234");
    AddBooking("00000001", "1234", "T1", 8, 12, 15);
    AddBooking("00000002", "123", "T2", 8, 12, 15);
    Open();
    ShowBookings("123");
    EXPECT_EQ(Listed(), std::vector<std::string>{"00000002"});
    EXPECT_EQ(Dlg().GetBookingNumber(), "00000002");
    ShowBookings("1234");
    EXPECT_EQ(Listed(), std::vector<std::string>{"00000001"});
}

TEST_F(CBookingPagesTest, AMemberShowsHisMastersAddressWhenTheMasterIsOnFile)
{
    m_library.AddBorrower("M1", {{"INTEXT", "F"}, {"MASTER", "B2"}, {"MESSAGE", "Collects on Fridays"}});
    // ZZ9 is not on file, so M2 has to fall back on his own address.
    m_library.AddBorrower("M2", {{"INTEXT", "F"}, {"MASTER", "ZZ9"}});
    for (const char* pszBarcode : {"B2", "M1", "M2"})
    {
        CBorrFBarcode borrowers;
        ASSERT_TRUE(borrowers.Use(1, 1));
        ASSERT_TRUE(borrowers.Seek(borrowers.Key(pszBarcode)));
        // The address contains the barcode, so the text shown tells whose record it was read from.
        borrowers.Replace("ADDRESS", (std::string("1 ") + pszBarcode + " Street").c_str());
        borrowers.ReplaceRecord();
    }
    Open();
    CClientFindDlg& search = *Dlg().GetSearchPage();
    // The borrowers are looked up by barcode below, not in the name order the page starts with.
    search.ChangeIndex(1);
    struct SCase
    {
        const char* pszBarcode;
        const char* pszAddress;
        const char* pszMessage;
    };
    // The master's name is a line of its own above the address.
    for (const SCase& c : {SCase{"M1", "SurnameB2, Given\n1 B2 Street", "Collects on Fridays"},
                           SCase{"M2", "1 M2 Street", ""}})
    {
        SCOPED_TRACE(c.pszBarcode);
        search.SetDlgItemText(IDC_234_FIND_EDIT, c.pszBarcode);
        GetDlgItemAs<CButton>(&search, IDC_234_FIND)->Click();
        // The member himself stays the current borrower; only the address comes from the master.
        EXPECT_EQ(m_component.GetBarcode().GetText(), c.pszBarcode);
        EXPECT_EQ(search.GetDlgItemText(IDC_234_NAME), (std::string("Surname") + c.pszBarcode + ", Given").c_str());
        EXPECT_EQ(search.GetDlgItemText(IDC_234_ADDRESS).str(), c.pszAddress);
        // M2 comes after M1 and has no message, so the text of M1 must be cleared and not left
        // standing.
        EXPECT_EQ(search.GetDlgItemText(IDC_234_MESSAGE), c.pszMessage);
    }
}

TEST_F(CBookingPagesTest, TheSearchPageMakesTheChosenBorrowerCurrent)
{
    Open();
    CClientFindDlg& search = *Dlg().GetSearchPage();
    // Name order: a typed start of a surname finds him.
    search.SetDlgItemText(IDC_234_FIND_EDIT, "surnameb2");
    GetDlgItemAs<CButton>(&search, IDC_234_FIND)->Click();
    EXPECT_EQ(m_component.GetBarcode().GetText(), "B2");
    EXPECT_EQ(Dlg().GetMode(1), "P");
    // Barcode order: a barcode typed in lower case is put in its stored form.
    GetDlgItemAs<CButton>(&search, IDC_234_BY_BARCODE)->Click();
    search.SetDlgItemText(IDC_234_FIND_EDIT, "b1");
    GetDlgItemAs<CButton>(&search, IDC_234_FIND)->Click();
    EXPECT_EQ(m_component.GetBarcode().GetText(), "B1");
    // PIN, modes and category must all follow the borrower just found; B2 was current a moment
    // ago.
    EXPECT_EQ(Dlg().GetPIN(), "1111");
    EXPECT_EQ(Dlg().GetMode(3), "D");
    EXPECT_EQ(Dlg().GetBLC(), "A");
    // Next and previous move in the chosen order, here by barcode: from B1 to B2 and back.
    GetDlgItemAs<CButton>(&search, IDC_234_NEXT)->Click();
    EXPECT_EQ(m_component.GetBarcode().GetText(), "B2");
    GetDlgItemAs<CButton>(&search, IDC_234_PREVIOUS)->Click();
    EXPECT_EQ(m_component.GetBarcode().GetText(), "B1");
}

} // namespace
