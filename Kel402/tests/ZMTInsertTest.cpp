// Running layouts over a library: master and detail blocks over two views,
// empty views, the INSERT options, values the dialog retrieves, library
// parameters and the user's abort in the middle of a run.
#include "LayoutRun.h"

#include "QORDB32/DBView.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using Units = std::vector<std::string>;

// KEL402_TEST_LAYOUTS is a string fixed at compile time, so the layout files are found whatever
// the working directory, as long as it holds an absolute path.
std::string TestLayout(const char* pszName)
{
    return std::string(KEL402_TEST_LAYOUTS) + "/" + pszName;
}

// A dialog with the borrowers ("BORROWERS") and, for the current borrower,
// their loans ("LOANS"), as a report dialog registers them.
class CZMTInsertTest : public CLibraryTest
{
protected:
    // The fixed date keeps the printed dates the same on every run. A block runs over a view when
    // its name is a key of m_mapViews, so the names used here must match the BLOCK names in the
    // layouts. The callback runs when a view is asked for; it narrows the loans to the barcode the
    // master view stands on at that moment, which is why the detail INSERT has to ask again for
    // each borrower.
    void SetUp() override
    {
        Library().SetToday(1, 3, 2027);
        m_db.m_mapViews["BORROWERS"] = &m_borrowers;
        m_db.m_mapViews["LOANS"] = &m_loans;
        m_db.m_mapValues["CRITERIA"] = "All borrowers";
        // The loans follow the borrower the master block stands on.
        m_db.m_pfnOnGetDBFile = [this](const std::string& strName, CDBViewOuter*) {
            if (strName == "LOANS")
                m_loans.SetKeyPrefix(0, m_borrowers.GetString("BARCODE"));
        };
    }

    // Not part of SetUp, because each test fills the library first and then opens the views over
    // its records.
    void OpenViews()
    {
        m_borrowers.MustUse(0);
        m_loans.MustUse(0);
    }

    CBorrBarcode m_borrowers;
    CLoanBorrower m_loans;
    // Holds pointers to the two views and a callback that uses them, so it is declared after them
    // and destroyed before them.
    CTestReportDatabase m_db;
};

// I2 is entered before I1 but printed after it, so the order is that of the view and not of entry.
// Each loan sets only one of ADVBOOK and ODNOTICE; the other shows its default, F or 0. B2 has no
// loans and still prints a count of 0, which also shows that B1's count of 2 was not carried over.
TEST_F(CZMTInsertTest, MasterAndDetailBlocksOverTwoViews)
{
    Library().AddBorrower("B1");
    Library().AddBorrower("B2");
    Library().AddLoan("I2", "B1", CDate(20, 3, 2027), {{"ODNOTICE", "2"}});
    Library().AddLoan("I1", "B1", CDate(10, 3, 2027), {{"ADVBOOK", "T"}});
    OpenViews();

    const SLayoutRun run = RunLayoutFile(TestLayout("BORLNR01.ZMT"), &m_db);
    ASSERT_FALSE(run.bFailed) << run.strMessage << " / " << run.strCaption;
    EXPECT_EQ(run.vecUnits, (Units{"heading:Borrowers and loans|All borrowers",
                                   ":B1|SurnameB1",
                                   ":>2 I1|10/03/2027|T|0",
                                   ":>2 I2|20/03/2027|F|2",
                                   ":>4 Loans:|2",
                                   ":B2|SurnameB2",
                                   ":>4 Loans:|0",
                                   ":<solid>",
                                   ":Borrowers:|2"}));
    // The detail view is asked for anew each time its INSERT runs.
    EXPECT_EQ(m_db.m_vecAsked, (std::vector<std::string>{"BORROWERS", "LOANS", "LOANS"}));
    // The criteria stand in the heading only, so the dialog is asked for them once, however many
    // borrowers follow.
    EXPECT_EQ(m_db.m_vecRetrieved, (std::vector<std::string>{"CRITERIA"}));
}

// What belongs to the report itself still prints, here the rule and the total of 0. With no master
// record the detail INSERT never runs, so LOANS is not asked for.
TEST_F(CZMTInsertTest, AnEmptyViewPrintsNothing)
{
    OpenViews();
    const SLayoutRun run = RunLayoutFile(TestLayout("BORLNR01.ZMT"), &m_db);
    ASSERT_FALSE(run.bFailed) << run.strCaption;
    EXPECT_EQ(run.vecUnits,
              (Units{"heading:Borrowers and loans|All borrowers", ":<solid>", ":Borrowers:|0"}));
    EXPECT_EQ(m_db.m_vecAsked, (std::vector<std::string>{"BORROWERS"}));
}

struct SInsertCase
{
    const char* pszWhat;
    // Only the part of the layout that varies: the INSERT statement in the first test that uses
    // this struct, the BLOCK in the second. The test adds the rest.
    const char* pszLayout;
    Units vecUnits;
};

// The view starts on B2, so the rows show where an INSERT begins. Without NOGOTOP it goes back to
// the top, and NOLOOP therefore prints B1; with NOGOTOP the run begins at B2 and gives B2 and B3.
// A footer unit comes before the unit of its own record and reads its fields from that record.
TEST_F(CZMTInsertTest, InsertOptionsOverThreeRecords)
{
    Library().AddBorrower("B1");
    Library().AddBorrower("B2");
    Library().AddBorrower("B3");
    OpenViews();

    const char* pszBlocks = R"(
        BLOCK BORROWERS LINE COLUMN 5 FIELD BARCODE ENDBLOCK
        BLOCK FOOT LINE COLUMN 5 FIELD "f" FIELD BARCODE ENDBLOCK)";
    const SInsertCase aCases[] = {
        {"every record", "INSERT BORROWERS", {":", ":B1", ":B2", ":B3"}},
        {"a footer per record, evaluated on that record",
         "INSERT BORROWERS FOOTER=FOOT",
         {":", "footer:f+B1", ":B1", "footer:f+B2", ":B2", "footer:f+B3", ":B3"}},
        {"NOLOOP: the first record only", "INSERT BORROWERS NOLOOP", {":", ":B1"}},
        {"NOGOTOP: from the current record", "INSERT BORROWERS NOGOTOP", {":", ":B2", ":B3"}},
    };
    for (const SInsertCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        // The dialog left the view on the second borrower.
        ASSERT_TRUE(m_borrowers.GoTop());
        // The position is set again for each case because the run before it has moved the view.
        ASSERT_TRUE(m_borrowers.Skip(1));
        const SLayoutRun run = RunLayout(std::string(pszBlocks) + " REPORT 80 " + c.pszLayout + " ENDREPORT", &m_db);
        EXPECT_FALSE(run.bFailed) << run.strCaption;
        EXPECT_EQ(run.vecUnits, c.vecUnits);
    }
}

// SKIP is applied once before the loop and not at every step: SKIP=2 passes over B1 and B2 and
// prints B3. The view is not repositioned between the cases, since an INSERT without NOGOTOP goes
// to the top by itself.
TEST_F(CZMTInsertTest, BlockOptionsOverThreeRecords)
{
    Library().AddBorrower("B1");
    Library().AddBorrower("B2");
    Library().AddBorrower("B3");
    OpenViews();

    const SInsertCase aCases[] = {
        {"SKIP passes records over", "BLOCK BORROWERS SKIP=2 LINE COLUMN 5 FIELD BARCODE ENDBLOCK", {":", ":B3"}},
        {"a SKIP past the end prints nothing", "BLOCK BORROWERS SKIP=3 LINE COLUMN 5 FIELD BARCODE ENDBLOCK", {":"}},
        {"a page option starts every record",
         "BLOCK BORROWERS NEWPAGE LINE COLUMN 5 FIELD BARCODE ENDBLOCK",
         {":", "newpage:", ":B1", "newpage:", ":B2", "newpage:", ":B3"}},
        {"a heading block makes one heading unit per record and no page unit",
         "BLOCK BORROWERS HEADER NEWPAGE LINE COLUMN 5 FIELD BARCODE ENDBLOCK",
         {":", "heading:B1", "heading:B2", "heading:B3"}},
        {"a UNIT per record",
         "BLOCK BORROWERS UNIT THISPAGE LINE COLUMN 5 FIELD BARCODE LINE COLUMN 5 FIELD SURNAME ENDUNIT ENDBLOCK",
         {":", "thispage:B1 / SurnameB1", "thispage:B2 / SurnameB2", "thispage:B3 / SurnameB3"}},
    };
    for (const SInsertCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        const SLayoutRun run = RunLayout(std::string(c.pszLayout) + " REPORT 80 INSERT BORROWERS ENDREPORT", &m_db);
        EXPECT_FALSE(run.bFailed) << run.strCaption;
        EXPECT_EQ(run.vecUnits, c.vecUnits);
    }
}

TEST_F(CZMTInsertTest, ABlockThatInsertsItselfAndRunsOutOfRecordsStillPrints)
{
    // Each level steps one record on (SKIP, NOGOTOP) and the view's end
    // stops the recursion: only an endless one is refused.
    Library().AddBorrower("B1");
    Library().AddBorrower("B2");
    Library().AddBorrower("B3");
    OpenViews();
    const SLayoutRun run = RunLayout(R"(BLOCK BORROWERS SKIP LINE COLUMN 5 FIELD BARCODE INSERT BORROWERS NOGOTOP NOLOOP
        ENDBLOCK REPORT 80 INSERT BORROWERS ENDREPORT)",
                                     &m_db);
    ASSERT_FALSE(run.bFailed) << run.strCaption;
    // The outer INSERT goes to B1, skips to B2 and prints it; the inner one skips on to B3 and
    // prints that; the third finds the end and prints nothing. All levels share one view, so the
    // outer loop finds it at the end too and stops.
    EXPECT_EQ(run.vecUnits, (Units{":", ":B2", ":B3"}));
}

// While a UNIT collects, each record adds its lines to the open unit. The empty UNIT inside the
// block makes no unit of its own here, as it would if the block were inserted outside a UNIT.
TEST_F(CZMTInsertTest, AnInsertIntoAUnitLoopsTheViewIntoOneUnit)
{
    Library().AddBorrower("B1");
    Library().AddBorrower("B2");
    OpenViews();
    const SLayoutRun run = RunLayout(R"(BLOCK BORROWERS LINE COLUMN 5 FIELD BARCODE UNIT ENDUNIT ENDBLOCK
        REPORT 80 UNIT INSERT BORROWERS ENDUNIT ENDREPORT)",
                                     &m_db);
    ASSERT_FALSE(run.bFailed) << run.strCaption;
    EXPECT_EQ(run.vecUnits, (Units{":", ":B1 / B2"}));
}

// EFFECT has no value in the dialog, so its line is dropped for both borrowers although it has a
// literal. Answers are not kept between records, which is why the name appears twice in the list.
// TOTAL stands after the INSERT and is asked for last.
TEST_F(CZMTInsertTest, DialogValuesAreAskedAtEveryEvaluationInUpperCase)
{
    Library().AddBorrower("B1");
    Library().AddBorrower("B2");
    OpenViews();
    m_db.m_mapValues["TOTAL"] = "12";
    const SLayoutRun run = RunLayout(R"(BLOCK BORROWERS LINE COLUMN 5 FIELD "n" FIELD reportdb->Effect ENDBLOCK
        REPORT 80 INSERT BORROWERS LINE COLUMN 5 FIELD "Total" FIELD REPORTDB->TOTAL ENDREPORT)",
                                     &m_db);
    ASSERT_FALSE(run.bFailed) << run.strCaption;
    // An empty answer drops the line, but the question was asked.
    EXPECT_EQ(run.vecUnits, (Units{":", ":Total+12"}));
    EXPECT_EQ(m_db.m_vecRetrieved, (std::vector<std::string>{"EFFECT", "EFFECT", "TOTAL"}));
}

// Parameter names match in any case, and the UPPER_ prefix gives the value in capitals.
// PARAM->NONE is empty but still counts as a field, which explains the "+" at the end; the line
// stays because its other fields have text.
TEST_F(CZMTInsertTest, ParametersAndTheRunsDateAndTime)
{
    Library().SetParameter("RepHead", "Hill School");
    Library().SetParameter("Phone", "555 0100");
    OpenViews();
    const SLayoutRun run = RunLayout(R"(REPORT 80
        LINE COLUMN 40 FIELD PARAM->REPHEAD FIELD PARAM->UPPER_REPHEAD FIELD param->phone FIELD PARAM->CREST
            FIELD PARAM->NONE
        LINE COLUMN 40 FIELD REPORT->DATETIME ENDREPORT)",
                                     &m_db);
    ASSERT_FALSE(run.bFailed) << run.strCaption;
    EXPECT_EQ(run.vecUnits, (Units{":", ":Hill School+HILL SCHOOL+555 0100+.\\CREST.+", ":01/03/2027 12:00:00"}));
}

// Field names are looked up when a line is evaluated, not when the layout is read. The start unit
// is therefore already out when the error comes, whereas a format error found while reading leaves
// no units at all.
TEST_F(CZMTInsertTest, AFieldTheViewLacksEndsTheRunWithTheEnginesError)
{
    Library().AddBorrower("B1");
    OpenViews();
    const SLayoutRun run = RunLayout(R"(BLOCK BORROWERS LINE COLUMN 5 FIELD NOSUCHFIELD ENDBLOCK
        REPORT 80 INSERT BORROWERS ENDREPORT)",
                                     &m_db);
    EXPECT_TRUE(run.bFailed);
    EXPECT_NE(run.strMessage.find("NOSUCHFIELD"), std::string::npos) << run.strMessage;
    EXPECT_EQ(run.vecUnits, (Units{":"}));
}

TEST_F(CZMTInsertTest, AbortInTheMiddleEndsBeforeTheNextRecord)
{
    // There must be enough records that the writer cannot have finished by the time the fifth unit
    // is read; otherwise the check for a shortened run below would fail.
    const int nBorrowers = 60;
    // The zero padding makes the text order of the barcodes the same as their numeric order;
    // without it B10 would come before B2 and the comparison by index at the end would not hold.
    for (int i = 0; i < nBorrowers; ++i)
        Library().AddBorrower(CText().Format("B%03d", i));
    OpenViews();

    CLayoutFolder folder;
    const std::string strPath =
        folder.Write("BLOCK BORROWERS LINE COLUMN 5 FIELD BARCODE ENDBLOCK REPORT 80 INSERT BORROWERS ENDREPORT");
    bool bAbort = false;
    // The reader raises the flag after the fifth unit, while the writer
    // may be waiting on a full queue: the run must still end.
    const SLayoutRun run = RunLayoutFile(strPath, &m_db, &bAbort, [&](int nUnits) {
        // The flag is a plain bool shared between the reading and the writing side, so it is
        // stored through an atomic_ref. It is raised once, at exactly the fifth unit.
        if (nUnits == 5)
            std::atomic_ref<bool>(bAbort).store(true);
    });
    EXPECT_TRUE(run.bFailed);
    EXPECT_EQ(run.nCode, 4);
    EXPECT_EQ(run.strMessage, "Report terminated by user request");
    EXPECT_EQ(run.strCaption, "Report aborted");
    // Units queued before the abort stay for the reader, in order.
    ASSERT_GE(run.vecUnits.size(), 5u);
    // A full run gives 61 units, the start unit and 60 borrowers, so fewer than that means it was
    // cut short.
    EXPECT_LT(run.vecUnits.size(), static_cast<size_t>(nBorrowers + 1));
    // Unit 0 is the start unit, so unit 1 must be B000, unit 2 B001 and so on, with no gap up to
    // the point where the run ended.
    for (size_t i = 1; i < run.vecUnits.size(); ++i)
        EXPECT_EQ(run.vecUnits[i], CText().Format(":B%03d", static_cast<int>(i - 1)).str());
}

} // namespace
