// The day's delivery and collection lists printed to PDF with the shipped
// layout, as the lists' caller prints them: component 701 set up through
// its dispatch interface and handed to the report printer "401" with the
// layout processor and the printer outputs loaded as the host loads them.
// The figures per stop are checked against the test's own SQL.
#include "701Component.h"

#include "KELCPNT/MenuComponents.h"
#include "KelRept/ReportInterfaces.h"
#include "testing/Library.h"
#include "testing/PdfReport.h"
#include "testing/ShippedLayouts.h"
#include "testing/SqliteProbe.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBkfails.h"
#include "VUMAX32/LLucodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace deliverylistsprinttest
{

namespace
{

CText Day(int nDay) { return CLibraryBuilder::Day(nDay, 3, 2027); }

void AddBooking(const char* pszBookNum, const char* pszBorrower, const char* pszBrlk, const char* pszBarcode,
                const CFieldValues& aMore = {})
{
    CLAdvbook table;
    CLibraryBuilder::AddRecord(table,
                               {{"BOOKNUM", pszBookNum},
                                {"BRLK", pszBrlk},
                                {"BORRCODE", pszBorrower},
                                {"BARCODE", pszBarcode},
                                {"DESPATCHM", "V"},
                                {"SEND", Day(10)},
                                {"FROM", Day(11)},
                                {"TO", Day(14)},
                                {"RETURN", Day(15)},
                                {"PICKSLIP", "T"}},
                               aMore);
}

class CDeliveryListsPrintTest : public ::testing::Test
{
protected:
    CDeliveryListsPrintTest()
    {
        m_library.SetToday(CDate(1, 3, 2027));
        m_library.AddTitle("T1", "Rivers of the world");
        m_library.AddTitle("T2", "Mountains");
        m_library.AddTitle("T3", "Deserts");
        // Route A: P1 and P2; route B: P3, and P4 who has only a failed pick.
        m_library.AddBorrower("P1", {{"ROUTE", "A"}, {"DROPSEQ", "1"}});
        m_library.AddBorrower("P2", {{"ROUTE", "A"}, {"DROPSEQ", "2"}});
        m_library.AddBorrower("P3", {{"ROUTE", "B"}, {"DROPSEQ", "1"}});
        m_library.AddBorrower("P4", {{"ROUTE", "B"}, {"DROPSEQ", "2"}});
        AddBooking("K1", "P1", "T1", "C12");
        AddBooking("K2", "P1", "T2", "C11", {{"FROM", Day(12)}});
        AddBooking("K3", "P1", "T3", "C13", {{"SEND", Day(3)}, {"RETURN", Day(10)}});
        AddBooking("K4", "P2", "T2", "C21");
        AddBooking("K5", "P3", "T1", "C31", {{"SEND", Day(1)}, {"RETURN", Day(5)}});
        AddBooking("K6", "P3", "T3", "C32", {{"SEND", Day(2)}, {"RETURN", Day(10)}});
        // Not on the lists: despatched already, and one for another day.
        AddBooking("K7", "P2", "T3", "C22", {{"DESPATCHED", "T"}});
        AddBooking("K8", "P3", "T2", "C33", {{"SEND", Day(20)}, {"RETURN", Day(25)}});
        CLLucodes modes;
        CLibraryBuilder::AddRecord(modes, {{"TYPE", "D"}, {"CODE", "V"}, {"DESC", "School van"}}, {});
        CLBkfails fails;
        CLibraryBuilder::AddRecord(fails, {{"TYPE", "P"}, {"MASTER", "P4"}, {"BRLK", "T2"}, {"DESPATCHM", "V"}}, {});
        CopyShippedLayouts(KEL701_LAYOUT_SOURCE_DIR, m_library, {"ABCOLR01.ZMT"});
    }

    std::vector<std::vector<std::string>> Query(const std::string& strSql)
    {
        return sqliteprobe::Query(m_library.GetDataDirectory() + "/library.db", strSql);
    }
    // The test's own count per borrower of one kind of item on the day.
    int Count(const char* pszBorrower, const char* pszWhere)
    {
        const auto rows = Query(std::string("SELECT count(*) FROM LADVBOOK WHERE _del = 0 AND trim(BORRCODE) = '") +
                                pszBorrower + "' AND " + pszWhere);
        return rows.empty() ? -1 : std::stoi(rows[0][0]);
    }

    CTestLibrary m_library;
};

TEST_F(CDeliveryListsPrintTest, TheDaysListsPrintByRouteAndStopWithTheirFigures)
{
    CPdfReport report(KEL701_MODULE_DIR, m_library, "lists.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();

    // The caller: the day, the picked list, then the report printer.
    C701Component lists;
    auto& db = *static_cast<IReportDatabase*>(lists.ConvertTo("IReportDatabase"));
    auto& dispatch = *static_cast<IAdvancedBookingDispatch*>(lists.ConvertTo("IAdvancedBookingDispatch"));
    ASSERT_TRUE(db.OpenViews());
    dispatch.SetString(0, CDate(10, 3, 2027).Export(-2).c_str());
    dispatch.SetString(1, CDate(10, 3, 2027).Export(-2).c_str());
    dispatch.SetInt(0, 0);
    dispatch.SetFilterOn(true);
    ASSERT_NE(dispatch.GoTop(), 0);
    {
        std::unique_ptr<CQorComponent> pPrinter(CMenuComponents().GetComponent("401"));
        ASSERT_NE(pPrinter, nullptr);
        auto* pReport = static_cast<IReportPrinter*>(pPrinter->ConvertTo("IReportPrinter"));
        ASSERT_NE(pReport, nullptr);
        pReport->SetDatabase(&db);
        pReport->SetReportFile(".\\RZEMAR\\ABCOLR01.ZMT");
        pReport->SetReportPrefix(lists.GetListPrefix().c_str());
        pReport->AddOutput(CMenuComponents().GetComponent("406"));
        EXPECT_TRUE(pPrinter->Do(true)) << pPrinter->GetReason().c_str();
    }
    dispatch.PostReport(true);

    const std::vector<std::string> lines = report.Lines();
    const std::string strText = report.Text();
    // The stops, each once, in the order of the lists.
    std::vector<std::string> aStops;
    for (const std::string& strLine : lines)
        if (strLine.rfind("Route ", 0) == 0)
            aStops.push_back(strLine.substr(0, strLine.find(" ", 13)));
    EXPECT_EQ(aStops, (std::vector<std::string>{"Route A Stop P1", "Route A Stop P2", "Route B Stop P3",
                                                "Route B Stop P4"}))
        << strText;
    // The items of each stop, deliveries in barcode order.
    auto At = [&](const std::string& str) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& s) { return s.find(str) != std::string::npos; }) -
               lines.begin();
    };
    EXPECT_LT(At("C11 T2 Mountains"), At("C12 T1 Rivers of the world")) << strText;
    EXPECT_LT(At("C21 T2 Mountains"), static_cast<long>(lines.size())) << strText;
    EXPECT_LT(At("Via School van"), At("To deliver")) << strText;
    EXPECT_LT(At("Stop P1"), At("C11 T2")) << strText;
    EXPECT_LT(At("To collect"), At("C13 T3")) << strText;
    EXPECT_LT(At("Stop P3"), At("C31 T1")) << strText;
    EXPECT_LT(At("Not available T2"), static_cast<long>(lines.size())) << strText;
    EXPECT_LT(At("Enclosed : Unavailable Advice Notice"), static_cast<long>(lines.size())) << strText;
    EXPECT_EQ(At("C22"), static_cast<long>(lines.size())) << "despatched: not on the picked list";
    EXPECT_EQ(At("C33"), static_cast<long>(lines.size())) << "another day";

    // The figures per stop against the test's own count.
    const char* pszDeliveries = "SEND = '20270310' AND PICKSLIP <> 0 AND DESPATCHED = 0";
    const char* pszCollections = "RETURN = '20270310' AND trim(COALESCE(RETURNM, '')) = ''";
    std::vector<std::string> aFigures;
    for (const std::string& strLine : lines)
        if (strLine.rfind("Deliveries ", 0) == 0)
            aFigures.push_back(strLine);
    std::vector<std::string> aExpected;
    // A stop with only a failed pick has no figures.
    for (const char* pszBorrower : {"P1", "P2", "P3"})
        aExpected.push_back("Deliveries " + std::to_string(Count(pszBorrower, pszDeliveries)) + " Collections " +
                            std::to_string(Count(pszBorrower, pszCollections)));
    EXPECT_EQ(aFigures, aExpected) << strText;

    // The announced failed pick is cleared once the report is done.
    EXPECT_EQ(Query("SELECT count(*) FROM LBKFAILS WHERE _del = 0")[0][0], "0");
}

} // namespace

} // namespace deliverylistsprinttest
