// The bookings view of the delivery lists: which bookings land on which
// list, the range of routes, and the routes, stops and items a layout walks.
#include "DispatchAdvBorrower.h"

#include "testing/Library.h"
#include "VUMAX32/LAdvbook.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace dispatchadvborrowertest
{

namespace
{

// Every date in these tests falls in March 2027, so a booking is told from the others by its day
// alone.
CText Day(int nDay) { return CLibraryBuilder::Day(nDay, 3, 2027); }

// With nothing in aMore this is a picked booking sent on 10 March and due back on the 15th, which
// the view opened for the 10th puts on the delivery list. A field named in aMore takes the place
// of the default, so a case spells out only what it changes.
long AddBooking(const char* pszBookNum, const char* pszBorrower, const char* pszBrlk, const CFieldValues& aMore)
{
    CLAdvbook table;
    return CLibraryBuilder::AddRecord(table,
                                      {{"BOOKNUM", pszBookNum},
                                       {"BRLK", pszBrlk},
                                       {"BORRCODE", pszBorrower},
                                       {"DESPATCHM", "V"},
                                       {"SEND", Day(10)},
                                       {"FROM", Day(11)},
                                       {"TO", Day(14)},
                                       {"RETURN", Day(15)},
                                       {"PICKSLIP", "T"}},
                                      aMore);
}

// Gives each test a library with two titles, today set to 1 March 2027, and a view that is still
// closed. Tests add their records first, then call Open and BuildSequences, and only then walk the
// levels.
class CDispatchAdvBorrowerTest : public ::testing::Test
{
protected:
    CDispatchAdvBorrowerTest()
    {
        m_library.SetToday(CDate(1, 3, 2027));
        m_library.AddTitle("T1", "Rivers");
        m_library.AddTitle("T2", "Mountains");
        // The two orders belong to the module, not to the view, so they are set here and put back
        // in the destructor. Without that, a test that changes them would alter the expected order
        // in the next one.
        SetRouteOrder701(0);
        SetStopOrder701(2);
    }
    ~CDispatchAdvBorrowerTest() override
    {
        SetRouteOrder701(0);
        SetStopOrder701(2);
    }
    void AddBorrower(const char* pszBarcode, const char* pszRoute, const char* pszDropSeq)
    {
        m_library.AddBorrower(pszBarcode, {{"ROUTE", pszRoute}, {"DROPSEQ", pszDropSeq}});
    }
    // The view on the day 10 March, opened as the delivery lists open it.
    CDispatchAdvBorrower& Open(int nStatus, bool bFilter = true)
    {
        // From and to are the same day, so the range is one day long. The loops that open the view
        // again close it first.
        m_view.MustUse(0, 1);
        m_view.SetFromDate(CDate(10, 3, 2027));
        m_view.SetToDate(CDate(10, 3, 2027));
        m_view.SetStatus(nStatus);
        m_view.SetFilterOn(bFilter);
        return m_view;
    }
    // Walks a level from the top: the values of pszField on each entry.
    std::vector<std::string> Walk(const char* pszFlag, const char* pszField)
    {
        std::vector<std::string> a;
        // The value read is dropped: reading a flag field is what selects the level that GoTop and
        // Skip then move on. A walk runs its level to the end, so a caller must select the level
        // and call GoTop again before reading an entry.
        m_view.GetString(pszFlag);
        for (int bOn = m_view.GoTop(); bOn; bOn = m_view.Skip(1))
            a.push_back(m_view.GetString(pszField).str());
        return a;
    }

    CTestLibrary m_library;
    // Declared after the library so that it is destroyed before it, while the library it reads
    // from is still there.
    CDispatchAdvBorrower m_view;
};

// Each booking gets a borrower whose code equals its booking number, so the borrower code on a
// stop names the booking that put it there. The same eight bookings are then built three times
// under different settings.
TEST_F(CDispatchAdvBorrowerTest, EachBookingLandsOnItsListOrNone)
{
    struct SBooking
    {
        const char* pszBookNum;
        CFieldValues aFields;
        // The list at status 0, at status 1 and with the filter off.
        const char* apszList[3];
    };
    // Worked against 10 March: B04 goes out on the 5th and returns on the 10th, a collection; B06
    // was due on the 8th, so it is overdue. B08, the 12th to the 20th, touches the day at neither
    // end: the filter drops it, and without the filter it falls to the overdue list. B03 without
    // the filter shows that delivery wins when both dates match.
    const std::vector<SBooking> aBookings = {
        {"B01", {}, {"delivery", "none", "delivery"}},
        {"B02", {{"DESPATCHED", "T"}}, {"none", "delivery", "delivery"}},
        // Sent on the day but not picked: off the picked list even though
        // it also returns on the day.
        {"B03", {{"PICKSLIP", "F"}, {"RETURN", Day(10)}}, {"none", "none", "delivery"}},
        {"B04", {{"SEND", Day(5)}, {"RETURN", Day(10)}}, {"collection", "collection", "collection"}},
        {"B05", {{"SEND", Day(5)}, {"RETURN", Day(10)}, {"RETURNM", "P"}}, {"none", "none", "collection"}},
        {"B06", {{"SEND", Day(1)}, {"RETURN", Day(8)}}, {"overdue", "overdue", "overdue"}},
        {"B07", {{"SEND", Day(1)}, {"RETURN", Day(8)}, {"RETURNM", "P"}}, {"none", "none", "overdue"}},
        {"B08", {{"SEND", Day(12)}, {"RETURN", Day(20)}}, {"none", "none", "overdue"}},
    };
    for (const SBooking& b : aBookings)
    {
        AddBorrower(b.pszBookNum, "A", "1");
        AddBooking(b.pszBookNum, b.pszBookNum, "T1", b.aFields);
    }
    struct SRun
    {
        int nStatus;
        bool bFilter;
    };
    const SRun aRuns[] = {{0, true}, {1, true}, {0, false}};
    for (int nRun = 0; nRun < 3; ++nRun)
    {
        SCOPED_TRACE(nRun);
        CDispatchAdvBorrower& view = Open(aRuns[nRun].nStatus, aRuns[nRun].bFilter);
        view.BuildSequences();
        std::map<std::string, std::string> lists;
        // All borrowers are on route A, so the first route holds every stop. It may be null when
        // nothing passed, which the loop condition allows for.
        const CRouteSequence* pRoute = view.GetRoutes().At<CRouteSequence>(0);
        for (int nStop = 0; pRoute && nStop < pRoute->m_stops.GetSize(); ++nStop)
        {
            const CDeliverySequence* pStop = pRoute->m_stops.At<CDeliverySequence>(nStop);
            for (const auto& [pszList, pItems] :
                 {std::pair{"delivery", &pStop->m_deliveries}, std::pair{"collection", &pStop->m_collections},
                  std::pair{"overdue", &pStop->m_overdue}})
                for (int i = 0; i < pItems->GetSize(); ++i)
                    lists[pStop->m_strBorrCode.str()] = pszList;
        }
        // A booking that reached no list has no entry in the map and counts as "none".
        for (const SBooking& b : aBookings)
            EXPECT_EQ(lists.count(b.pszBookNum) ? lists[b.pszBookNum] : "none", b.apszList[nRun]) << b.pszBookNum;
        view.Close();
    }
}

TEST_F(CDispatchAdvBorrowerTest, TheRouteRangeKeepsTheBorrowersOnItsRoutes)
{
    AddBorrower("P1", "A", "1");
    AddBorrower("P2", "B", "1");
    AddBorrower("P3", "C", "1");
    for (const char* psz : {"P1", "P2", "P3"})
        AddBooking(psz, psz, "T1", {});
    struct SCase
    {
        const char* pszFrom;
        const char* pszTo;
        std::vector<std::string> aRoutes;
    };
    // Both ends belong to the range. An empty end is not open: from B to nothing keeps no route,
    // while two empty ends mean no range at all and keep all three.
    for (const SCase& c : {SCase{"A", "B", {"A", "B"}}, SCase{"B", "C", {"B", "C"}}, SCase{"B", "B", {"B"}},
                           SCase{"B", "", {}}, SCase{"", "", {"A", "B", "C"}}})
    {
        SCOPED_TRACE(std::string(c.pszFrom) + "-" + c.pszTo);
        CDispatchAdvBorrower& view = Open(0);
        view.SetRouteFrom(c.pszFrom);
        view.SetRouteTo(c.pszTo);
        view.BuildSequences();
        EXPECT_EQ(Walk("ROUTE_FLAG", "ROUTE"), c.aRoutes);
        view.Close();
    }
}

TEST_F(CDispatchAdvBorrowerTest, RoutesAndStopsFollowTheModuleWideOrders)
{
    // Route A: P2 (drop 1, mode V), P1 (drop 2, mode W, met first in the
    // table's order); route B: P3 (mode V).
    AddBorrower("P1", "A", "2");
    AddBorrower("P2", "A", "1");
    AddBorrower("P3", "B", "1");
    AddBooking("K1", "P2", "T1", {{"DESPATCHM", "V"}});
    AddBooking("K2", "P1", "T1", {{"DESPATCHM", "W"}});
    AddBooking("K3", "P3", "T2", {});
    CDispatchAdvBorrower& view = Open(0);

    // The usual orders: one entry for route A, with the mode of the first
    // booking met.
    view.BuildSequences();
    EXPECT_EQ(Walk("ROUTE_FLAG", "ROUTE"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Walk("ROUTE_FLAG", "ROUTE_DESPATCHM"), (std::vector<std::string>{"W", "V"}));
    // The walks above ran off the end of the routes, so the view must stand on route A again
    // before its stops can be walked.
    view.GetString("ROUTE_FLAG");
    ASSERT_TRUE(view.GoTop());
    EXPECT_EQ(Walk("BORROWER_FLAG", "DROPSEQ_BORRCODE"), (std::vector<std::string>{"P2", "P1"}));

    // Route order 1: modes first, V before W; stop order 1: by borrower.
    SetRouteOrder701(1);
    SetStopOrder701(1);
    view.BuildSequences();
    // The mode now takes part in the grouping, so route A splits in two: V/A for P2, V/B for P3,
    // then W/A for P1.
    EXPECT_EQ(Walk("ROUTE_FLAG", "ROUTE_DESPATCHM"), (std::vector<std::string>{"V", "V", "W"}));
    EXPECT_EQ(Walk("ROUTE_FLAG", "ROUTE"), (std::vector<std::string>{"A", "B", "A"}));
    // Route order 0 joins route A into one entry again, so both its borrowers can be compared.
    // Stop order 1 is still set and puts P1 before P2, although P1 has the later drop.
    SetRouteOrder701(0);
    view.BuildSequences();
    view.GetString("ROUTE_FLAG");
    ASSERT_TRUE(view.GoTop());
    EXPECT_EQ(Walk("BORROWER_FLAG", "DROPSEQ_BORRCODE"), (std::vector<std::string>{"P1", "P2"}));
}

TEST_F(CDispatchAdvBorrowerTest, ALayoutWalksRoutesStopsAndItems)
{
    AddBorrower("P1", "A", "1");
    AddBorrower("P2", "A", "2");
    // Two deliveries of P1 in table order, a collection of P2.
    AddBooking("K1", "P1", "T2", {{"BARCODE", "C9"}, {"FROM", Day(11)}});
    // Barcodes and titles both run against the table's order here, so a list sorted by either
    // would fail the checks below.
    AddBooking("K2", "P1", "T1", {{"BARCODE", "C1"}, {"FROM", Day(12)}});
    AddBooking("K3", "P2", "T1", {{"SEND", Day(3)}, {"RETURN", Day(10)}});
    CDispatchAdvBorrower& view = Open(0);
    view.BuildSequences();

    // Levels are entered from the outside in: stand on a route, then on one of its stops. GoTop on
    // the stops works within the route the view stands on.
    view.GetString("ROUTE_FLAG");
    ASSERT_TRUE(view.GoTop());
    view.GetString("BORROWER_FLAG");
    ASSERT_TRUE(view.GoTop());
    EXPECT_EQ(view.GetString("DROPSEQ_BORRCODE"), "P1");
    // A stop has no item of its own, and reads its borrower through the link.
    EXPECT_EQ(view.GetString("BARCODE"), "");
    EXPECT_EQ(view.GetString("BorrBarcode->DROPSEQ"), "1");
    EXPECT_EQ(view.GetString("ResBRLK->TITLE"), "");
    EXPECT_EQ(view.GetLong("DELIVERY_COUNT"), 2);
    EXPECT_EQ(view.GetLong("COLLECTION_COUNT"), 0);
    EXPECT_EQ(view.GetString("DELIVERY_WRAP"), "Mountains\nRivers");

    // The deliveries, each on its own booking; their end goes back to the stops.
    EXPECT_EQ(Walk("DELIVERY_FLAG", "BARCODE"), (std::vector<std::string>{"C9", "C1"}));
    EXPECT_EQ(view.GetLevel(), CDispatchAdvBorrower::Stops);
    EXPECT_LE(view.RecNo(), 0);
    view.GetString("DELIVERY_FLAG");
    ASSERT_TRUE(view.GoTop());
    EXPECT_EQ(view.GetString("BOOKNUM"), "K1");
    EXPECT_EQ(view.GetString("ResBRLK->TITLE"), "Mountains");
    // Back to the stops' level, so that the Skip below moves to the next borrower and not to the
    // next delivery.
    view.GetString("BORROWER_FLAG");

    ASSERT_TRUE(view.Skip(1));
    EXPECT_EQ(view.GetString("DROPSEQ_BORRCODE"), "P2");
    EXPECT_EQ(view.GetLong("COLLECTION_COUNT"), 1);
    EXPECT_EQ(view.GetString("COLLECTION_WRAP"), "Rivers");
    EXPECT_EQ(Walk("COLLECTION_FLAG", "BRLK"), std::vector<std::string>{"T1"});
    // The stops end: back on the routes, the table past its last record.
    view.GetString("BORROWER_FLAG");
    EXPECT_EQ(view.Skip(1), 0);
    EXPECT_EQ(view.GetLevel(), CDispatchAdvBorrower::Routes);
    EXPECT_LE(view.RecNo(), 0);
    // Route A is the only route, so the next step on the routes' level ends as well, and fields
    // read there come back empty.
    EXPECT_EQ(view.Skip(1), 0);
    EXPECT_LE(view.RecNo(), 0);
    EXPECT_EQ(view.GetString("ROUTE"), "");
}

TEST_F(CDispatchAdvBorrowerTest, AFullRestrictionWalksOneRouteAndOneStop)
{
    AddBorrower("P1", "A", "1");
    AddBorrower("P2", "A", "2");
    AddBorrower("P3", "B", "1");
    for (const char* psz : {"P1", "P2", "P3"})
        AddBooking(psz, psz, "T1", {});
    // The sequences are built once for all the cases: the restrictions act on the walk and need no
    // new build.
    CDispatchAdvBorrower& view = Open(0);
    view.BuildSequences();
    struct SCase
    {
        const char *pszMode, *pszRoute, *pszBorrower;
        std::vector<std::string> aRoutes, aStops;
    };
    for (const SCase& c : {SCase{"V", "A", "P2", {"A"}, {"P2"}},
                           SCase{"V", "C", "P2", {}, {}},
                           // An empty borrower is no restriction at all.
                           SCase{"V", "B", "", {"A", "B"}, {"P1", "P2"}}})
    {
        SCOPED_TRACE(std::string(c.pszRoute) + "/" + c.pszBorrower);
        view.SetModeRestriction(c.pszMode);
        view.SetRouteRestriction(c.pszRoute);
        view.SetBorrowerRestriction(c.pszBorrower);
        EXPECT_EQ(Walk("ROUTE_FLAG", "ROUTE"), c.aRoutes);
        view.GetString("ROUTE_FLAG");
        // Route C does not exist, so in that case GoTop fails and there are no stops to compare.
        if (view.GoTop())
        {
            EXPECT_EQ(Walk("BORROWER_FLAG", "DROPSEQ_BORRCODE"), c.aStops);
        }
    }
}

} // namespace

namespace
{

TEST_F(CDispatchAdvBorrowerTest, WhileTheAbortFlagIsSetNoBookingPasses)
{
    AddBorrower("P1", "A", "1");
    AddBooking("K1", "P1", "T1", {});
    CDispatchAdvBorrower& view = Open(0);
    // The view keeps the address of this local and reads it during each build, so the second build
    // sees the new value without another call.
    bool bAbort = true;
    view.SetAbortPtr(&bAbort);
    view.BuildSequences();
    EXPECT_EQ(view.GetRoutes().GetSize(), 0);
    bAbort = false;
    view.BuildSequences();
    EXPECT_EQ(view.GetRoutes().GetSize(), 1);
    // The view is a member of the fixture and outlives bAbort, so the pointer is taken back before
    // the local goes.
    view.SetAbortPtr(nullptr);
}

} // namespace

} // namespace dispatchadvborrowertest
