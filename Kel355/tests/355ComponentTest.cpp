// The change-log applier: a log of real edits replayed onto a copy of the
// library as it was before gives the same tables; hand-made logs show each
// check of the replay and its report lines; a failing or killed replay
// keeps whole batches and a second replay completes it.
#include "355Component.h"

#include "QORDB32/DBField.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LCstEvent.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/OSysrep.h"
#include "VUMAX32/Operator.h"
#include "VUMAX32/TempView.h"
#include "testing/ChangeLogReplay.h"
#include "testing/ChildProcess.h"
#include "testing/Library.h"
#include "testing/RecordingProgress.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Replays change logs, written by the engine or by hand, through a real applier and compares the
// tables, error count and report lines with what each log should give. Nearly all the tests reach
// the applier through Replay, which builds a new one for each run and returns its outcome as a
// plain struct. Snapshot, Field and NextRecNo then read the tables through views of their own.
// Batch limits and refused appends are process-wide settings, so a test that changes one puts it
// back before later work. Table states are saved and restored with ExportTables and ImportTables
// around a replay.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{
// The parent test sets both variables for the child process it starts. C355ReplayChild.Run skips
// itself when the home is not set, so an ordinary run of all tests passes it by.
constexpr const char* kEnvHome = "KEL355_CHILD_HOME";
constexpr const char* kEnvMarker = "KEL355_CHILD_MARKER";

// A table of this test's own in the process's temporary folder, erased at
// the end.
class CScratchTable : public CTempView
{
public:
    // A gtest ASSERT cannot stand in a constructor, as it returns a value-less result, so a table
    // that cannot be made is thrown as an exception and fails the test that way.
    CScratchTable(const char* pszName, const std::vector<CDBField>& aFields)
    {
        SetName(pszName);
        SetLogFile(0);
        SetNumberOfIndices(0);
        if (!CreateTable(aFields))
            throw CQorException(4, "The test table could not be made");
        MustUse(1, 1);
    }
    // The table is closed before it is erased. Erasing it here also lets the next object of the
    // same class make a table of the same name, as the loop over hand-made cases does.
    ~CScratchTable() override
    {
        Close();
        (void)EraseTable(1);
    }
};

class CReportTable : public CScratchTable
{
public:
    // LINE is the field name the applier writes its report text to, so the name is part of the
    // contract with the caller.
    CReportTable() : CScratchTable("LRPT355", {CDBField("LINE", 'C', 160)}) {}

    // Moves this view's own position. An empty table makes GoTop give 0, and the result is an
    // empty vector.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> a;
        for (int bOn = GoTop(); bOn; bOn = Skip(1))
            a.push_back(GetString("LINE").str());
        return a;
    }
};

// One log record. The record number is that of the target table, not of the log. A blank type
// marks a continuation, and the data of an edit is the old value, a bar and the new value.
struct SLogLine
{
    const char* pszType;
    long nRecNo;
    const char* pszTable;
    long nOperator;
    const char* pszField;
    // A std::string rather than a pointer, because the three-record case fills it in at run time
    // with pieces cut from a longer value.
    std::string strData;
};

// A change log written by hand, laid out as the engine writes its own.
class CHandLog : public CScratchTable
{
public:
    // The table name comes back as the log's alias at the start of each expected report line, and
    // lines are numbered from 1 in the order given: the second element is "LOG355 Record 2". DATA
    // takes 60 characters, so a longer edit must be split by the test itself.
    explicit CHandLog(const std::vector<SLogLine>& aLines)
        : CScratchTable("LOG355", {CDBField("TYPE", 'C', 1), CDBField("RECNO", 'N', 10), CDBField("FNAME", 'C', 8),
                                   CDBField("OPERATOR", 'N', 6), CDBField("FLDNAME", 'C', 10),
                                   CDBField("DATA", 'C', 60)})
    {
        for (const SLogLine& line : aLines)
        {
            if (!AppendBlank())
                throw CQorException(4, "The test log could not be written");
            Replace("TYPE", line.pszType);
            Replace("RECNO", line.nRecNo);
            Replace("FNAME", line.pszTable);
            Replace("OPERATOR", line.nOperator);
            Replace("FLDNAME", line.pszField);
            Replace("DATA", line.strData.c_str());
            ReplaceRecord();
        }
    }
};

struct SRunResult
{
    // The applier's own code: 1 for a completed replay, 0 for a failed one and 2 for one stopped
    // between batches.
    int nSucceeded;
    int nErrors;
    std::string strReason;
};

// Runs one replay with indices on, so that a pack or zap in the log also reindexes its table. A
// null report is allowed: problems are then counted but not written.
SRunResult Replay(CDBViewOuter& log, CDBViewOuter* pReport, IProgress* pProgress = nullptr)
{
    C355Component applier;
    auto* pApplier = static_cast<ILogApplier*>(applier.ConvertTo("ILogApplier"));
    pApplier->SetLogFile(&log);
    pApplier->SetReportFile(pReport);
    pApplier->SetProgress(pProgress);
    (void)pApplier->SetIndices(true);
    // Do gives true for a replay that fails as well, since the failure tests come through here
    // too. Whether the replay worked is told by m_bSucceeded, and the cause by GetReason.
    EXPECT_TRUE(applier.Do(true));
    return {applier.m_bSucceeded, pApplier->GetErrors(), applier.GetReason().str()};
}

// Every record a table ever numbered that is still there: number, deleted
// mark and every field at full width.
std::vector<std::string> Snapshot(const char* pszTable)
{
    CDBViewOuter table;
    table.SetName(pszTable);
    table.MustUse(0, 1);
    std::vector<std::string> a;
    // The next number lies one past the highest ever given, so the loop also reaches records that
    // stand after a gap.
    const long nNext = table.GetNextRecNo();
    for (long n = 1; n < nNext; ++n)
    {
        // Numbers whose records a pack or zap removed are passed over. The number is written into
        // each row, so two tables with different gaps still compare as different.
        if (!table.GoTo(n))
            continue;
        std::string strRow = std::to_string(n) + (table.IsDeleted() ? "*" : " ");
        for (int f = 0; f < table.GetFieldCount(); ++f)
            strRow += "|" + table.GetString(table.GetFieldName(f), 0).str();
        a.push_back(strRow);
    }
    return a;
}

// Days of March 2027, the month SetUp fixes as today. Due(1) is the date a log writes as 20270301.
CDate Due(int nDay) { return CDate(nDay, 3, 2027); }

// A status as long as its field, so that an edit of it needs two log records.
const std::string kShelf = "On the shelf in the main hall.";

class C355ComponentTest : public CLibraryTest
{
protected:
    // The hand-made logs count on these record numbers: three loans, so the next append there is
    // number 4, three copies with the same status, one operator and one cost event. Adding a
    // record here shifts the expected results of those cases.
    void SetUp() override
    {
        Library().SetToday(1, 3, 2027);
        for (const char* pszCopy : {"C1", "C2", "C3"})
            Library().AddCopy(pszCopy, "T1", {{"STATUSDESC", kShelf.c_str()}});
        CLLoanhis history;
        history.MustUse(1, 1);
        for (int i = 1; i <= 3; ++i)
            CLibraryBuilder::AddRecord(history,
                                       {{"BORRCODE", "B1"}, {"BARCODE", "C1"}, {"DUEDATE", Due(i).DtoS()},
                                        {"RENEWED", "1"}},
                                       {});
        COperator operators;
        operators.MustUse(1, 1);
        CLibraryBuilder::AddRecord(operators, {{"INIT", "AB"}, {"NAME", "Anne"}}, {});
        CLCstEvent events;
        events.MustUse(1, 1);
        CLibraryBuilder::AddRecord(events, {{"COSTTYPE", "LOST"}, {"EVENT", "L"}}, {});
    }
};

// Writes through the engine, under change logs, a change of every kind the
// log knows.
void MakeLoggedChanges()
{
    {
        CLLoanhis history;
        history.MustUse(1, 1);
        ASSERT_TRUE(history.OpenLogFile("history"));
        // Takes number 4, after the three loans of SetUp.
        ASSERT_TRUE(history.AppendBlank());
        history.Replace("BORRCODE", "B7");
        history.Replace("DUEDATE", Due(20));
        history.Replace("RENEWED", 2L);
        history.ReplaceRecord();
        ASSERT_TRUE(history.GoTo(1));
        history.Replace("BORRCODE", "B2");
        // An empty date leaves nothing after the bar in the log, which the replay must turn back
        // into an empty date.
        history.Replace("DUEDATE", CDate());
        history.Replace("ITEMSLENT", 3L);
        history.ReplaceRecord();
        ASSERT_TRUE(history.GoTo(2));
        history.Delete();
        ASSERT_TRUE(history.GoTo(3));
        // Record 3 is deleted and recalled before the pack, so the pack removes record 2 alone. A
        // replay that missed the recall would lose record 3 as well.
        history.Delete();
        ASSERT_TRUE(history.Recall(3));
        history.Pack();
        // An append after the pack shows whether the replayed table goes on numbering from the
        // same place as the original.
        ASSERT_TRUE(history.AppendBlank());
        history.Replace("BORRCODE", "B8");
        history.ReplaceRecord();
        history.CloseLogFile();
    }
    {
        CCopyBarcode copies;
        copies.MustUse(1, 1);
        ASSERT_TRUE(copies.OpenLogFile("copies"));
        ASSERT_TRUE(copies.Seek(copies.Key("C2")));
        // Old and new value together do not fit one log record.
        copies.Replace("STATUSDESC", "Sent away to be rebound at the bindery");
        copies.Replace("ISBOOKHIRE", true);
        copies.ReplaceRecord();
        copies.CloseLogFile();
    }
    {
        CLCstEvent events;
        events.MustUse(1, 1);
        ASSERT_TRUE(events.OpenLogFile("events"));
        // This table's name has nine letters and FNAME holds eight, so the log names it LCSTEVEN.
        // The replay reaches the right table only because the applier turns that back into
        // LCSTEVENT.
        events.Zap();
        ASSERT_TRUE(events.AppendBlank());
        events.Replace("COSTTYPE", "DAMAGED");
        events.Replace("EVENT", "D");
        events.ReplaceRecord();
        events.CloseLogFile();
    }
}

// The tables MakeLoggedChanges alters. Their order matters, because the snapshots are matched to
// them by index and the first must be LLoanhis.
const std::vector<CText> kTables{"LLoanhis", "LBaritem", "LCSTEVENT"};

// Saves the tables, makes the logged changes and takes snapshots, then restores the tables and
// lets the replay bring them forward again. The change log is not among the restored tables, so
// its records are still there to replay.
TEST_F(C355ComponentTest, LogOfRealEditsReplaysOntoTheCopyBeforeThemToTheSameTables)
{
    const std::string strBefore = Library().GetHome() + "/before.db";
    CDBViewOuter::ExportTables(kTables, strBefore.c_str());
    MakeLoggedChanges();
    // An ASSERT in a helper function returns only from the helper, so the test has to ask whether
    // one failed and leave by itself.
    if (HasFatalFailure())
        return;
    std::vector<std::vector<std::string>> aAfter;
    for (const CText& strTable : kTables)
        aAfter.push_back(Snapshot(strTable));
    CDBViewOuter::ImportTables(strBefore.c_str());
    // Proves that the import undid the changes. Without this check a replay that did nothing could
    // pass the comparison below.
    ASSERT_NE(Snapshot("LLoanhis"), aAfter[0]);

    CDBViewOuter log(CChangeLog::Definition());
    log.MustUse(0, 1);
    CReportTable report;
    CRecordingProgress progress;
    const SRunResult result = Replay(log, &report, &progress);
    EXPECT_EQ(result.nSucceeded, 1) << result.strReason;
    EXPECT_EQ(result.nErrors, 0);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(report.Lines().empty()) << report.Lines().front();
    for (size_t i = 0; i < kTables.size(); ++i)
        EXPECT_EQ(Snapshot(kTables[i]), aAfter[i]) << kTables[i].str();
    // Each log record counts as one step, brackets and continuations included. An edit reads ahead
    // for its continuations but returns to its own record, so none is stepped over or counted
    // twice.
    EXPECT_EQ(progress.m_nTotal, log.RecCount());
    EXPECT_EQ(progress.m_nSteps, log.RecCount());
    EXPECT_EQ(progress.m_nEnds, 1);
}

struct SEdgeCase
{
    const char* pszName;
    std::vector<SLogLine> aLog;
    int nErrors;
    std::vector<std::string> aReport;
    // Runs after the replay and before the tables are restored, so it sees what the replay left.
    // It may be null.
    std::function<void()> fnCheck;
};

std::string Field(const char* pszTable, long nRecNo, const char* pszField)
{
    CDBViewOuter table;
    table.SetName(pszTable);
    table.MustUse(0, 1);
    return table.GoTo(nRecNo) ? table.GetString(pszField).str() : "<none>";
}

long NextRecNo(const char* pszTable)
{
    CDBViewOuter table;
    table.SetName(pszTable);
    table.MustUse(0, 1);
    return table.GetNextRecNo();
}

TEST_F(C355ComponentTest, HandMadeLogsShowEachCheckAndItsReportLine)
{
    // 30 characters of old value, the bar and 100 of new value make 131, which the loop below cuts
    // into pieces of 60, 60 and 11.
    const std::string strValue = kShelf + "|" + std::string(100, 'Y');
    // Each case starts from the tables of SetUp. For the missing append, the next number is 4 and
    // the log says 5: the append makes record 4, the gap is reported once, and a second append
    // reaches 5, leaving 6 as next. For the append already made, next number 4 is above the logged
    // 2, so nothing is added.
    const std::vector<SEdgeCase> aCases{
        {"brackets and continuations open no table",
         {{"O", 0, "NOSUCH", 1, "", "title"}, {"C", 0, "NOSUCH", 1, "", ""}, {"K", 0, "NOSUCH", 1, "", ""},
          {" ", 1, "NOSUCH", 1, "X", "a|b"}},
         0, {}, nullptr},
        {"an edit without a bar empties the field",
         {{"E", 1, "LLOANHIS", 1, "BORRCODE", "B1"}, {"E", 1, "LLOANHIS", 1, "DUEDATE", "20270301"}},
         0, {},
         [] {
             // With no bar in the data, all of it is the old value and the new value stays empty.
             // The old values match the fields, so no error is counted.
             EXPECT_EQ(Field("LLoanhis", 1, "BORRCODE"), "");
             EXPECT_EQ(Field("LLoanhis", 1, "DUEDATE"), "");
         }},
        {"an edit over three records with another operator between is gathered whole",
         {{"E", 2, "LBARITEM", 1, "STATUSDESC", ""},  // replaced below
          {"D", 2, "LLOANHIS", 2, "", ""},
          {" ", 2, "LBARITEM", 1, "STATUSDESC", ""},
          {"A", 4, "LLOANHIS", 2, "", ""},
          {" ", 2, "LBARITEM", 1, "STATUSDESC", ""}},
         0, {},
         [] {
             // The 100 characters gathered are cut to the field's 30. The edit reads log records
             // 1, 3 and 5, skips the other operator's 2 and 4, and then returns to 1, so the main
             // loop still applies the delete and the append.
             EXPECT_EQ(Field("LBaritem", 2, "STATUSDESC"), std::string(30, 'Y'));
             EXPECT_EQ(NextRecNo("LLoanhis"), 5);
             CDBViewOuter history;
             history.SetName("LLoanhis");
             history.MustUse(0, 1);
             ASSERT_TRUE(history.GoTo(2));
             EXPECT_TRUE(history.IsDeleted());
         }},
        {"missing append",
         {{"A", 5, "LLOANHIS", 1, "", ""}}, 1, {"LOG355 Record 1 LLOANHIS Missing append"},
         [] { EXPECT_EQ(NextRecNo("LLoanhis"), 6); }},
        {"already appended",
         {{"A", 2, "LLOANHIS", 1, "", ""}}, 1, {"LOG355 Record 1 LLOANHIS Already appended"},
         [] { EXPECT_EQ(NextRecNo("LLoanhis"), 4); }},
        {"record does not exist",
         {{"D", 9, "LLOANHIS", 1, "", ""}, {"E", 9, "LLOANHIS", 1, "BORRCODE", "B1|B2"}}, 2,
         {"LOG355 Record 1 LLOANHIS Record does not exist", "LOG355 Record 2 LLOANHIS Record does not exist"},
         nullptr},
        {"mismatches are reported and the edit applied",
         {{"E", 1, "LLOANHIS", 1, "BORRCODE", "XX|B9"},
          {"E", 1, "LLOANHIS", 1, "DUEDATE", "20270309|20270410"},
          {"E", 1, "LLOANHIS", 1, "RENEWED", "4|5"},
          {"E", 1, "LBARITEM", 1, "ISBOOKHIRE", "T|T"},
          {"E", 2, "LLOANHIS", 1, "RENEWED", "1.00|7"}},
         4,
         {"LOG355 Record 1 LLOANHIS BORRCODE Edit data mismatch XX|B9",
          "LOG355 Record 2 LLOANHIS DUEDATE Edit data mismatch 20270309|20270410",
          "LOG355 Record 3 LLOANHIS RENEWED Edit data mismatch 4|5",
          "LOG355 Record 4 LBARITEM ISBOOKHIRE Edit data mismatch T|T"},
         [] {
             EXPECT_EQ(Field("LLoanhis", 1, "BORRCODE"), "B9");
             EXPECT_EQ(Field("LLoanhis", 1, "DUEDATE"), "20270410");
             EXPECT_EQ(Field("LLoanhis", 1, "RENEWED"), "5");
             // The fifth edit adds no mismatch: numbers are compared by value, and 1.00 equals the
             // stored 1. That is why five edits give four errors.
             EXPECT_EQ(Field("LLoanhis", 2, "RENEWED"), "7");
             EXPECT_EQ(Field("LBaritem", 1, "ISBOOKHIRE"), "T");
         }},
        {"a blank one-character field takes the edit without a mismatch",
         {{"E", 1, "LLOANHIS", 1, "LOANTYPE", "A|B"}}, 0, {},
         [] { EXPECT_EQ(Field("LLoanhis", 1, "LOANTYPE"), "B"); }},
        {"the operator table reports no text mismatch",
         {{"E", 1, "OPERATOR", 1, "NAME", "Bob|Carol"}}, 0, {},
         [] { EXPECT_EQ(Field("Operator", 1, "NAME"), "Carol"); }},
        {"a failed recall counts without a line",
         {{"R", 9, "LLOANHIS", 1, "", ""}}, 1, {}, nullptr},
        {"the short name of the cost events",
         {{"A", 2, "LCSTEVEN", 1, "", ""}, {"E", 2, "LCSTEVEN", 1, "EVENT", "|X"}}, 0, {},
         [] { EXPECT_EQ(Field("LCSTEVENT", 2, "EVENT"), "X"); }},
    };
    for (const SEdgeCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const std::string strBefore = Library().GetHome() + "/case.db";
        CDBViewOuter::ExportTables({"LLoanhis", "LBaritem", "LCSTEVENT", "Operator"}, strBefore.c_str());
        std::vector<SLogLine> aLog = c.aLog;
        // The case is found by its name, so renaming it would leave its three data pieces empty.
        if (std::string(c.pszName).find("three records") != std::string::npos)
        {
            aLog[0].strData = strValue.substr(0, 60);
            aLog[2].strData = strValue.substr(60, 60);
            aLog[4].strData = strValue.substr(120);
        }
        {
            // The inner block erases the log and report tables before the next case makes new ones
            // under the same names.
            CHandLog log(aLog);
            CReportTable report;
            const SRunResult result = Replay(log, &report);
            EXPECT_EQ(result.nSucceeded, 1) << result.strReason;
            EXPECT_EQ(result.nErrors, c.nErrors);
            EXPECT_EQ(report.Lines(), c.aReport);
            if (c.fnCheck)
                c.fnCheck();
        }
        CDBViewOuter::ImportTables(strBefore.c_str());
    }
}

TEST_F(C355ComponentTest, FullReportTableEndsWithReportFull)
{
    CHandLog log({{"D", 8, "LLOANHIS", 1, "", ""}, {"D", 9, "LLOANHIS", 1, "", ""}});
    CReportTable report;
    CDBView::FailAppendsForTest(report.GetName(), 0);
    ASSERT_TRUE(report.AppendBlank());
    report.Replace("LINE", "earlier line");
    report.ReplaceRecord();
    // Refusals start only after one line is stored, because the applier needs a last line to
    // overwrite when the table cannot grow. Ten refusals outlast the two lines this log reports.
    CDBView::FailAppendsForTest(report.GetName(), 10);
    const SRunResult result = Replay(log, &report);
    CDBView::FailAppendsForTest(report.GetName(), 0);
    EXPECT_EQ(result.nErrors, 2);
    // Both problems overwrite the same last line, so the earlier text is gone, while the error
    // count still holds both.
    EXPECT_EQ(report.Lines(), std::vector<std::string>{"Report full"});
}

TEST_F(C355ComponentTest, UnknownTableAndRefusedAppendFailTheRunAndKeepEarlierBatches)
{
    {
        // One batch: the append before the failure is rolled back with it.
        CHandLog log({{"A", 4, "LLOANHIS", 1, "", ""}, {"D", 1, "NOSUCH", 1, "", ""}});
        const SRunResult result = Replay(log, nullptr);
        EXPECT_EQ(result.nSucceeded, 0);
        EXPECT_EQ(result.strReason, "The following file could not be accessed\nNOSUCH.D");
        // The record number is given back along with the rolled-back append: 4 is the next one
        // again.
        EXPECT_EQ(NextRecNo("LLoanhis"), 4);
    }
    // Puts each log record in its own transaction, so the first append is committed before the
    // second one fails.
    C355Component::SetBatchLimit(1);
    {
        CHandLog log({{"A", 4, "LLOANHIS", 1, "", ""}, {"A", 5, "LLOANHIS", 1, "", ""}});
        CDBView::FailAppendsForTest("LLoanhis", 0);
        CRecordingProgress progress;
        // The step is reported after its record has been applied, so record 4 is already in when
        // the refusals begin. A hundred of them outlast the applier's three tries at record 5.
        progress.m_fnOnStep = [](long nStep) {
            if (nStep == 1)
                CDBView::FailAppendsForTest("LLoanhis", 100);
        };
        const SRunResult result = Replay(log, nullptr, &progress);
        CDBView::FailAppendsForTest("LLoanhis", 0);
        EXPECT_EQ(result.nSucceeded, 0);
        EXPECT_EQ(result.strReason, "A record could not be added to LLOANHIS");
        // The progress is ended once on a failure too, as the applier does it from a destructor.
        EXPECT_EQ(progress.m_nEnds, 1);
    }
    C355Component::SetBatchLimit(0);
    // The first batch (record 4) stayed; record 5 was refused.
    EXPECT_EQ(NextRecNo("LLoanhis"), 5);
}

// A report table of the library's own keeps every line the error count
// counts: those of the batch that fails too, which is rolled back without
// them, as are those of the batches before it.
TEST_F(C355ComponentTest, ALibraryReportTableKeepsTheLinesOfTheBatchThatFails)
{
    const auto lines = [] {
        COSysrep report;
        report.MustUse(0, 1);
        std::vector<std::string> a;
        for (int bOn = report.GoTop(); bOn; bOn = report.Skip(1))
            a.push_back(report.GetString("LINE").AllTrim().str());
        return a;
    };
    // With 0 the default limit holds, and the two lines normally wait in the failing batch and are
    // written as the failure unwinds. With 1 each line is written after its own batch commits.
    // Both ways must leave the same report.
    for (int nBatch : {0, 1})
    {
        SCOPED_TRACE(nBatch);
        {
            COSysrep report;
            report.MustUse(1, 1);
            // Clears the lines the previous pass left in the library's report table.
            report.Zap();
        }
        C355Component::SetBatchLimit(nBatch);
        CHandLog log({{"D", 98, "LLOANHIS", 1, "", ""},
                      {"D", 99, "LLOANHIS", 1, "", ""},
                      {"D", 1, "NOSUCH", 1, "", ""}});
        // Declared outside the block so that the report view is closed before the lines are read
        // back through a new one.
        SRunResult result;
        {
            COSysrep report;
            report.MustUse(1, 1);
            result = Replay(log, &report);
        }
        C355Component::SetBatchLimit(0);
        EXPECT_EQ(result.nSucceeded, 0);
        EXPECT_EQ(result.nErrors, 2);
        EXPECT_EQ(lines(), (std::vector<std::string>{"LOG355 Record 1 LLOANHIS Record does not exist",
                                                     "LOG355 Record 2 LLOANHIS Record does not exist"}));
    }
}

TEST_F(C355ComponentTest, AnswersItsCallersAndIsNotRunnableWithoutALog)
{
    std::unique_ptr<CQorComponent> pComponent(GetMenuComponent(0));
    ASSERT_NE(pComponent, nullptr);
    EXPECT_STREQ(pComponent->GetID(), "355");
    EXPECT_EQ(GetMenuComponent(1), nullptr);
    auto* pApplier = static_cast<ILogApplier*>(pComponent->ConvertTo("ILogApplier"));
    ASSERT_NE(pApplier, nullptr);
    // Without a log Pre gives false, so Do refuses to run. Replay's callers see true even for a
    // failed run.
    EXPECT_FALSE(pComponent->Do(true));
    CReportTable report;
    // The setter returns the table set before, which is null the first time.
    EXPECT_EQ(pApplier->SetReportFile(&report), nullptr);
    EXPECT_EQ(pApplier->GetReportFile(), &report);
}

// The replay in a child process, stopped for ever in the middle of its
// second batch so that the test can kill it there.
TEST(C355ReplayChild, Run)
{
    // A plain TEST without the library fixture, because the child must work on the parent's
    // library and not on one of its own.
    const char* pszHome = std::getenv(kEnvHome);
    if (!pszHome)
        GTEST_SKIP() << "run only as the child of another test";
    CPath::SetHome(pszHome);
    const std::string strMarker = std::getenv(kEnvMarker);
    C355Component::SetBatchLimit(10);
    CDBViewOuter log(CChangeLog::Definition());
    log.MustUse(0, 1);
    CRecordingProgress progress;
    progress.m_fnOnStep = [&](long nStep) {
        // With batches of ten, step 15 falls inside the second: the first is committed, and five
        // records of the second are applied but not yet committed.
        if (nStep != 15)
            return;
        // The signal goes out before the process stops, as the parent is waiting for it and kills
        // the child only then.
        CChildSignal::Raise(strMarker);
        CChildProcess::StayUntilReleased();
    };
    (void)Replay(log, nullptr, &progress);
    std::_Exit(0);
}

TEST_F(C355ComponentTest, ReplayKilledMidwayKeepsWholeBatchesAndASecondReplayCompletesIt)
{
    const std::string strBefore = Library().GetHome() + "/before.db";
    CDBViewOuter::ExportTables({"LLoanhis"}, strBefore.c_str());
    {
        CLLoanhis history;
        history.MustUse(1, 1);
        ASSERT_TRUE(history.OpenLogFile("many"));
        // Each round logs an append and one edit, giving records 4 to 33, far more than the two
        // batches the child gets into.
        for (int i = 0; i < 30; ++i)
        {
            ASSERT_TRUE(history.AppendBlank());
            history.Replace("BORRCODE", ("K" + std::to_string(i)).c_str());
            history.ReplaceRecord();
        }
        history.CloseLogFile();
    }
    const std::vector<std::string> aAfter = Snapshot("LLoanhis");
    CDBViewOuter::ImportTables(strBefore.c_str());

    CChildSignal stopped(Library().GetHome() + "/stopped.fifo");
    ASSERT_TRUE(stopped.IsReady());
    const std::string& strMarker = stopped.GetPath();
    CChildProcess child;
    // The name must match the child test above exactly, since it selects what the new process
    // runs.
    ASSERT_TRUE(child.StartSelf("C355ReplayChild.Run", {{kEnvHome, Library().GetHome()}, {kEnvMarker, strMarker}}));
    ASSERT_TRUE(stopped.Wait(60000)) << "the replay did not reach its second batch";
    child.Kill();

    // The log opens with a bracket, then each record is an append and its
    // field: the first batch of ten made five records and filled four, and
    // the second batch was rolled back.
    const std::vector<std::string> aKilled = Snapshot("LLoanhis");
    // Three loans from SetUp and the five appends of the committed batch. A record from the second
    // batch would make the count higher.
    EXPECT_EQ(aKilled.size(), 3u + 5u);

    CDBViewOuter log(CChangeLog::Definition());
    log.MustUse(0, 1);
    CReportTable report;
    // Appends 4 to 8 are found already made, five errors, and the fields of records 4 to 7 no
    // longer hold the blank old value, four more. Record 8 was appended but not yet filled, so its
    // edit matches, and from record 9 on the log applies as if for the first time.
    const SRunResult result = Replay(log, &report);
    EXPECT_EQ(result.nSucceeded, 1) << result.strReason;
    // The five appends made are recognised; the four fields filled are
    // reported as not blank any more and written again.
    EXPECT_EQ(result.nErrors, 9);
    EXPECT_EQ(Snapshot("LLoanhis"), aAfter);
    // The test library's own replay of the log (appends and edits only)
    // agrees with the table the applier left.
    CLLoanhis history;
    history.MustUse(0, 1);
    EXPECT_EQ(ReplayChangeLog({{"LLOANHIS", &history, 3}}), std::vector<std::string>{});
}

} // namespace
