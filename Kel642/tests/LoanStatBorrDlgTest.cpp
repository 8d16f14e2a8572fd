// The loan statistics by borrower dialog over the fixture library: the
// events collected for each set of restrictions and the "CRITERIA" text;
// the event table's kinds, orders and computed names; a table that cannot
// be made; the template on the screen.
#include "LoanStatBorrFixture.h"

#include "KELCPNT/MenuComponents.h"
#include "KelRept/ReportInterfaces.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/IndexesAfterFill.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LLoan.h"
#include "outside/ReportPrinter.h"
#include "testing/ScreenCheck.h"
#include "testing/OffThreadPrinter.h"
#include "testing/SqliteProbe.h"
#include "win/Path.h"
#include "win/Wnd.h"

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <future>
#include <thread>

using namespace kel642test;

namespace
{

class CLoanStatBorrDlgTest : public CLoanStatBorrFixture
{
protected:
    void Fill(const std::map<int, const char*>& mapFields)
    {
        for (auto [nID, pszText] : mapFields)
            Set(nID, pszText);
    }
    // A borrower of P1's roll class and name with history of its own, and a
    // third record of P1's: their events' keys tie with P1's.
    void AddTiedBorrower()
    {
        m_library.AddBorrower("P4", {{"GROUPCODE", "5A"}, {"SURNAME", "ADAMS"}, {"GIVENNAME", "Pat"}});
        m_mapHistory['u'] = History("C3", "P4", Day(1, 2, 2024), Day(15, 2, 2024), Day(14, 2, 2024));
        m_mapHistory['v'] = History("C4", "P1", Day(2, 2, 2024), Day(16, 2, 2024), Day(20, 2, 2024));
        m_mapHistory['w'] = History("C2", "P4", Day(3, 2, 2024), Day(17, 2, 2024), Day(17, 2, 2024));
    }
};

struct SCase
{
    const char* pszWhy;
    std::map<int, const char*> mapFields;
    const char* pszEvents;   // sorted
    const char* pszCriteria; // after PreReport
};

const SCase s_aCases[] = {
    {"no restriction: a loan due today is L, due yesterday LO; a history record gives an L and an R",
     {}, "LOb LOc La Ld Lr Ls Lt Rr Rs Rt", ""},
    {"March: a loan lent in February is not listed though overdue; lent in February and back in March only R, "
     "lent in March and back in April only L",
     {{IDC_RANGE_DATE_FROM, "01/03/2024"}, {IDC_RANGE_DATE_TO, "31/03/2024"}}, "LOb La Ld Ls Lt Rr Rt",
     "Date: from 01/03/2024 to 31/03/2024"},
    {"roll class to-bound 5B admits 5B RED and 5A RED; 5b red is compared as stored; no roll class is refused",
     {{IDC_RANGE_ROLL_TO, "5B"}}, "LOc La Lr Lt Rr Rt", "Roll class: to 5B"},
    {"a barcode to-bound 1234 refuses 12345 and every P barcode", {{IDC_RANGE_BARCODE_TO, "1234"}}, "Ld",
     "Borrower Barcode: to 1234"},
    {"barcodes typed with blanks are trimmed and rearranged", {{IDC_RANGE_BARCODE_FROM, " P1  "},
     {IDC_RANGE_BARCODE_TO, "  P1"}}, "La", "Borrower Barcode: from P1 to P1"},
    {"name prefix", {{IDC_RANGE_NAME_TO, "B"}}, "LOb La Ls Rs", "Borrower Name: to B"},
    {"groups on lines of their own, in their order",
     {{IDC_RANGE_NAME_FROM, "C"}, {IDC_RANGE_DATE_TO, "31/03/2024"}, {IDC_RANGE_ROLL_FROM, "5B"}}, "LOc Lt Rt",
     "Roll class: from 5B \r\nDate: to 31/03/2024\r\nBorrower Name: from C "},
};

// A record of the event table as a walk reads it: its number and fields.
std::string Record(CDBViewOuter& view)
{
    std::string s = std::to_string(view.RecNo());
    for (const char* pszName : {"TYPE", "ROLLDESC", "BORRNAME", "BARCODE", "BORRCODE", "LOANREC", "HISREC", "LENT",
                                "DUEDATE", "RETURNED"})
        s += "|" + view.GetString(pszName).str();
    return s;
}

// For the loans and the returns in turn: the table's walk in the first
// order, then a reader of it from the walk's first record, which must stand
// on the walk's records in turn and answer there as the table did. fnThen
// takes the reader, the walk's records and their answers, for the checks a
// test makes beyond.
using FAnswers = std::function<std::string(CDBViewOuter&)>;
void ExpectAReaderFollowsTheWalk(
    CLTmp642& table, const FAnswers& fnAnswers,
    const std::function<void(CDBViewOuter&, const std::vector<long>&, const std::vector<std::string>&)>& fnThen)
{
    table.SetOrderTo(1);
    for (int nType : {0, 2})
    {
        SCOPED_TRACE(nType);
        table.SetType(nType);
        std::vector<long> vecRecNos;
        std::vector<std::string> vecAnswers;
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        {
            vecRecNos.push_back(table.RecNo());
            vecAnswers.push_back(fnAnswers(table));
        }
        ASSERT_GE(vecRecNos.size(), 3u);
        const std::unique_ptr<CDBViewOuter> pReader(table.NewReader());
        ASSERT_TRUE(pReader && pReader->Use(0, 1));
        ASSERT_TRUE(pReader->GoTo(vecRecNos[0]));
        for (size_t n = 0; n < vecRecNos.size(); ++n)
        {
            if (n > 0)
            {
                ASSERT_TRUE(pReader->Skip(1));
            }
            ASSERT_EQ(pReader->RecNo(), vecRecNos[n]);
            EXPECT_EQ(fnAnswers(*pReader), vecAnswers[n]) << n;
        }
        fnThen(*pReader, vecRecNos, vecAnswers);
    }
}

} // namespace

TEST_F(CLoanStatBorrDlgTest, RestrictionsSelectTheEventsAndDescribeThemselves)
{
    Open();
    for (const SCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        Fill(c.mapFields);
        ASSERT_TRUE(m_pDlg->PreReport());
        EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText(c.pszCriteria));
        EXPECT_EQ(AllEvents(), c.pszEvents);
        EXPECT_TRUE(m_pDlg->IsWaitCursor());
        m_pDlg->PostReport();
        EXPECT_FALSE(m_pDlg->IsWaitCursor());
        EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText());
        EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_RANGE_BARCODE_FROM), CText());
    }
}

TEST_F(CLoanStatBorrDlgTest, TheEventTableByKindOrderAndComputedNames)
{
    Open();
    ASSERT_TRUE(m_pDlg->PreReport());
    CDBViewOuter* pLoans = m_pDlg->GetDBFile("LOANS");
    ASSERT_EQ(pLoans, m_pDlg->GetTable());
    // Loans by type, roll class description (as stored), name; overdue
    // loans by borrower barcode; returns as loans.
    EXPECT_EQ(Delivered(*pLoans), "Ld La Lr Lt Ls LOc LOb");
    EXPECT_EQ(Delivered(*m_pDlg->GetDBFile("overdueloans")), "LOb LOc");
    CDBViewOuter* pReturns = m_pDlg->GetDBFile("RETURNS");
    EXPECT_EQ(Delivered(*pReturns), "Rr Rt Rs");
    EXPECT_NE(m_pDlg->GetDBFile("LLOAN"), nullptr);
    EXPECT_EQ(m_pDlg->GetDBFile("EVENTS"), nullptr);

    // Event, lent, due, returned, overdue days, title.
    struct SRow
    {
        const char* pszEvent;
        const char* pszLent;
        const char* pszDue;
        const char* pszReturned;
        long nDays;
        const char* pszTitle;
    };
    const SRow aRows[] = {
        {"La", "05/03/2024", "15/04/2024", "", 0, "Alpha"},   // not yet due
        {"LOb", "10/03/2024", "14/04/2024", "", 1, "Beta"},
        {"LOc", "20/02/2024", "10/04/2024", "", 5, "Gamma"},
        {"Ld", "12/03/2024", "30/04/2024", "", 0, ""},        // the copy is no longer on file
        {"Rr", "20/02/2024", "02/03/2024", "05/03/2024", 3, "Delta"},
        {"Lt", "01/03/2024", "20/03/2024", "15/03/2024", 0, "Beta"},  // back on time
        {"Ls", "10/03/2024", "31/03/2024", "02/04/2024", 2, "Alpha"},
    };
    CLLoan loans;
    loans.MustUse(0, 1);
    int nFined = 0;
    for (const SRow& row : aRows)
    {
        SCOPED_TRACE(row.pszEvent);
        CLTmp642& table = *m_pDlg->GetTable();
        table.SetType(row.pszEvent[0] == 'R' ? 2 : 0);
        bool bFound = false;
        for (int bOn = table.GoTop(); bOn && !bFound; bOn = bFound ? 0 : table.Skip(1))
            bFound = Event(table) == row.pszEvent;
        ASSERT_TRUE(bFound);
        EXPECT_EQ(table.GetDate("LENT").Export(-2), CText(row.pszLent));
        EXPECT_EQ(table.GetDate("DUEDATE").IsEmpty() ? CText() : table.GetDate("DUEDATE").Export(-2),
                  CText(row.pszDue));
        EXPECT_EQ(table.GetDate("RETURNED").IsEmpty() ? CText() : table.GetDate("RETURNED").Export(-2),
                  CText(row.pszReturned));
        EXPECT_EQ(table.GetLong("OVERDUEDAYS"), row.nDays);
        EXPECT_EQ(table.GetString("CopyBarcode->ResBRLK->TITLE"), CText(row.pszTitle));
        // Two names of one link keep their own answers for the same copy
        // (none where the copy is gone); the link is named in any case.
        EXPECT_EQ(table.GetString("copybarcode->BARCODE"), *row.pszTitle ? table.GetString("BARCODE") : CText());
        EXPECT_EQ(table.GetString("CopyBarcode->ResBRLK->TITLE"), CText(row.pszTitle));
        const long nLoan = table.GetLong("LOANREC");
        double dFine = 0;
        if (nLoan != 0)
        {
            ASSERT_TRUE(loans.GoTo(nLoan));
            dFine = loans.CalculateFine(CDate::GetSysDate(), nullptr);
        }
        EXPECT_DOUBLE_EQ(table.GetDouble("FINEAMOUNT"), dFine);
        nFined += dFine > 0 ? 1 : 0;
    }
    EXPECT_EQ(nFined, 2) << "the two overdue loans are fined";
    EXPECT_EQ(m_pDlg->GetTable()->GetString("BorrBarcode->SURNAME"), CText("BROWN"));
    EXPECT_EQ(m_pDlg->GetTable()->GetString("NoSuchLink->TITLE"), CText());
    m_pDlg->PostReport();
}

// A walk from GoTop keeps to its type's range without the filter; one that
// goes on in another order or type than its GoTop's has the filter again.
TEST_F(CLoanStatBorrDlgTest, AWalkThatLeavesItsOrderOrTypeIsFilteredAgain)
{
    Open();
    ASSERT_TRUE(m_pDlg->PreReport());
    CLTmp642& table = *m_pDlg->GetTable();
    auto rest = [&](std::string str) {
        while (table.Skip(1))
            str += " " + Event(table);
        return str;
    };
    struct SStep
    {
        const char* pszWhy;
        int nOrder, nType;      // at GoTop
        int nNextOrder, nNextType;  // for the Skips after it
        const char* pszEvents;
    };
    const SStep aSteps[] = {
        {"the returns' range alone", 1, 2, 1, 2, "Rr Rt Rs"},
        {"the overdue loans in the borrower order", 2, 1, 2, 1, "LOb LOc"},
        {"from the first loan on in the natural order: loans only", 1, 0, 0, 0, "Ld La Lr Lt Ls LOc LOb"},
        {"the first return, then loans only in the same order", 1, 2, 1, 0, "Rr"},
    };
    for (const SStep& step : aSteps)
    {
        SCOPED_TRACE(step.pszWhy);
        table.SetType(step.nType);
        table.SetOrderTo(step.nOrder);
        ASSERT_TRUE(table.GoTop());
        const std::string strFirst = Event(table);
        table.SetOrderTo(step.nNextOrder);
        table.SetType(step.nNextType);
        EXPECT_EQ(rest(strFirst), step.pszEvents);
    }
    m_pDlg->PostReport();
}

// Events whose keys tie (two borrowers of one roll class and one name,
// several history records each, a loan and a return from each record) come
// in the order the run found them: the current loans first, then the
// history in record order; a run's indexes are built after its fill.
TEST_F(CLoanStatBorrDlgTest, EventsThatTieComeInTheOrderTheRunFoundThem)
{
    AddTiedBorrower();
    Open();
    for (int nRun = 0; nRun < 2; ++nRun)
    {
        SCOPED_TRACE(nRun);
        ASSERT_TRUE(m_pDlg->PreReport());
        EXPECT_EQ(Delivered(*m_pDlg->GetDBFile("LOANS")), "Ld La Lu Lv Lw Lr Lt Ls LOc LOb");
        EXPECT_EQ(Delivered(*m_pDlg->GetDBFile("RETURNS")), "Ru Rv Rw Rr Rt Rs");
        EXPECT_EQ(Delivered(*m_pDlg->GetDBFile("OVERDUELOANS")), "LOb LOc");
        m_pDlg->PostReport();
    }
}

// The history of eight records read in ranges of two records: P4 met
// first in the second range and again in the third, P1 first met in the
// third, P3 and P2 in two ranges each. The run holds what one walk makes:
// ties in record order across the ranges, and the events of borrowers the
// restrictions leave out dropped in every range.
TEST_F(CLoanStatBorrDlgTest, BorrowersMetInBothRangesOfTheHistoryAreOneBorrowerEach)
{
    AddTiedBorrower();
    m_mapHistory['x'] = History("C1", "P3", Day(4, 3, 2024), Day(18, 3, 2024), Day(6, 4, 2024));
    m_mapHistory['y'] = History("C2", "P2", Day(5, 3, 2024), Day(19, 3, 2024), Day(7, 3, 2024));
    Open();
    const struct
    {
        const char* pszNameTo;
        const char* pszLoans;
        const char* pszReturns;
    } aCases[] = {
        {"", "Ld La Lu Lv Lw Lr Lt Lx Ls Ly LOc LOb", "Ru Rv Rw Rr Rt Rx Rs Ry"},
        {"B", "La Lu Lv Lw Ls Ly LOb", "Ru Rv Rw Rs Ry"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszNameTo);
        Set(IDC_RANGE_NAME_TO, c.pszNameTo);
        ASSERT_TRUE(m_pDlg->PreReport());
        EXPECT_EQ(Delivered(*m_pDlg->GetDBFile("LOANS")), c.pszLoans);
        EXPECT_EQ(Delivered(*m_pDlg->GetDBFile("RETURNS")), c.pszReturns);
        m_pDlg->PostReport();
    }
}

// The events are written in the order of the table's first key (the
// printer walks that order, so it reads the table's pages one after the
// other), ties in the order the run found them, in every run.
TEST_F(CLoanStatBorrDlgTest, TheEventsAreWrittenInTheOrderOfTheFirstKey)
{
    AddTiedBorrower();
    Open();
    for (int nRun = 0; nRun < 2; ++nRun)
    {
        SCOPED_TRACE(nRun);
        ASSERT_TRUE(m_pDlg->PreReport());
        CLTmp642& table = *m_pDlg->GetTable();
        std::string strWritten;
        table.SetOrderTo(0);
        for (int nType : {0, 2})
        {
            table.SetType(nType);
            for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
                strWritten += (strWritten.empty() ? "" : " ") + Event(table);
        }
        EXPECT_EQ(strWritten, "Ld La Lu Lv Lw Lr Lt Ls LOc LOb Ru Rv Rw Rr Rt Rs");
        m_pDlg->PostReport();
    }
}

// A printer's worker reads the records of a walk of the first order with a
// reader of its own, going to the first of a share and stepping on: each
// step comes to the walk's next record, and the reader answers each record
// as the walk does, however it came to it.
TEST_F(CLoanStatBorrDlgTest, AReaderOfTheFirstOrderStepsThroughTheWalksRecords)
{
    AddTiedBorrower();
    Open();
    ASSERT_TRUE(m_pDlg->PreReport());
    CLTmp642& table = *m_pDlg->GetTable();
    const auto answers = [this](CDBViewOuter& view) -> std::string {
        return Event(view) + " " + view.GetString("BORRNAME").str() + " " +
               view.GetString("CopyBarcode->ResBRLK->TITLE").str() + " " +
               view.GetDate("LENT").Export().str() + " " + std::to_string(view.GetLong("OVERDUEDAYS"));
    };
    ExpectAReaderFollowsTheWalk(
        table, answers,
        [&](CDBViewOuter& reader, const std::vector<long>& vecRecNos, const std::vector<std::string>& vecAnswers) {
            // Gone to out of the walk's sequence, a record answers the same.
            ASSERT_TRUE(reader.GoTo(vecRecNos[1]));
            EXPECT_EQ(answers(reader), vecAnswers[1]);
        });
    m_pDlg->PostReport();
}

// A run's walk of each type in the first order (through the type's
// records by number, as the run wrote them) is the first index's own walk,
// for the table and for a reader from its GoTop; once a record is written
// the table no longer knows where the types lie and walks the index.
TEST_F(CLoanStatBorrDlgTest, AWalkOfATypeInTheFirstOrderIsTheIndexsWalk)
{
    AddTiedBorrower();
    Open();
    ASSERT_TRUE(m_pDlg->PreReport());
    CLTmp642& table = *m_pDlg->GetTable();
    const char* const apszTypes[] = {"L", "LO", "R"};
    const auto indexWalk = [&](int nType) {
        CTempView view;
        view.SetName(kLoanStatBorrFile);
        EXPECT_TRUE(view.Use(0, 1));
        view.SetOrderTo(1);
        view.SetRestrictTo(apszTypes[nType], apszTypes[nType]);
        std::vector<std::string> vecRecords;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            vecRecords.push_back(Record(view));
        return vecRecords;
    };
    const auto walk = [](CDBViewOuter& view) {
        std::vector<std::string> vecRecords;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            vecRecords.push_back(Record(view));
        return vecRecords;
    };
    // A reader keeps to the natural order: its walk from GoTop is the
    // index's only while the records lie in the first order's sequence.
    const auto expectTheIndexsWalk = [&](bool bReader) {
        table.SetOrderTo(1);
        for (int nType : {0, 1, 2})
        {
            SCOPED_TRACE(nType);
            table.SetType(nType);
            const std::vector<std::string> vecIndex = indexWalk(nType);
            ASSERT_FALSE(vecIndex.empty());
            EXPECT_EQ(walk(table), vecIndex);
            EXPECT_EQ(table.GetOrder(), 1);
            EXPECT_TRUE(table.IsEof());
            if (bReader)
            {
                const std::unique_ptr<CDBViewOuter> pReader(table.NewReader());
                ASSERT_TRUE(pReader && pReader->Use(0, 1));
                EXPECT_EQ(walk(*pReader), vecIndex);
            }
            // A step back leaves the walk by numbers for the index's.
            ASSERT_TRUE(table.GoTop());
            if (vecIndex.size() > 1)
            {
                ASSERT_TRUE(table.Skip(1));
                ASSERT_TRUE(table.Skip(-1));
                EXPECT_EQ(Record(table), vecIndex[0]);
                ASSERT_TRUE(table.Skip(1));
                EXPECT_EQ(Record(table), vecIndex[1]);
            }
        }
    };
    expectTheIndexsWalk(true);
    // The last return, written with the first key of all returns: the
    // records no longer lie in the first order's sequence.
    table.SetOrderTo(0);
    table.SetType(2);
    long nLastReturn = -1;
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        nLastReturn = table.RecNo();
    ASSERT_TRUE(table.GoTo(nLastReturn));
    table.Replace("ROLLDESC", "");
    table.Replace("BORRNAME", "A");
    table.ReplaceRecord();
    expectTheIndexsWalk(false);
    table.SetType(2);
    ASSERT_TRUE(table.GoTop());
    EXPECT_EQ(table.RecNo(), nLastReturn);
    m_pDlg->PostReport();
}

// A run writes its events (a loan and a return for each history record)
// in one transaction: a collection that fails part way leaves the table as
// the run before filled it, not half of the new run.
TEST_F(CLoanStatBorrDlgTest, TheEventsOfARunAreWrittenWholeOrNotAtAll)
{
    Open();
    ASSERT_TRUE(m_pDlg->PreReport());
    const std::string strBefore = AllEvents();
    EXPECT_EQ(strBefore, "LOb LOc La Ld Lr Ls Lt Rr Rs Rt");
    m_pDlg->PostReport();
    Set(IDC_RANGE_DATE_FROM, "01/03/2024");
    CDBView::ThrowOnAppendForTest(kLoanStatBorrFile, 3);
    EXPECT_THROW(m_pDlg->PreReport(), CQorException);
    CDBView::ThrowOnAppendForTest(kLoanStatBorrFile, -1);
    EXPECT_EQ(AllEvents(), strBefore);
}

// A history record gives a loan and a return, each with the record's own
// dates; a copy's title is remembered within a run, and the next run reads
// it again.
TEST_F(CLoanStatBorrDlgTest, BothEventsOfAHistoryRecordCarryItsDatesAndTheNextRunReadsTitlesAgain)
{
    Open();
    auto find = [&](const char* pszEvent) {
        CLTmp642& table = *m_pDlg->GetTable();
        table.SetType(pszEvent[0] == 'R' ? 2 : 0);
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            if (Event(table) == pszEvent)
                return true;
        return false;
    };
    ASSERT_TRUE(m_pDlg->PreReport());
    for (const char* pszEvent : {"Ls", "Rs"})
    {
        SCOPED_TRACE(pszEvent);
        ASSERT_TRUE(find(pszEvent));
        CLTmp642& table = *m_pDlg->GetTable();
        EXPECT_EQ(table.GetDate("LENT").Export(-2), CText("10/03/2024"));
        EXPECT_EQ(table.GetDate("DUEDATE").Export(-2), CText("31/03/2024"));
        EXPECT_EQ(table.GetDate("RETURNED").Export(-2), CText("02/04/2024"));
        EXPECT_EQ(table.GetLong("OVERDUEDAYS"), 2);
        EXPECT_EQ(table.GetString("CopyBarcode->ResBRLK->TITLE"), CText("Alpha"));
        EXPECT_EQ(table.GetString("BorrBarcode->SURNAME"), CText("BROWN"));
    }
    m_pDlg->PostReport();

    CResBRLK titles;
    titles.MustUse(1, 1);
    ASSERT_TRUE(titles.Seek(titles.Key("T000000")));
    ASSERT_TRUE(titles.Lock(0, -1));
    titles.Replace("TITLE", "Aleph");
    titles.ReplaceRecord();
    titles.Unlock(-1);

    ASSERT_TRUE(m_pDlg->PreReport());
    for (const char* pszEvent : {"La", "Ls"})
    {
        SCOPED_TRACE(pszEvent);
        ASSERT_TRUE(find(pszEvent));
        EXPECT_EQ(m_pDlg->GetTable()->GetString("CopyBarcode->ResBRLK->TITLE"), CText("Aleph"));
    }
    m_pDlg->PostReport();
}

// A run leaves both indexes unbuilt: "OVERDUELOANS" walks its few records
// in the second order without either, and a seek of the order builds its
// index first and then answers as ever; a build that fails leaves the
// seek right, only slower. A dialog closed erases the table.
TEST_F(CLoanStatBorrDlgTest, TheSecondOrderWalksWithoutItsIndexAndASeekBuildsIt)
{
    Open();
    const auto indexes = [&] {
        const std::filesystem::path file =
            std::filesystem::path(m_pDlg->GetTable()->GetPath().str()) / kLoanStatBorrFile;
        return sqliteprobe::KeySearchCount(file.string());
    };
    ASSERT_TRUE(m_pDlg->PreReport());
    ASSERT_TRUE(m_pDlg->PreReport());
    CDBViewOuter* pOverdue = m_pDlg->GetDBFile("OVERDUELOANS");
    ASSERT_NE(pOverdue, nullptr);
    EXPECT_EQ(Delivered(*pOverdue), "LOb LOc");
    EXPECT_EQ(indexes(), 0) << "the walk needs no index";
    for (auto [pszKey, pszEvent] : {std::pair{"LOP3", "LOc"}, {"LOP2", "LOb"}})
    {
        ASSERT_TRUE(pOverdue->Seek(pszKey)) << pszKey;
        EXPECT_EQ(Event(*pOverdue), pszEvent);
    }
    EXPECT_EQ(indexes(), 1) << "built for the seek";
    m_pDlg->PostReport();

    CDBView::FailIndexCreationForTest(kLoanStatBorrFile, 2);
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(Delivered(*m_pDlg->GetDBFile("LOANS")), "Ld La Lr Lt Ls LOc LOb");
    pOverdue = m_pDlg->GetDBFile("OVERDUELOANS");
    EXPECT_EQ(Delivered(*pOverdue), "LOb LOc");
    ASSERT_TRUE(pOverdue->Seek("LOP3"));
    EXPECT_EQ(Event(*pOverdue), "LOc");
    EXPECT_EQ(indexes(), 0) << "the build failed";
    m_pDlg->PostReport();

    ASSERT_TRUE(m_pDlg->PreReport());
    const std::filesystem::path file = std::filesystem::path(m_pDlg->GetTable()->GetPath().str()) / kLoanStatBorrFile;
    EXPECT_TRUE(std::filesystem::exists(file));
    m_pDlg->DestroyWindow();
    m_pDlg.reset();
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The overdue loans' walk of the second order, put in order by the table
// itself, is the walk of the order's index: borrower codes that differ
// only in case, in a blank or a byte below it within the code, and in
// trailing blanks, loans of one borrower in record order; the loans and
// returns around them left out. A reader of the walk goes to its records.
TEST_F(CLoanStatBorrDlgTest, TheOverdueWalkWithoutTheIndexIsTheIndexsWalk)
{
    Open();
    ASSERT_TRUE(m_pDlg->PreReport());
    CLTmp642& table = *m_pDlg->GetTable();
    const char* const apszCodes[] = {"P2A", "p2", "P2 A", "P2", "P2!", "P2\x01", "P2   ", "P1", "P2", "p2"};
    {
        CDBTransaction transaction(table, "fill");
        table.Zap();
        CIndexesAfterFill indexes(table, 1);
        CLTmp642::CEventWriter writer(table, 4);
        const CDate day(1, 3, 2024);
        long nRecNo = 0;
        const auto add = [&](const char* pszType, const char* pszCode, const char* pszName) {
            writer.Add({pszType, "C1", pszCode, ++nRecNo, false, pszName, "5A", day, day, CDate()});
        };
        add("L", "P2", "ADAMS");
        for (const char* pszCode : apszCodes)
            add("LO", pszCode, nRecNo % 3 == 0 ? "ADAMS" : "BROWN");
        add("R", "P1", "ADAMS");
        writer.Flush();
        indexes.LeaveToBuildApart();
        transaction.Commit();
    }
    table.SetType(1);
    table.SetOrderTo(2);
    std::vector<long> vecWalk;
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        vecWalk.push_back(table.RecNo());
    ASSERT_EQ(vecWalk.size(), std::size(apszCodes));
    const std::unique_ptr<CDBViewOuter> pReader(table.NewReader());
    ASSERT_TRUE(pReader && pReader->Use(0, 1));
    for (const long nRecNo : vecWalk)
    {
        ASSERT_TRUE(pReader->GoTo(nRecNo));
        EXPECT_EQ(pReader->GetString("TYPE"), CText("LO"));
    }
    // The index's own walk, on a view the table does not order itself.
    CTempView view;
    view.SetName(kLoanStatBorrFile);
    ASSERT_TRUE(view.Use(0, 1));
    view.SetOrderTo(2);
    view.SetRestrictTo("LO", "LO");
    std::vector<long> vecIndex;
    for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
        vecIndex.push_back(view.RecNo());
    EXPECT_EQ(vecWalk, vecIndex);
    // A step to the walk's end, then a step past it.
    ASSERT_TRUE(table.GoTop());
    EXPECT_TRUE(table.Skip(static_cast<long>(vecWalk.size()) - 1));
    EXPECT_EQ(table.RecNo(), vecWalk.back());
    EXPECT_FALSE(table.Skip(1));
    EXPECT_TRUE(table.IsEof());
    m_pDlg->PostReport();
}

TEST_F(CLoanStatBorrDlgTest, TheEventTableMakesAKeyOnlyOfOneValueOrOnePrefix)
{
    Open();
    ASSERT_TRUE(m_pDlg->PreReport());
    CLTmp642& table = *m_pDlg->GetTable();
    table.SetOrderTo(2);
    // The value as it is, not padded to the type's width, while no prefix is set.
    EXPECT_EQ(table.Key("L"), CText("L"));
    EXPECT_EQ(table.Key("L", "P1"), CText());
    EXPECT_EQ(table.Key(), CText());
    table.SetKeyPrefix(0, "LO");
    EXPECT_EQ(table.Key(), CText("LO"));
    EXPECT_EQ(table.Key("P2"), CText());
    table.SetKeyPrefix(1, "P2");
    EXPECT_EQ(table.Key(), CText());
    table.ClearKeyPrefixes();
    m_pDlg->PostReport();
}

// A run's events go in a batch at a time, their fields set by place: the
// table holds what appending each event and replacing its fields by name
// holds, field by field, key by key and in the same order, with empty
// dates, text longer than its field (cut at a whole character), numbers
// and events whose keys tie.
TEST_F(CLoanStatBorrDlgTest, EventsWrittenInBatchesAreThoseWrittenOneByOne)
{
    const std::string strLongName = std::string(195, 'A') + "\xC3\xA9" + "BC";
    const std::string strLongRoll = "ROLL CLASS WITH A VERY LONG DESCRIPTION";
    const CDate none, d1(5, 3, 2024), d2(31, 3, 2024), d3(29, 2, 2024);
    const std::vector<CLTmp642::SEvent> aEvents = {
        {"L", "C1", "P1", 1, false, "ADAMS, Pat", "5A RED", d1, d2, none},
        {"LO", "C2", "P2", 2, false, "BROWN, Pat", "5b red", d1, d3, none},
        {"R", "C3", "P3", 7, true, "CARTER, Pat", "5B RED", d3, d2, d1},
        {"R", "C3", "P3", 8, true, "CARTER, Pat", "5B RED", d3, none, d1},
        {"L", "C3", "P3", 8, true, "CARTER, Pat", "5B RED", none, none, none},
        {"L", "C4 WITH A LONG BARCODE", "P4 LONGER THAN ITS FIELD", 1234567890, true, strLongName, strLongRoll, d2,
         d1, d3},
        {"L", "", "", 0, false, "", "", none, none, none},
        {"L", "C1", "P1", 1, false, "ADAMS, Pat", "5A RED", d1, d2, none},
    };
    auto dump = [](CLTmp642& table) {
        std::string str;
        for (int nOrder : {0, 1, 2})
        {
            table.SetOrderTo(nOrder);
            for (int nType : {0, 2})
            {
                table.SetType(nType);
                for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
                {
                    str += std::to_string(table.RecNo()) + " [" + table.GetKey().str() + "]";
                    for (int nField = 0; nField < table.GetFieldCount(); ++nField)
                    {
                        const CText strName = table.GetFieldName(nField);
                        str += " " + strName.str() + "=[" + table.GetString(strName, 0).str() + "]";
                    }
                    str += "\n";
                }
            }
        }
        return str;
    };
    CLTmp642 table;
    ASSERT_NE(table.CreateAndIndex(), 0);
    {
        CDBTransaction transaction(table, "one by one");
        for (const CLTmp642::SEvent& e : aEvents)
        {
            ASSERT_TRUE(table.AppendBlank());
            table.Replace("TYPE", e.pszType);
            table.Replace("BARCODE", std::string(e.strBarcode).c_str());
            table.Replace("BORRCODE", std::string(e.strBorrCode).c_str());
            table.Replace(e.bHistory ? "HISREC" : "LOANREC", std::to_string(e.nRecNo).c_str());
            table.Replace("BORRNAME", std::string(e.strBorrName).c_str());
            table.Replace("ROLLDESC", std::string(e.strRollDesc).c_str());
            table.Replace("LENT", e.lent);
            table.Replace("DUEDATE", e.due);
            table.Replace("RETURNED", e.returned);
            table.ReplaceRecord();
        }
        transaction.Commit();
    }
    const std::string strOneByOne = dump(table);
    EXPECT_NE(strOneByOne.find("=[" + strLongName.substr(0, 195) + " ]"), std::string::npos);
    EXPECT_NE(strOneByOne.find("1234567890"), std::string::npos);
    {
        CDBTransaction transaction(table, "in batches");
        table.Zap();
        // Batches of three: one full, one whose last batch is short.
        CLTmp642::CEventWriter writer(table, 3);
        for (const CLTmp642::SEvent& e : aEvents)
            writer.Add(e);
        writer.Flush();
        transaction.Commit();
    }
    EXPECT_EQ(dump(table), strOneByOne);
    table.Close();
    table.EraseTable(1);
}

TEST_F(CLoanStatBorrDlgTest, ATableThatCannotBeMadeEndsTheDialogWithItsText)
{
    CLTmp642 probe;
    const std::filesystem::path dir = std::filesystem::path(probe.GetPath().str()) / kLoanStatBorrFile;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "keep") << "x";
    m_user.ExpectMessageBox("Unable to create temporary file", IDOK, "File Open", MB_OK | MB_ICONEXCLAMATION);
    m_user.AnswerModal(IDD_LOANSTATBORR, IDOK);
    {
        CLoanStatBorrDlg dlg(nullptr, &m_permission);
        EXPECT_EQ(dlg.DoModal(), 3);
    }
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u) << "the engine's text never shows";
    std::filesystem::remove_all(dir);
}

TEST_F(CLoanStatBorrDlgTest, TheDialogOpensSoundOnTheScreen)
{
    Open();
    EXPECT_TRUE(m_pDlg->GetDlgItem(IDC_642_PRINT)->IsWindowEnabled()) << "the first format at opening";
    EXPECT_EQ(Formats().GetCount(), 1);
    auto* pWindow = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "loan-statistics-by-borrower").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
}

namespace
{

} // namespace

// During a run the dialog's thread waits for the report without handling
// its messages: the printer's threads are answered from what Print found in
// the dialog and from the events gathered, a history record's loan and
// return each with its own line.
TEST_F(CLoanStatBorrDlgTest, ThePrintersThreadsAreAnsweredWithoutTheDialogsThread)
{
    std::vector<std::string> aAsked;
    COffThreadPrinter printer([&](IReportDatabase& db) {
        aAsked.push_back(db.Retrieve("PREFIX").str() + " " + db.Retrieve("layout").str() + " " +
                         db.Retrieve("CRITERIA").str());
        for (const char* pszKind : {"LOANS", "OVERDUELOANS", "RETURNS"})
        {
            CDBViewOuter* pEvents = db.GetDBFile(pszKind);
            for (int bOn = pEvents && pEvents->GoTop(); bOn; bOn = pEvents->Skip(1))
                aAsked.push_back(Event(*pEvents) + " " + pEvents->GetString("BORRNAME").str() + " " +
                                 pEvents->GetString("CopyBarcode->ResBRLK->TITLE").str() + " " +
                                 std::to_string(pEvents->GetLong("OVERDUEDAYS")));
        }
    });
    Open();
    Fill({{IDC_RANGE_DATE_FROM, "01/03/2024"}, {IDC_RANGE_DATE_TO, "31/03/2024"}});
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    GetDlgItemAs<CButton>(m_pDlg.get(), IDC_642_PRINT)->Click();

    EXPECT_TRUE(printer.AnsweredInTime()) << "a question waited for the dialog's thread";
    EXPECT_EQ(aAsked, (std::vector<std::string>{"LSTBOR 01 Date: from 01/03/2024 to 31/03/2024",
                                                "Ld DAVIS, Pat  0", "La ADAMS, Pat Alpha 0",
                                                "Lt CARTER, Pat Beta 0", "Ls BROWN, Pat Alpha 2",
                                                "LOb BROWN, Pat Beta 1", "LOb BROWN, Pat Beta 1",
                                                "Rr EVANS, Pat Delta 3", "Rt CARTER, Pat Beta 0"}));
    // After the run the dialog answers from its controls again: the layout
    // printed is chosen again, ready for the next report.
    EXPECT_EQ(m_pDlg->Retrieve("LAYOUT"), CText("01"));
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText());
    m_pDlg->DestroyWindow();
}

namespace
{

// Names the fixture's first title ("Alpha") pszTitle and gives loan
// nLoan the due date due: a table that seeks or works out its answers now
// finds others than before.
void SetTitleAndDueDate(const char* pszTitle, long nLoan, const CDate& due)
{
    CResBRLK titles;
    titles.MustUse(1, 1);
    ASSERT_TRUE(titles.Seek(titles.Key("T000000")));
    ASSERT_TRUE(titles.Lock(0, -1));
    titles.Replace("TITLE", pszTitle);
    titles.ReplaceRecord();
    titles.Unlock(-1);
    CLLoan loans;
    loans.MustUse(1, 1);
    ASSERT_TRUE(loans.GoTo(nLoan));
    ASSERT_TRUE(loans.Lock(0, -1));
    loans.Replace("DUEDATE", due.DtoS());
    loans.ReplaceRecord();
    loans.Unlock(-1);
}

// Per event: the event, then each name's answer.
std::vector<std::string> Answers(CLTmp642& table, const std::vector<const char*>& vecNames)
{
    std::vector<std::string> vec;
    for (int nType = 0; nType < 3; nType += 2)
    {
        table.SetType(nType);
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        {
            std::string str = table.GetString("TYPE", 1).str() + table.GetString("BARCODE", 1).str();
            for (const char* pszName : vecNames)
                str += "|" + (std::strcmp(pszName, "FINEAMOUNT") == 0 ? std::to_string(table.GetDouble(pszName))
                                                                     : table.GetString(pszName).str());
            vec.push_back(str);
        }
    }
    return vec;
}

} // namespace

// The names a layout asks that the table answers ahead: its links to the
// copies and borrowers, named in any case, and the fine, each once; no
// names from a layout that cannot be read.
TEST_F(CLoanStatBorrDlgTest, TheNamesALayoutAsksAheadAreItsCopyAndBorrowerLinksAndTheFine)
{
    EXPECT_EQ(CLTmp642::NamesAnsweredAhead(".\\RZEMAR\\LSTBOR01.ZMT"),
              (std::vector<std::string>{"CopyBarcode->ResBRLK->TITLE", "FINEAMOUNT"}));
    std::ofstream(CPath::MapPath(".\\RZEMAR\\LSTBOR02.ZMT"))
        << "Mine\nBLOCK LOANS\n  LINE FIELD borrbarcode->SURNAME FIELD CopyBarcode->BARCODE\n"
           "  LINE FIELD LLoan->DUEDATE FIELD CopyBarcode->BARCODE FIELD FINEAMOUNT\tFIELD NoSuchLink->X\n"
           "  LINE FIELD CopyBarcode-> FIELD #FINEAMOUNT\nENDBLOCK\n";
    EXPECT_EQ(CLTmp642::NamesAnsweredAhead(".\\RZEMAR\\LSTBOR02.ZMT"),
              (std::vector<std::string>{"borrbarcode->SURNAME", "CopyBarcode->BARCODE", "FINEAMOUNT"}));
    EXPECT_TRUE(CLTmp642::NamesAnsweredAhead(".\\RZEMAR\\LSTBOR09.ZMT").empty());
    EXPECT_TRUE(CLTmp642::NamesAnsweredAhead("").empty());
}

// A run printed with a layout has what the layout asks of every event's
// copy and loan found while the table fills: the report finds the answers
// of that moment, as it finds the events (a change after it is not seen),
// and they are those the table would have found itself.
TEST_F(CLoanStatBorrDlgTest, ARunWithALayoutFindsItsTitlesAndFinesAhead)
{
    const std::vector<const char*> vecNames = {"CopyBarcode->ResBRLK->TITLE", "FINEAMOUNT"};
    Open();
    ASSERT_TRUE(m_pDlg->PreReport());
    const std::vector<std::string> vecSought = Answers(*m_pDlg->GetTable(), vecNames);
    m_pDlg->PostReport();
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    ASSERT_TRUE(m_pDlg->PreReport());
    SetTitleAndDueDate("Aleph", m_mapLoans['a'], CDate(1, 4, 2024));
    EXPECT_EQ(Answers(*m_pDlg->GetTable(), vecNames), vecSought);
    m_pDlg->PostReport();
    // The next run finds the change.
    ASSERT_TRUE(m_pDlg->PreReport());
    const std::vector<std::string> vecChanged = Answers(*m_pDlg->GetTable(), vecNames);
    EXPECT_NE(vecChanged, vecSought);
    EXPECT_EQ(std::count_if(vecChanged.begin(), vecChanged.end(),
                            [](const std::string& str) { return str.find("|Aleph|") != std::string::npos; }),
              3);
    m_pDlg->PostReport();
}

// Answers sought ahead on one thread or shared among several are each
// barcode's own: names of both links (the link named in any case), a copy
// no longer on file, an event without a barcode and one named only by
// another event's barcode; a loan's fine by its record. Barcodes the
// events do not name are sought when asked, and nothing remains of the
// run before. An object destroyed before the table takes its answers stops
// and joins its threads.
TEST_F(CLoanStatBorrDlgTest, AnswersSoughtAheadAreThoseTheTableWouldSeek)
{
    const std::vector<const char*> vecNames = {"CopyBarcode->ResBRLK->TITLE", "copybarcode->BARCODE",
                                               "BorrBarcode->SURNAME", "FINEAMOUNT"};
    Open();
    ASSERT_TRUE(m_pDlg->PreReport());
    CLTmp642& table = *m_pDlg->GetTable();
    const std::vector<std::string> vecSought = Answers(table, vecNames);
    struct SEvent
    {
        std::string strBarcode, strBorrCode;
        long nLoanRec;
    };
    std::vector<SEvent> vecEvents;
    for (int nType = 0; nType < 3; nType += 2)
    {
        table.SetType(nType);
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            // The copy C1 is named by no event: its answers are sought when asked.
            if (table.GetString("BARCODE", 1) != CText("C1"))
                vecEvents.push_back({table.GetString("BARCODE", 1).str(), table.GetString("BORRCODE", 1).str(),
                                     table.GetLong("LOANREC")});
    }
    vecEvents.push_back({"", "", 0});
    std::vector<std::string> vecNamesAhead(vecNames.begin(), vecNames.end());
    const auto fnEvents = [&](const CLTmp642::CAnswersAhead::FEvent& fnEvent) {
        for (const SEvent& event : vecEvents)
            fnEvent(event.strBarcode, event.strBorrCode, event.nLoanRec);
    };
    for (int nThreads : {1, 3})
    {
        SCOPED_TRACE(nThreads);
        {
            CLTmp642::CAnswersAhead dropped(vecNamesAhead, fnEvents, nThreads);
        }
        CLTmp642::CAnswersAhead ahead(vecNamesAhead, fnEvents, nThreads);
        table.TakeAnswers(ahead);
        SetTitleAndDueDate("Aleph", m_mapLoans['b'], CDate(1, 4, 2024));
        std::vector<std::string> vecExpected = vecSought;
        // Alpha is C1's title, sought when asked.
        for (std::string& str : vecExpected)
            if (const size_t n = str.find("|Alpha|"); n != std::string::npos)
                str.replace(n, 7, "|Aleph|");
        EXPECT_EQ(Answers(table, vecNames), vecExpected);
        SetTitleAndDueDate("Alpha", m_mapLoans['b'], CDate(14, 4, 2024));
    }
    m_pDlg->PostReport();
}

// A worker's reader of a table that took answers sought ahead reads a
// record's barcodes once, as it reaches the record, for every name of
// their link: walked on, gone to out of the walk's sequence and walked on
// again, it answers each record as the table does.
TEST_F(CLoanStatBorrDlgTest, AReaderAnswersAsTheTableWithAnswersSoughtAhead)
{
    const std::vector<const char*> vecNames = {"CopyBarcode->ResBRLK->TITLE", "BorrBarcode->SURNAME",
                                               "copybarcode->BARCODE", "BorrBarcode->GIVENNAME"};
    Open();
    ASSERT_TRUE(m_pDlg->PreReport());
    CLTmp642& table = *m_pDlg->GetTable();
    std::vector<std::pair<std::string, std::string>> vecCodes;
    for (int nType = 0; nType < 3; nType += 2)
    {
        table.SetType(nType);
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            vecCodes.emplace_back(table.GetString("BARCODE", 1).str(), table.GetString("BORRCODE", 1).str());
    }
    CLTmp642::CAnswersAhead ahead(
        std::vector<std::string>(vecNames.begin(), vecNames.end()),
        [&vecCodes](const CLTmp642::CAnswersAhead::FEvent& fnEvent) {
            for (const auto& [strBarcode, strBorrCode] : vecCodes)
                fnEvent(strBarcode, strBorrCode, 0);
        },
        2);
    table.TakeAnswers(ahead);
    const auto answers = [&vecNames](CDBViewOuter& view) {
        std::string str = view.GetString("BARCODE", 1).str();
        for (const char* pszName : vecNames)
            str += "|" + view.GetString(pszName).str();
        return str;
    };
    ExpectAReaderFollowsTheWalk(
        table, answers,
        [&](CDBViewOuter& reader, const std::vector<long>& vecRecNos, const std::vector<std::string>& vecAnswers) {
            ASSERT_TRUE(reader.GoTo(vecRecNos[2]));
            EXPECT_EQ(answers(reader), vecAnswers[2]);
            ASSERT_TRUE(reader.GoTo(vecRecNos[0]));
            EXPECT_EQ(answers(reader), vecAnswers[0]);
            ASSERT_TRUE(reader.Skip(1));
            EXPECT_EQ(answers(reader), vecAnswers[1]);
        });
    m_pDlg->PostReport();
}

// The answers a run remembers per barcode: many barcodes (the store grows
// many times over), barcodes of every length up to the longest a slot holds
// and past it, answers as long as a slot holds and longer, an empty answer,
// and a barcode told apart from one that begins the same way.
TEST(CLTmp642Answers, EveryBarcodeFindsItsOwnAnswerHoweverManyThereAre)
{
    CLTmp642::CAnswers answers;
    CText strAnswer("left as it was");
    EXPECT_FALSE(answers.Find("C0000001", strAnswer));
    EXPECT_EQ(strAnswer, CText("left as it was"));

    // Up to some 70 characters: a slot holds an answer of 40 itself.
    auto answerOf = [](int n) {
        return n % 7 == 0 ? std::string() : "Title " + std::to_string(n * 31) + std::string(n % 60, 'x');
    };
    auto barcodeOf = [](int n) {
        // Padded to 1 to 20 characters: a slot holds 15.
        const std::string strDigits = std::to_string(n);
        const size_t nLength = static_cast<size_t>(n % 20) + 1;
        return nLength > strDigits.size() ? std::string(nLength - strDigits.size(), 'C') + strDigits : strDigits;
    };
    std::map<std::string, std::string> mapExpected;
    for (int n = 0; n < 5000; ++n)
        if (mapExpected.emplace(barcodeOf(n), answerOf(n)).second)
            answers.Add(barcodeOf(n), CText(answerOf(n)));
    ASSERT_GT(mapExpected.size(), 2000U);
    for (const auto& [strBarcode, strExpected] : mapExpected)
    {
        SCOPED_TRACE(strBarcode);
        ASSERT_TRUE(answers.Find(strBarcode, strAnswer));
        EXPECT_EQ(strAnswer.str(), strExpected);
    }
    for (const char* pszOther : {"C", "CC", "X0000001", "CCCCCCCCCCCCCCCCCCCCCCCCC"})
    {
        if (!mapExpected.count(pszOther))
        {
            EXPECT_FALSE(answers.Find(pszOther, strAnswer)) << pszOther;
        }
    }
}
