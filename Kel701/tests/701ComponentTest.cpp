// Component 701: the fields and blocks a layout asks for, the failed picks
// it lists and clears, and its temporary tables.
#include "701Component.h"

#include "QORDB32/DBView.h"
#include "QORDB32/LogFile.h"
#include "testing/Library.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBkfails.h"
#include "VUMAX32/LLucodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Drives the component through its interfaces against a small test library and compares the
// answers with known texts and rows. The fixture supplies a title, a loan category, two borrowers
// and one dispatch mode; each test adds bookings and failed picks before it reads them through the
// component. Block requests and moves on the bookings view alternate, from route to stop to item,
// and the fields are then read for the row reached. The order settings are shared by the process,
// so the fixture puts them back after each test.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

CText Day(int nDay) { return CLibraryBuilder::Day(nDay, 3, 2027); }

class C701ComponentTest : public ::testing::Test
{
protected:
    C701ComponentTest()
    {
        m_library.SetToday(CDate(1, 3, 2027));
        m_library.AddTitle("T1", "Rivers");
        m_library.AddLoanCategory("A", "Short loan");
        m_library.AddBorrower("P1", {{"ROUTE", "A"}, {"DROPSEQ", "1"}});
        // P1 and P2 have the same drop sequence but different routes, so bookings for both give
        // two routes of one stop each.
        m_library.AddBorrower("P2", {{"ROUTE", "B"}, {"DROPSEQ", "1"}});
        {
            // The block ends the table object before any test opens its own views.
            CLLucodes codes;
            CLibraryBuilder::AddRecord(codes, {{"TYPE", "D"}, {"CODE", "V"}, {"DESC", "Van"}}, {});
        }
    }
    ~C701ComponentTest() override
    {
        // 0 and 2 are the values the settings start with; without this, a later test in the same
        // process would inherit another order.
        SetRouteOrder701(0);
        SetStopOrder701(2);
    }
    // The defaults make a picked booking sent on 10 March, the day SetUp701 asks for. A field in
    // aMore takes the place of its default, as mode Q does for K2.
    static long AddBooking(const char* pszBookNum, const char* pszBorrower, const CFieldValues& aMore = {})
    {
        CLAdvbook table;
        return CLibraryBuilder::AddRecord(table,
                                          {{"BOOKNUM", pszBookNum},
                                           {"BRLK", "T1"},
                                           {"BORRCODE", pszBorrower},
                                           {"DESPATCHM", "V"},
                                           {"SEND", Day(10)},
                                           {"FROM", Day(11)},
                                           {"TO", Day(14)},
                                           {"RETURN", Day(15)},
                                           {"PICKSLIP", "T"}},
                                          aMore);
    }
    // pszMaster is the borrower's code. The default type "P" makes a failed pick; another type
    // must stay out of the lists.
    static long AddFail(const char* pszMaster, const char* pszMode, const char* pszType = "P")
    {
        CLBkfails table;
        return CLibraryBuilder::AddRecord(
            table, {{"TYPE", pszType}, {"MASTER", pszMaster}, {"BRLK", "T1"}, {"DESPATCHM", pszMode}}, {});
    }
    // The files of the two tables (and their indexes) in a folder.
    static std::set<std::string> TableFiles(const std::string& strFolder)
    {
        std::set<std::string> files;
        // With the error code, a folder that cannot be opened gives an empty set instead of an
        // exception, which matters once the component has removed its files.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(strFolder, ec))
        {
            const std::string strName = entry.path().filename().string();
            // rfind from position 0 tests for a prefix, so index files count whatever their
            // extension.
            if (strName.rfind("LFV_701", 0) == 0 || strName.rfind("LAB_701", 0) == 0)
                files.insert(strName);
        }
        return files;
    }
    // How many times the failed picks were cleared under their log.
    static size_t Purges()
    {
        size_t n = 0;
        CDBViewOuter changes(CChangeLog::Definition());
        if (!changes.Use(0, 1))
            return 0;
        for (int bOn = changes.GoTop(); bOn && !changes.IsEof(); bOn = changes.Skip(1))
            if (changes.GetString("TYPE") == "O" && changes.GetString("DATA") == "Purging AB Fails")
                ++n;
        return n;
    }
    static int FailCount()
    {
        CLBkfails fails;
        // -1 keeps a table that cannot be opened apart from one without records.
        if (!fails.Use(0, 1))
            return -1;
        int n = 0;
        for (int bOn = fails.GoTop(); bOn; bOn = fails.Skip(1))
            ++n;
        return n;
    }
    // The component as its caller sets it up: day 10 March, status, filter.
    void SetUp701(int nStatus = 0)
    {
        IAdvancedBookingDispatch& dispatch = Dispatch();
        ASSERT_TRUE(static_cast<IReportDatabase*>(m_component.ConvertTo("IReportDatabase"))->OpenViews());
        dispatch.SetString(0, CDate(10, 3, 2027).Export(-2).c_str());
        dispatch.SetString(1, CDate(10, 3, 2027).Export(-2).c_str());
        // Status 0 asks for the picked list; the tests below show 1 and -1 giving the dispatched
        // wording.
        dispatch.SetInt(0, nStatus);
        dispatch.SetFilterOn(true);
    }
    IAdvancedBookingDispatch& Dispatch()
    {
        // ConvertTo returns an untyped pointer, so the name asked for and the type of the cast
        // must be the same interface.
        return *static_cast<IAdvancedBookingDispatch*>(m_component.ConvertTo("IAdvancedBookingDispatch"));
    }
    // The rows of the mode-route-borrower table, "MODE/ROUTE/BORRCODE".
    std::vector<std::string> ModeRouteRows()
    {
        std::vector<std::string> a;
        CDBViewOuter* pTable = m_component.GetDBFile("MODE_ROUTE_LOOP_TEMP");
        // Without a table the loop does not run and the result is empty. The rows come in key
        // order, which the expected lists rely on.
        for (int bOn = pTable ? pTable->GoTop() : 0; bOn; bOn = pTable->Skip(1))
            a.push_back(pTable->GetString("MODE").str() + "/" + pTable->GetString("ROUTE").str() + "/" +
                        pTable->GetString("BORRCODE").str());
        return a;
    }

    // Declared before the component, the library is built first and destroyed last, so the
    // component has its data for its whole life.
    CTestLibrary m_library;
    C701Component m_component;
};

TEST_F(C701ComponentTest, BeforeItsViewsAndForUnknownNamesItAnswersNothing)
{
    EXPECT_EQ(m_component.GetDBFile("ROUTE"), nullptr);
    EXPECT_EQ(m_component.Retrieve("CRITERIA"), "");
    EXPECT_EQ(Dispatch().GetView(1), nullptr);
    // View 0 is the component itself. Both sides are compared as IInterface pointers, since the
    // address of an object can differ between its base classes.
    EXPECT_EQ(Dispatch().GetView(0), static_cast<IInterface*>(&Dispatch()));
    EXPECT_EQ(m_component.GetListPrefix(), "ABCOLR");
    EXPECT_EQ(m_component.GetAliasPart("IAdvancedBookingDispatch", 0, 0), "Delivery lists");
    EXPECT_EQ(m_component.GetAliasPart("IAdvancedBookingDispatch", 0, 1), "");
    SetUp701();
    EXPECT_EQ(m_component.GetDBFile("NO_SUCH_BLOCK"), nullptr);
    EXPECT_EQ(m_component.Retrieve("NO_SUCH_FIELD"), "");
    // Kinds it does not know change nothing.
    Dispatch().SetString(7, "20270101");
    Dispatch().SetInt(1, 5);
    // This heading shows both the day and the status wording, so a change of either would be seen
    // here.
    EXPECT_EQ(m_component.Retrieve("CRITERIA"), CText("Picked items and collections\nFor ") + CDate(10, 3, 2027).Export());
    // The module's entry makes the component; nothing else.
    std::unique_ptr<CQorComponent> pMade(GetMenuComponent(0));
    ASSERT_NE(pMade, nullptr);
    EXPECT_NE(pMade->ConvertTo("IReportDatabase"), nullptr);
    EXPECT_EQ(GetMenuComponent(1), nullptr);
}

TEST_F(C701ComponentTest, RetrieveGivesTheLayoutsFields)
{
    // In "*A Ring first" the second character, A, finds "Short loan", and the text from the fourth
    // on is "Ring first".
    AddBooking("K1", "P1", {{"REMARKS", "*A Ring first"}});
    AddBooking("K2", "P2", {{"REMARKS", "Leave at the office"}, {"DESPATCHM", "Q"}});
    SetUp701();
    const CText strDay = CDate(10, 3, 2027).Export();
    CDBViewOuter* pBookings = m_component.GetDBFile("ROUTE");
    ASSERT_NE(pBookings, nullptr);
    CDispatchAdvBorrower& view = *m_component.GetBookingsView();
    // The same view is moved after each block request: to a route, then to a stop, then to an
    // item. Each move has to come before the next block is asked for, because that block is taken
    // within the current row.
    ASSERT_TRUE(view.GoTop()); // route A
    m_component.GetDBFile("BORROWER");
    ASSERT_TRUE(view.GoTop());
    m_component.GetDBFile("DELIVERY_HEADING");
    ASSERT_TRUE(view.GoTop()); // K1
    EXPECT_EQ(m_component.Retrieve("RLC_DESC"), "Short loan");
    EXPECT_EQ(m_component.Retrieve("COMMENT"), "Ring first");
    EXPECT_EQ(m_component.Retrieve("VIA"), "Van");
    // No term set: nothing is required.
    EXPECT_EQ(m_component.Retrieve("REQUIRED_FOR"), "");
    m_library.SetParameter("StartTerm2", Day(10).c_str());
    m_library.SetParameter("StartTerm3", Day(20).c_str());
    m_library.SetParameter("Term2Desc", "Autumn term");
    // The booking's dates, 10 to 15 March, all lie on or after the start of term 2 on the 10th and
    // before term 3 on the 20th, so term 2 is named.
    EXPECT_EQ(m_component.Retrieve("REQUIRED_FOR"), "Autumn term");

    // Route B: K2, without the asterisk, and a mode that is not on file.
    m_component.GetDBFile("ROUTE");
    ASSERT_TRUE(view.GoTop());
    // Asking for the route block again returns to the routes; one step from A reaches B.
    ASSERT_TRUE(view.Skip(1));
    m_component.GetDBFile("BORROWER");
    ASSERT_TRUE(view.GoTop());
    m_component.GetDBFile("DELIVERY_HEADING");
    ASSERT_TRUE(view.GoTop());
    // Without an asterisk the whole remark stands in for the category's description and the
    // comment stays empty. Mode Q has no code record, so the general word "Scheduled" is given.
    EXPECT_EQ(m_component.Retrieve("RLC_DESC"), "Leave at the office");
    EXPECT_EQ(m_component.Retrieve("COMMENT"), "");
    EXPECT_EQ(m_component.Retrieve("VIA"), "Scheduled");

    struct SCase
    {
        const char* pszName;
        int nStatus;
        CText strValue;
    };
    for (const SCase& c : {SCase{"CRITERIA", 0, "Picked items and collections\nFor " + strDay},
                           SCase{"CRITERIA", -1, "Dispatched items and collections\nFor " + strDay},
                           SCase{"CRITERIA_DELIVERY_ONLY", 0, "Picked items\nFor " + strDay},
                           SCase{"CRITERIA_DELIVERY_ONLY", 1, "Dispatched items\nFor " + strDay},
                           SCase{"CRITERIA_PICKUP", 0, "For items due or overdue on " + strDay}})
    {
        SCOPED_TRACE(std::string(c.pszName) + " " + std::to_string(c.nStatus));
        // Only the status changes between the cases, and the headings must follow it without the
        // views being opened again.
        m_component.SetStatus(c.nStatus);
        EXPECT_EQ(m_component.Retrieve(c.pszName), c.strValue);
    }
}

TEST_F(C701ComponentTest, AnUnknownLoanCategoryGivesNoDescription)
{
    // Z is not a category on file, so the description is empty, but the comment from the fourth
    // character on must still be read.
    AddBooking("K1", "P1", {{"REMARKS", "*Z Fragile"}});
    SetUp701();
    m_component.GetDBFile("ROUTE");
    CDispatchAdvBorrower& view = *m_component.GetBookingsView();
    ASSERT_TRUE(view.GoTop());
    m_component.GetDBFile("BORROWER");
    ASSERT_TRUE(view.GoTop());
    // The barcode-order rows read the same rules.
    m_component.GetDBFile("DELIVERY_HEADING");
    // This table holds the items of one stop, so it is asked for only after a route and a stop
    // have been chosen.
    CDBViewOuter* pRows = m_component.GetDBFile("DELIVERY_BARCODEORDER");
    ASSERT_NE(pRows, nullptr);
    ASSERT_TRUE(pRows->GoTop());
    EXPECT_EQ(pRows->GetString("RLC_DESC"), "");
    EXPECT_EQ(pRows->GetString("COMMENT"), "Fragile");
    EXPECT_EQ(pRows->GetString("ResBRLK->TITLE"), "Rivers");
}

TEST_F(C701ComponentTest, FailedPicksJoinTheStopsAndAreClearedOnceAnnounced)
{
    m_library.AddBorrower("P3", {{"ROUTE", "A"}, {"DROPSEQ", "2"}});
    // P1: a booking and a fail under the same mode and route; P3: only a
    // fail, with no mode; P2's fail is of another type; ZZ is not on file.
    AddBooking("K1", "P1");
    AddFail("P1", "V");
    AddFail("P3", "");
    AddFail("P2", "V", "R");
    AddFail("ZZ", "V");
    SetUp701();
    // P1's booking and fail share one key and give one row. P3's empty mode sorts before V, so its
    // row comes first. P2's fail has the wrong type, and ZZ has no borrower record to give a
    // route.
    EXPECT_EQ(ModeRouteRows(), (std::vector<std::string>{"/A/P3", "V/A/P1"}));

    // The fails of a stop, and the advice only once unavailable items are in.
    CDBViewOuter* pTable = m_component.GetModeRouteTable();
    ASSERT_TRUE(pTable->GoTop()); // /A/P3
    EXPECT_EQ(m_component.Retrieve("ENCLOSED_UNAVAILABLE"), "");
    // This field prints nothing but has an effect: retrieving it marks unavailable items as
    // included, and only then does the same request for the notice give its text.
    EXPECT_EQ(m_component.Retrieve("UNAVAILABLE_INCLUDED"), "");
    EXPECT_EQ(m_component.Retrieve("ENCLOSED_UNAVAILABLE"), "Enclosed : Unavailable Advice Notice");
    CDBViewOuter* pFails = m_component.GetDBFile("FAILED");
    ASSERT_NE(pFails, nullptr);
    ASSERT_TRUE(pFails->GoTop());
    EXPECT_EQ(pFails->GetString("MASTER"), "P3");
    // The failed picks are those of the loop table's current row, so P3 has one and P1's is not
    // among them.
    EXPECT_FALSE(pFails->Skip(1));
    ASSERT_NE(m_component.GetDBFile("UNAVAILABLE_HEADING"), nullptr);

    // P1's fail is held at another desk: it stays; the others announced go.
    CLBkfails held;
    ASSERT_TRUE(held.Use(1, 1));
    // The order must be set before the key is built and sought, so that the record found and then
    // locked is P1's fail.
    held.SetOrderTo(1);
    ASSERT_TRUE(held.Seek(held.Key("P1")));
    ASSERT_TRUE(held.Lock(0, -1));
    const size_t nPurges = Purges();
    // The clearing runs on a second thread, so that the lock taken here is held by someone else.
    // The join makes it finish before the lock is released and the records are counted.
    std::thread([&] { Dispatch().PostReport(false); }).join();
    held.Unlock(-1);
    // Four fails were added and only P3's could go, which leaves three.
    EXPECT_EQ(FailCount(), 3); // P1's held, P2's of another type, ZZ's
    EXPECT_EQ(Purges(), nPurges + 1); // P3's
    // With the lock released, a second call clears P1's fail too; P2's and ZZ's remain.
    std::thread([&] { Dispatch().PostReport(false); }).join();
    EXPECT_EQ(FailCount(), 2);
}

TEST_F(C701ComponentTest, TheTemporaryTablesGoWithTheComponent)
{
    AddBooking("K1", "P1", {{"BARCODE", "C2"}});
    // The barcodes run against the booking numbers and the start dates, so C1 before C2 in the
    // result shows that barcode order was used.
    AddBooking("K2", "P1", {{"BARCODE", "C1"}, {"FROM", Day(12)}});
    std::string strFolder;
    {
        // The component lives in this inner block so that its destructor has run before the last
        // check, while the folder's name outlives it.
        C701Component component;
        auto& db = *static_cast<IReportDatabase*>(component.ConvertTo("IReportDatabase"));
        auto& dispatch = *static_cast<IAdvancedBookingDispatch*>(component.ConvertTo("IAdvancedBookingDispatch"));
        // Set up before the views are open: they take the settings along.
        dispatch.SetString(0, CDate(10, 3, 2027).Export(-2).c_str());
        dispatch.SetInt(0, 0);
        dispatch.SetFilterOn(true);
        ASSERT_TRUE(db.OpenViews());
        EXPECT_NE(dispatch.GoTop(), 0);
        CDBViewOuter* pLoop = db.GetDBFile("MODE_ROUTE_LOOP_TEMP");
        ASSERT_NE(pLoop, nullptr);
        // Both bookings share mode, route and borrower, so the loop table has one row. It must be
        // on that row before the restricted block is asked for.
        ASSERT_TRUE(pLoop->GoTop());
        db.GetDBFile("ROUTE_RESTRICTED");
        CDispatchAdvBorrower& view = *component.GetBookingsView();
        ASSERT_TRUE(view.GoTop());
        db.GetDBFile("BORROWER");
        ASSERT_TRUE(view.GoTop());
        db.GetDBFile("DELIVERY_HEADING");
        CDBViewOuter* pRows = db.GetDBFile("DELIVERY_BARCODEORDER");
        ASSERT_NE(pRows, nullptr);
        std::vector<std::string> aBarcodes;
        for (int bOn = pRows->GoTop(); bOn; bOn = pRows->Skip(1))
            aBarcodes.push_back(pRows->GetString("BARCODE").str());
        EXPECT_EQ(aBarcodes, (std::vector<std::string>{"C1", "C2"}));
        strFolder = component.GetModeRouteTable()->GetPath().str();
        // Finding the files here first shows that the folder is the right one, so the empty result
        // afterwards means they were erased.
        const std::set<std::string> files = TableFiles(strFolder);
        EXPECT_TRUE(files.count("LFV_701.D") && files.count("LAB_701.D")) << files.size();
    }
    EXPECT_TRUE(TableFiles(strFolder).empty());
}

} // namespace
