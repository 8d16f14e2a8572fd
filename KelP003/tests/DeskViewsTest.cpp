// The desk's own table views: reservations filtered by availability, end
// date and item barcode; the temporary loans table with its two orders and
// its link reads through the copy and the temporary-loan item.
#include "desk/ReservationFilterView.h"
#include "desk/TempLoanView.h"

#include "VUMAX32/LTmploan.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace deskviewstest
{

namespace
{

// Runs the two views against small tables whose rows are chosen so that each filter or order gives
// a known list of barcodes. The reservation test applies one filter setup per case to a newly
// opened view and walks the rows that pass. The loan test creates its table, fills it, reads it in
// both orders, follows links from its rows and finally erases it. Dates are relative to this fixed
// day, which the fixture sets as the library's today.
const CDate kToday(10, 3, 2027);

class CDeskViewsTest : public CLibraryTest
{
protected:
    void SetUp() override { Library().SetToday(kToday); }

    // Item barcodes of B1's reservations the view passes, in key order.
    std::vector<std::string> Passed(CReservationFilterView& view)
    {
        // Seek lands on the first passing row for the borrower and Skip moves to the next one.
        // Either returns zero when there is none, so a filter that passes nothing gives an empty
        // list.
        std::vector<std::string> barcodes;
        for (int bOn = view.Seek(view.Key("B1")); bOn; bOn = view.Skip(1))
            barcodes.push_back(view.GetString("BARCODE").str());
        return barcodes;
    }
};

TEST_F(CDeskViewsTest, ReservationFilters)
{
    // The three rows differ in each filtered field: they end on 10, 9 and 15 March, and the last
    // has a blank barcode.
    Library().AddReservation("B1", "T1", {{"AVAIL", "T"}, {"BARCODE", "C1"}, {"ENDDATE", kToday.DtoS()}});
    Library().AddReservation("B1", "T2", {{"AVAIL", "F"}, {"BARCODE", "C2"}, {"ENDDATE", (kToday - 1).DtoS()}});
    Library().AddReservation("B1", "T3", {{"AVAIL", "T"}, {"BARCODE", ""}, {"ENDDATE", (kToday + 5).DtoS()}});

    struct SCase
    {
        const char* pszName;
        std::function<void(CReservationFilterView&)> fnFilter;
        std::vector<std::string> passed;
    };
    const SCase aCases[] = {
        {"no filter", [](CReservationFilterView&) {}, {"C1", "C2", ""}},
        {"available only", [](CReservationFilterView& v) { v.SetAvailFilter(1); }, {"C1", ""}},
        {"not available only", [](CReservationFilterView& v) { v.SetAvailFilter(0); }, {"C2"}},
        // Ending on the filter's date passes; the day before does not.
        {"ending today or later", [](CReservationFilterView& v) { v.SetEndDateFilter(kToday); }, {"C1", ""}},
        // A blank barcode never passes the barcode filter.
        {"barcode C1", [](CReservationFilterView& v) { v.SetBarcodeFilter("C1"); }, {"C1"}},
        {"barcode blank", [](CReservationFilterView& v) { v.SetBarcodeFilter(""); }, {}},
        {"filtering off",
         [](CReservationFilterView& v) {
             v.SetAvailFilter(0);
             // No row has barcode C9, so the full list can only come back if SetFiltering(0)
             // suspends both filters set above.
             v.SetBarcodeFilter("C9");
             v.SetFiltering(0);
         },
         {"C1", "C2", ""}},
        {"filter cleared",
         [](CReservationFilterView& v) {
             v.SetAvailFilter(0);
             // Were the filter still in force, only C2 would pass.
             v.ClearAvailFilter();
         },
         {"C1", "C2", ""}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Filters are state of the view, so each case opens its own and inherits nothing from the
        // one before.
        CReservationFilterView view;
        ASSERT_TRUE(view.MustUse(1, 1));
        c.fnFilter(view);
        EXPECT_EQ(Passed(view), c.passed);
    }
}

TEST_F(CDeskViewsTest, TemporaryLoansTableOrdersAndLinks)
{
    Library().AddTitle("T1", "Zebra stories");
    Library().AddCopy("C1", "T1", {{"LOCATION", "REF"}});
    {
        CLTmploan items;
        CTestLibrary::AddRecord(items, {{"BARCODE", "TMP1"}, {"TITLE", "Borrowed from home"}}, {});
    }
    CTempLoanView view;
    ASSERT_TRUE(view.CreateLoanTable());
    struct SLoan
    {
        const char* pszBarcode;
        const char* pszLocation;
        const char* pszClass;
        CDate due;
        const char* pszTitle;
    };
    // C1 is a copy on file, TMP1 a temporary-loan item, and C3 is neither. The rows are added in
    // an order that neither sorted walk returns.
    const SLoan aLoans[] = {
        {"C1", "REF", "500", kToday + 7, "Zebra stories"},
        {"TMP1", "FIC", "", kToday + 3, "Borrowed from home"},
        {"C3", "AAA", "100", kToday + 3, "A book"},
    };
    for (const SLoan& l : aLoans)
    {
        ASSERT_TRUE(view.AppendBlank());
        view.Replace("BARCODE", l.pszBarcode);
        view.Replace("LOCATION", l.pszLocation);
        view.Replace("DEWCLASS", l.pszClass);
        view.Replace("DUEDATE", l.due);
        view.Replace("TITLE", l.pszTitle);
        // Fields are set on the appended blank row first, and ReplaceRecord then completes that
        // row.
        view.ReplaceRecord();
    }
    auto order = [&view](int nOrder) {
        view.SetOrderTo(nOrder);
        std::vector<std::string> barcodes;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            barcodes.push_back(view.GetString("BARCODE").str());
        return barcodes;
    };
    // The locations sort as AAA, FIC, REF, which settles this order before the class matters.
    EXPECT_EQ(order(1), (std::vector<std::string>{"C3", "TMP1", "C1"}));  // shelf order
    // C3 and TMP1 are both due on 13 March, so "A book" comes before "Borrowed from home"; C1
    // follows on 17 March.
    EXPECT_EQ(order(2), (std::vector<std::string>{"C3", "TMP1", "C1"}));  // due date, then title

    // Order 0 walks the rows as they were added, so the first is C1 and the next is TMP1.
    view.SetOrderTo(0);
    ASSERT_TRUE(view.GoTop());
    EXPECT_EQ(view.GetString("CopyBarcode->LOCATION"), "REF");
    ASSERT_TRUE(view.Skip(1));
    // Not on file but a temporary-loan item: the title entered for it.
    EXPECT_EQ(view.GetString("CopyBarcode->ResBRLK->TITLE"), "Borrowed from home");
    // The loan row itself holds FIC, so the empty result shows that the link does not fall back to
    // the row's own field.
    EXPECT_EQ(view.GetString("CopyBarcode->LOCATION"), "");
    EXPECT_EQ(view.GetString("Unknown->FIELD"), "");

    // The table is closed before it is erased.
    view.Close();
    EXPECT_TRUE(view.EraseTable(1));
}

} // namespace

} // namespace deskviewstest
