// What the bookings tests share: a fresh library with two borrowers who
// book, titles with copies that may be booked in advance, the bookings a
// test adds; the scripted user; component 234 with full rights; and the
// bookings dialog opened modeless over it.
#pragma once

#include "234Component.h"
#include "BookingsDlg.h"
#include "ClientBookingsDlg.h"
#include "ClientFindDlg.h"
#include "Kel234Ids.h"

#include "QORDB32/LogFile.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LAdvseg.h"
#include "VUMAX32/LBkpend.h"
#include "VUMAX32/LLoan.h"
#include "testing/HookedUser.h"
#include "testing/Library.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kel234test
{

// Today in every test: Monday 1 March 2027. No calendar days are closed
// unless a test closes them, so every day is a working day.
inline CDate Today() { return CDate(1, 3, 2027); }
inline CText Day(int nDay, int nMonth = 3) { return CLibraryBuilder::Day(nDay, nMonth, 2027); }

// The fixture library: borrowers B1 (delivery modes P, C, D) and B2;
// titles T1 and T2, each with a copy of loan category "A" (may be booked in
// advance, fee rate code "F1"); title T3 whose only copy is of category
// "N" (may not).
inline void AddLibrary(CTestLibrary& library)
{
    library.SetToday(Today());
    library.SetOperator("OP", 7);
    library.AddBorrowerCategory("A");
    library.AddLoanCategory("A", "Bookable", {{"ADVBOOK", "T"}, {"CFRC", "F1"}});
    library.AddLoanCategory("N", "Not bookable", {{"ADVBOOK", "F"}, {"CFRC", "F2"}});
    library.AddBorrower("B1", {{"MODE1", "P"}, {"MODE2", "C"}, {"MODE3", "D"}, {"PIN", "1111"}});
    library.AddBorrower("B2", {{"MODE1", "P"}});
    library.AddTitle("T1", "Rivers of the world");
    library.AddTitle("T2", "Mountains");
    library.AddTitle("T3", "Reference atlas");
    library.AddCopy("C1", "T1");
    library.AddCopy("C2", "T2");
    library.AddCopy("C3", "T3", {{"LOANSTATUS", "N"}});
}

// A booking: its number, borrower and title, from, to and return days in
// March 2027, five days, returned by mode "P".
inline long AddBooking(const char* pszBookNum, const char* pszBorrower, const char* pszBrlk, int nFrom, int nTo,
                       int nReturn, const CFieldValues& aMore = {})
{
    CLAdvbook table;
    return CLibraryBuilder::AddRecord(table,
                                      {{"BOOKNUM", pszBookNum},
                                       {"BRLK", pszBrlk},
                                       {"BORRCODE", pszBorrower},
                                       {"SEND", Day(nFrom - 1)},
                                       {"FROM", Day(nFrom)},
                                       {"TO", Day(nTo)},
                                       {"RETURN", Day(nReturn)},
                                       {"DAYS", "5"},
                                       {"RETURNM", "P"},
                                       {"DESPATCHM", "C"},
                                       {"BOOKED", Day(1)}},
                                      aMore);
}

inline long AddSegment(const char* pszBookNum, const char* pszBrlk, int nFrom, int nTo)
{
    CLAdvseg table;
    return CLibraryBuilder::AddRecord(table,
                                      {{"BOOKNUM", pszBookNum}, {"BRLK", pszBrlk}, {"FROM", Day(nFrom)}, {"TO", Day(nTo)}},
                                      {});
}

// A field of booking pszBookNum as stored (trimmed); "<gone>" when the
// booking is not on file.
inline std::string BookingField(const char* pszBookNum, const char* pszField)
{
    CAdvBooking bookings;
    if (!bookings.Use(0, 1) || !bookings.Seek(bookings.Key(pszBookNum)))
        return "<gone>";
    return bookings.GetString(pszField).str();
}

inline int SegmentCount(const char* pszBookNum)
{
    CSegBookNumFrom segments;
    if (!segments.Use(0, 1))
        return 0;
    int n = 0;
    for (int bOn = segments.Seek(segments.Key(pszBookNum)); bOn && segments.GetString("BOOKNUM") == pszBookNum;
         bOn = segments.Skip(1))
        ++n;
    return n;
}

// The titles of the change-log brackets opened on a table (its name upper
// case, cut to 8), in order.
inline std::vector<std::string> LogTitles(const char* pszTable)
{
    std::vector<std::string> aTitles;
    CDBViewOuter changes(CChangeLog::Definition());
    if (!changes.Use(0, 1))
        return aTitles;
    for (int bOn = changes.GoTop(); bOn && !changes.IsEof(); bOn = changes.Skip(1))
        if (changes.GetString("TYPE") == "O" && changes.GetString("FNAME") == pszTable)
            aTitles.push_back(changes.GetString("DATA").str());
    return aTitles;
}

// The titles the booking slots hold, in record order ("" for a free one).
inline std::vector<std::string> Slots()
{
    std::vector<std::string> aSlots;
    CLBkpend slots;
    if (!slots.Use(0, 1))
        return aSlots;
    slots.SetOrderTo(0);
    for (int bOn = slots.GoTop(); bOn; bOn = slots.Skip(1))
        aSlots.push_back(slots.GetString("BRLK").str());
    return aSlots;
}

inline int HeldSlots()
{
    int n = 0;
    for (const std::string& str : Slots())
        n += str.empty() ? 0 : 1;
    return n;
}

class CBookingsTest : public ::testing::Test
{
protected:
    CBookingsTest()
    {
        AddLibrary(m_library);
        m_component.m_DlgPermission.SetRights(CPermission::RightAll);
    }
    ~CBookingsTest() override { Close(); }

    // Opens a new bookings dialog of the component, modeless.
    CBookingsDlg& Open()
    {
        Close();
        m_pDlg.reset(static_cast<CBookingsDlg*>(m_component.NewDialog()));
        EXPECT_TRUE(m_pDlg->Create());
        return *m_pDlg;
    }
    void Close()
    {
        if (m_pDlg && m_pDlg->IsOpen())
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
    }
    CBookingsDlg& Dlg() { return *m_pDlg; }
    CClientBookingsDlg& BookingsPage() { return *Dlg().GetBookingsPage(); }

    // The dialog's button (the bookings dialog's own ids first).
    CButton& Button(int nID) { return *GetDlgItemAs<CButton>(m_pDlg.get(), nID); }
    void Press(int nID)
    {
        CButton* pButton = GetDlgItemAs<CButton>(m_pDlg.get(), nID);
        ASSERT_NE(pButton, nullptr) << nID;
        ASSERT_TRUE(pButton->IsWindowEnabled()) << nID << " is disabled";
        pButton->Click();
    }
    bool IsEnabled(int nID) { return Button(nID).IsWindowEnabled() != FALSE; }

    // The borrower made current, his current bookings shown.
    void ShowBookings(const char* pszBarcode)
    {
        Dlg().UpdateBarcode(pszBarcode);
        Press(IDC_234_TAB_BOOKINGS);
    }
    // The user selects line nLine of a list page.
    static void SelectLine(CClientBookingsDlg& page, int nLine)
    {
        page.GetList().SetCurSel(nLine);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_234_LIST, LBN_SELCHANGE), 0);
    }
    // The booking numbers the current-bookings page lists.
    std::vector<std::string> Listed()
    {
        std::vector<std::string> aNumbers;
        CViewBox& list = BookingsPage().GetList();
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CText strLine;
            list.GetText(i, strLine);
            aNumbers.push_back(strLine.Left(strLine.Find('\t')).str());
        }
        return aNumbers;
    }

    CTestLibrary m_library;
    CHookedUser m_user;
    C234Component m_component;
    std::unique_ptr<CBookingsDlg> m_pDlg;
};

} // namespace kel234test
