// The global-change workers 1001 (membership expiry) and 1002 (textbook due
// dates) run over small libraries: their parameters, which records each
// selection changes, the counts, an abort in the middle of a run and a
// change log that cannot be opened.
#include "circfiles/1001Component.h"
#include "circfiles/1002Component.h"

#include "QORDB32/LogFile.h"
#include "QORDB32/Progress.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace globalchangeworkerstest
{

namespace
{

// Exposes the protected getters the runs read.
class CExpiryWorker : public C1001Component
{
public:
    using C1001Component::GetAll;
    using C1001Component::GetBlankOnly;
    using C1001Component::GetBLCMap;
    using C1001Component::GetExpiryDate;
    using C1001Component::GetFromDate;
    using C1001Component::GetLBorrow;
    using C1001Component::GetProgress;
    using C1001Component::GetToDate;
};

// Republishes protected getters of the textbook worker through using-declarations, so the
// parameter test can read back what the setters stored. It adds no state or behaviour of its own;
// the run tests below use C1002Component directly.
class CTextbookWorker : public C1002Component
{
public:
    using C1002Component::GetBorrBarcode;
    using C1002Component::GetBRLK;
    using C1002Component::GetCheckOnly;
    using C1002Component::GetCopyBRLK;
    using C1002Component::GetDuedate;
    using C1002Component::GetDuedate1;
    using C1002Component::GetDuedate2;
    using C1002Component::GetLoanBarcode;
    using C1002Component::GetProgress;
};

// A progress object that counts steps and may act on each.
class CStepProgress : public IProgress
{
public:
    void SetRange(long nTotal, int) override { m_nRange = nTotal; }
    void SetStep(long nSize, int) override { m_nStep = nSize; }
    // A null caption is kept as an empty string, because assigning a null pointer to a std::string
    // is undefined behaviour.
    void SetCaption(const char* pszText, int) override { m_strCaption = pszText ? pszText : ""; }
    void Step(long, int) override
    {
        // The count goes up before the callback runs, so the callback gets 1 on the first step,
        // and an abort raised from it still leaves that step counted.
        ++m_nSteps;
        // The check is needed because calling an empty std::function throws
        // std::bad_function_call, and several tests only count steps.
        if (m_fnOnStep)
            m_fnOnStep(m_nSteps);
    }
    void Reset(int) override { ++m_nResets; }
    void Init(int) override {}

    // The range and the step size start at -1, so a worker that made no call to set them can be
    // told from one that set 0.
    long m_nRange = -1;
    long m_nStep = -1;
    std::string m_strCaption;
    int m_nSteps = 0;
    int m_nResets = 0;
    // Runs inside Step, before control returns to the worker. The abort tests use this to raise
    // the abort flag at a known point of the run.
    std::function<void(int)> m_fnOnStep;
};

// Must differ from each expiry date the 1001 fixture stores. Changed() compares dates before and
// after, so a borrower who already had this date would look untouched.
const CDate kNewExpiry(31, 12, 2028);

// Reads the stored expiry date through a view of its own, opened anew on each call, and not
// through a worker. A blank date gives an empty string, otherwise the DtoS text is returned, which
// the tests compare as a string.
std::string Expiry(const char* pszBarcode)
{
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    // A barcode that is not on file gets its own marker, so it cannot pass for a borrower whose
    // expiry date is blank.
    if (!borrowers.Seek(borrowers.Key(pszBarcode)))
        return "<none>";
    const CDate date = borrowers.GetDate("EXPIRY");
    return date.IsEmpty() ? "" : date.DtoS().str();
}

// Each setter is called twice with different values. A setter that kept its first value, or that
// merged the two, would fail the read-back. The flags are switched in both directions: All goes
// from true to false, BlankOnly from false to true.
TEST(CGlobalChangeParametersTest, FreshWorkersGiveTheirInitialValuesAndSettersKeepTheLastValue)
{
    CExpiryWorker expiry;
    EXPECT_STREQ(expiry.GetID(), "1001");
    EXPECT_EQ(expiry.GetFlags(), 1);
    EXPECT_EQ(expiry.m_nDialog, 0);
    EXPECT_EQ(expiry.GetLBorrow(), nullptr);
    EXPECT_FALSE(expiry.GetAll());
    EXPECT_FALSE(expiry.GetBlankOnly());
    EXPECT_TRUE(expiry.GetFromDate().IsEmpty());
    EXPECT_TRUE(expiry.GetToDate().IsEmpty());
    EXPECT_TRUE(expiry.GetExpiryDate().IsEmpty());
    EXPECT_EQ(expiry.GetProgress(), nullptr);
    EXPECT_EQ(expiry.GetBLCMap(), nullptr);
    // The cast is right only if ConvertTo gives the address of the IExpiryDate part of the object,
    // which can differ from that of another base. It is compared with the compiler's own
    // conversion, and ASSERT ends the test before a wrong pointer is called through.
    auto* pExpiry = static_cast<IExpiryDate*>(expiry.ConvertTo("IExpiryDate"));
    ASSERT_EQ(pExpiry, static_cast<IExpiryDate*>(&expiry));
    EXPECT_EQ(expiry.ConvertTo("IProgressSupport"), static_cast<IProgressSupport*>(&expiry));
    EXPECT_NE(expiry.ConvertTo("IAbortable"), nullptr);
    CBLCMap map1;
    CBLCMap map2;
    CStepProgress progress;
    pExpiry->SetAll(true);
    pExpiry->SetAll(false);
    pExpiry->SetBlankOnly(false);
    pExpiry->SetBlankOnly(true);
    pExpiry->SetFromDate(CDate(1, 1, 2027));
    pExpiry->SetFromDate(CDate(2, 1, 2027));
    pExpiry->SetToDate(CDate(3, 1, 2027));
    // An empty date has to replace the 3 January set just before, since an empty bound is a
    // selection of its own in the runs below.
    pExpiry->SetToDate(CDate());
    pExpiry->SetExpiryDate(CDate(4, 1, 2027));
    pExpiry->SetExpiryDate(CDate(5, 1, 2027));
    pExpiry->SetBLCMap(&map1);
    pExpiry->SetBLCMap(&map2);
    expiry.SetProgress(nullptr);
    expiry.SetProgress(&progress);
    EXPECT_FALSE(expiry.GetAll());
    EXPECT_TRUE(expiry.GetBlankOnly());
    EXPECT_EQ(expiry.GetFromDate(), CDate(2, 1, 2027));
    EXPECT_TRUE(expiry.GetToDate().IsEmpty());
    EXPECT_EQ(expiry.GetExpiryDate(), CDate(5, 1, 2027));
    // The addresses are compared, not the contents: the worker keeps the caller's pointer, so the
    // map has to stay alive for as long as the worker may use it.
    EXPECT_EQ(expiry.GetBLCMap(), &map2);
    EXPECT_EQ(expiry.GetProgress(), &progress);

    CTextbookWorker textbook;
    EXPECT_STREQ(textbook.GetID(), "1002");
    EXPECT_EQ(textbook.GetFlags(), 1);
    EXPECT_EQ(textbook.m_nDialog, 0);
    EXPECT_EQ(textbook.GetCopyBRLK(), nullptr);
    EXPECT_EQ(textbook.GetLoanBarcode(), nullptr);
    EXPECT_EQ(textbook.GetBorrBarcode(), nullptr);
    EXPECT_TRUE(textbook.GetDuedate().IsEmpty());
    EXPECT_TRUE(textbook.GetDuedate1().IsEmpty());
    EXPECT_TRUE(textbook.GetDuedate2().IsEmpty());
    EXPECT_EQ(textbook.GetBRLK(), "");
    EXPECT_FALSE(textbook.GetCheckOnly());
    EXPECT_EQ(textbook.GetProgress(), nullptr);
    auto* pTextbook = static_cast<IGlobalChangeTextbook*>(textbook.ConvertTo("IGlobalChangeTextbook"));
    ASSERT_EQ(pTextbook, static_cast<IGlobalChangeTextbook*>(&textbook));
    EXPECT_EQ(textbook.ConvertTo("IProgressSupport"), static_cast<IProgressSupport*>(&textbook));
    // The three counters are results of a run and have no setters here, so before Do they must
    // read zero.
    EXPECT_EQ(pTextbook->GetCopies(), 0);
    EXPECT_EQ(pTextbook->GetCompliant(), 0);
    EXPECT_EQ(pTextbook->GetNoncompliant(), 0);
    pTextbook->SetDuedate(CDate(1, 2, 2027));
    pTextbook->SetDuedate(CDate(2, 2, 2027));
    pTextbook->SetDuedate1(CDate(3, 2, 2027));
    pTextbook->SetDuedate1(CDate(4, 2, 2027));
    pTextbook->SetDuedate2(CDate(5, 2, 2027));
    pTextbook->SetDuedate2(CDate(6, 2, 2027));
    pTextbook->SetBRLK("T1");
    pTextbook->SetBRLK("T2");
    pTextbook->SetCheckOnly(true);
    pTextbook->SetCheckOnly(false);
    EXPECT_EQ(textbook.GetDuedate(), CDate(2, 2, 2027));
    EXPECT_EQ(textbook.GetDuedate1(), CDate(4, 2, 2027));
    EXPECT_EQ(textbook.GetDuedate2(), CDate(6, 2, 2027));
    EXPECT_EQ(textbook.GetBRLK(), "T2");
    EXPECT_FALSE(textbook.GetCheckOnly());
}

// ---- Worker 1001 ----------------------------------------------------------

class CExpiryWorkerTest : public CLibraryTest
{
protected:
    // The six borrowers are laid out so that dates and categories can be told apart. B2 and B6
    // share 15 February but differ in category, B3 and B5 have no expiry date, and B1 and B4 lie
    // before and after the shared day.
    void SetUp() override
    {
        // Barcode, expiry (empty: none), category.
        for (const auto& [pszBarcode, strExpiry, pszCat] :
             std::initializer_list<std::tuple<const char*, CText, const char*>>{
                 {"B1", CLibraryBuilder::Day(10, 1, 2027), "A"},
                 {"B2", CLibraryBuilder::Day(15, 2, 2027), "B"},
                 {"B3", "", "A"},
                 {"B4", CLibraryBuilder::Day(20, 3, 2027), "C"},
                 {"B5", "", "B"},
                 {"B6", CLibraryBuilder::Day(15, 2, 2027), "A"},
             })
            Library().AddBorrower(pszBarcode, {{"EXPIRY", strExpiry}, {"BORRCAT", pszCat}});
        // Must come after the borrowers are added: Changed() looks each barcode up here with at(),
        // which throws if the key is missing.
        m_mapBefore = Expiries();
    }

    // Reads a fixed list of six barcodes, so borrowers that a test adds later do not appear in it
    // or in Changed().
    static std::map<std::string, std::string> Expiries()
    {
        std::map<std::string, std::string> map;
        for (const char* psz : {"B1", "B2", "B3", "B4", "B5", "B6"})
            map[psz] = Expiry(psz);
        return map;
    }

    // The borrowers whose expiry date is now the new one (and was not).
    std::set<std::string> Changed() const
    {
        std::set<std::string> set;
        for (const auto& [strBarcode, strExpiry] : Expiries())
            if (strExpiry != m_mapBefore.at(strBarcode))
                set.insert(strBarcode);
        return set;
    }

    std::map<std::string, std::string> m_mapBefore;
};

// The cases share one library, which is put back after each of them, so no case depends on what an
// earlier one changed. Cases with no expected borrowers prove that a run which selects nobody
// still succeeds.
TEST_F(CExpiryWorkerTest, EachSelectionChangesItsBorrowers)
{
    const CDate jan10(10, 1, 2027);
    const CDate feb15(15, 2, 2027);
    const CDate mar20(20, 3, 2027);
    const struct
    {
        const char* pszName;
        bool bAll;
        bool bBlank;
        CDate from;
        CDate to;
        std::set<std::string> setCategories; // empty: no map
        // Hands the worker a map without entries instead of no map. Both must mean that categories
        // do not restrict the run.
        bool bEmptyMap;
        std::set<std::string> setChanged;
    } aCases[] = {
        {"all", true, false, {}, {}, {}, false, {"B1", "B2", "B3", "B4", "B5", "B6"}},
        {"all, empty map", true, false, {}, {}, {}, true, {"B1", "B2", "B3", "B4", "B5", "B6"}},
        {"all, categories A and C", true, false, {}, {}, {"A", "C"}, false, {"B1", "B3", "B4", "B6"}},
        {"all wins over blank", true, true, {}, {}, {}, false, {"B1", "B2", "B3", "B4", "B5", "B6"}},
        {"blank only", false, true, jan10, mar20, {}, false, {"B3", "B5"}},
        {"blank only, category B", false, true, {}, {}, {"B"}, false, {"B5"}},
        {"start only: equal to it", false, false, feb15, {}, {}, false, {"B2", "B6"}},
        {"start only, category A", false, false, feb15, {}, {"A"}, false, {"B6"}},
        {"end only: on or before", false, false, {}, feb15, {}, false, {"B1", "B2", "B6"}},
        {"end only, category B", false, false, {}, feb15, {"B"}, false, {"B2"}},
        {"both", false, false, feb15, mar20, {}, false, {"B2", "B4", "B6"}},
        {"both, categories B and C", false, false, feb15, mar20, {"B", "C"}, false, {"B2", "B4"}},
        {"neither", false, false, {}, {}, {}, false, {}},
        {"neither, category A", false, false, {}, {}, {"A"}, false, {}},
        {"category not on file", true, false, {}, {}, {"Z"}, false, {}},
    };
    // In the case "both", 15 February to 20 March includes both end days: B2 and B6 fall on the
    // first and B4 on the last, while B1 (10 January) is too early and the blank B3 and B5 stay
    // out. With the start date alone only an equal date matches, so B4 is left alone. "Blank only"
    // is given a date window too and must ignore it.
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CBLCMap map;
        for (const std::string& str : c.setCategories)
            map[CText(str.c_str())] = CText(str.c_str());
        {
            // The inner scope destroys the worker before the checks and the restoring code open
            // their own views.
            C1001Component worker;
            worker.SetAll(c.bAll);
            worker.SetBlankOnly(c.bBlank);
            worker.SetFromDate(c.from);
            worker.SetToDate(c.to);
            worker.SetExpiryDate(kNewExpiry);
            if (!c.setCategories.empty() || c.bEmptyMap)
                worker.SetBLCMap(&map);
            // Do returning true does not mean that the change succeeded: the aborted runs below
            // return true as well. The outcome is in m_bSucceeded, so both are checked.
            ASSERT_TRUE(worker.Do(true));
            EXPECT_EQ(worker.m_bSucceeded, 1) << worker.GetReason();
        }
        EXPECT_EQ(Changed(), c.setChanged);
        for (const std::string& str : c.setChanged)
            EXPECT_EQ(Expiry(str.c_str()), kNewExpiry.DtoS().str()) << str;
        // Put the library back for the next case.
        CBorrBarcode borrowers;
        borrowers.MustUse(1, 1);
        for (const auto& [strBarcode, strExpiry] : m_mapBefore)
        {
            ASSERT_TRUE(borrowers.Seek(borrowers.Key(strBarcode.c_str())));
            // The lock covers both Replace and ReplaceRecord and is given back before the next
            // Seek moves the view to another borrower.
            borrowers.Lock(1, -1);
            // Stays empty for B3 and B5, whose saved text is empty, so they get their blank expiry
            // date back.
            CDate date;
            if (!strExpiry.empty())
                (void)date.Import(strExpiry.c_str(), -1);
            borrowers.Replace("EXPIRY", date);
            borrowers.ReplaceRecord();
            borrowers.Unlock(-1);
        }
    }
}

TEST_F(CExpiryWorkerTest, BorrowersHeldAtAnotherDeskArePassedOverAndNamedAndTheRunGoesOn)
{
    // Held by another desk while the run passes them.
    CBorrBarcode other;
    ASSERT_TRUE(other.MustUse(1, 1));
    // Keeps the locks until the test ends. It is declared after the view and therefore destroyed
    // before it, so the locks go while the view they were taken through still exists.
    std::vector<std::unique_ptr<CRecordLock>> held;
    for (const char* psz : {"B2", "B5"})
    {
        // The same view moves on from B2 to B5 while the lock on B2 must stay in place; the
        // expected result names both borrowers.
        ASSERT_TRUE(other.Seek(other.Key(psz)));
        held.push_back(std::make_unique<CRecordLock>(other, 1));
        ASSERT_TRUE(held.back()->IsLocked());
    }

    C1001Component worker;
    worker.SetAll(true);
    worker.SetExpiryDate(kNewExpiry);
    ASSERT_TRUE(worker.Do(true));
    EXPECT_EQ(worker.m_bSucceeded, 1) << worker.GetReason();
    EXPECT_EQ(Changed(), (std::set<std::string>{"B1", "B3", "B4", "B6"}));
    // The barcodes are expected in the order B2, B5. Passing over a borrower does not make the run
    // fail, which is why m_bSucceeded is still 1 above.
    EXPECT_EQ(worker.GetSkipped(), (std::vector<CText>{"B2", "B5"}));
}

// No expiry date is set, so the worker's empty initial date is what gets written: B1, for example,
// goes from 10 January 2027 to blank.
TEST_F(CExpiryWorkerTest, AnEmptyExpiryDateIsWrittenAndProgressIsReported)
{
    C1001Component worker;
    worker.SetAll(true);
    CStepProgress progress;
    worker.SetProgress(&progress);
    ASSERT_TRUE(worker.Do(true));
    EXPECT_EQ(worker.m_bSucceeded, 1) << worker.GetReason();
    for (const char* psz : {"B1", "B2", "B3", "B4", "B5", "B6"})
        EXPECT_EQ(Expiry(psz), "") << psz;
    EXPECT_EQ(progress.m_nRange, 6);
    EXPECT_EQ(progress.m_nStep, 100);
    // The worker announces a step size of 100, and six borrowers do not reach it, so no step is
    // reported although the range is 6.
    EXPECT_EQ(progress.m_nSteps, 0);
    EXPECT_GE(progress.m_nResets, 1);
}

TEST_F(CExpiryWorkerTest, AnAbortKeepsTheBorrowersChangedSoFar)
{
    // Progress advances every hundred borrowers: the abort comes after the
    // first hundred of 206.
    for (int i = 0; i < 200; ++i)
        Library().AddBorrower(("X" + std::to_string(1000 + i)).c_str());
    C1001Component worker;
    bool bAbort = false;
    worker.SetAbortPtr(&bAbort);
    worker.SetAll(true);
    worker.SetExpiryDate(kNewExpiry);
    CStepProgress progress;
    // The flag is a plain bool because SetAbortPtr takes a pointer to one; atomic_ref makes this
    // store atomic without changing its type.
    progress.m_fnOnStep = [&](int) { std::atomic_ref<bool>(bAbort).store(true); };
    worker.SetProgress(&progress);
    ASSERT_TRUE(worker.Do(true));
    EXPECT_EQ(worker.m_bSucceeded, 0);
    // The wording is compared exactly, and it differs from worker 1002, which says "at user
    // request" where this one says "by".
    EXPECT_EQ(worker.GetReason(), "Operation aborted by user request");
    EXPECT_EQ(progress.m_nSteps, 1);
    EXPECT_GE(progress.m_nResets, 1);
    CLBorrow borrowers;
    borrowers.MustUse(0, 1);
    int nChanged = 0;
    // Walks the whole borrower file, because Changed() knows only B1 to B6 and would miss the
    // added ones. The fixture's six and the 200 new borrowers make 206, of whom 100 were changed
    // before the stop and stay changed.
    for (int b = borrowers.GoTop(); b; b = borrowers.Skip(1))
        nChanged += borrowers.GetDate("EXPIRY") == kNewExpiry ? 1 : 0;
    EXPECT_EQ(nChanged, 100);
}

TEST_F(CExpiryWorkerTest, AChangeLogThatCannotBeOpenedChangesNoBorrower)
{
    CChangeLog::RefuseOpenForTesting("LBorrow");
    C1001Component worker;
    worker.SetAll(true);
    worker.SetExpiryDate(kNewExpiry);
    // The result is kept and the refusal lifted before it is asserted. A failing ASSERT leaves the
    // function at once, and the refusal would then stay in force for the tests that follow.
    const bool bRan = worker.Do(true);
    CChangeLog::RefuseOpenForTesting("");
    ASSERT_TRUE(bRan);
    EXPECT_EQ(worker.m_bSucceeded, 0);
    EXPECT_FALSE(worker.GetReason().IsEmpty());
    EXPECT_TRUE(Changed().empty());
}

// ---- Worker 1002 ----------------------------------------------------------

class CTextbookWorkerTest : public CLibraryTest
{
protected:
    // The window runs from 10 to 20 March 2027, both days included. The new due date lies outside
    // it and differs from the due dates of the fixture's loans, so a changed loan always shows up
    // in Changed().
    const CDate m_earliest{10, 3, 2027};
    const CDate m_latest{20, 3, 2027};
    const CDate m_newDue{30, 6, 2027};

    // Nine copies belong to T1. C1 and C2 match, and each of C3 to C9 breaks one condition, so a
    // check that is dropped from the worker shows up as a wrong count. D1 would match but for its
    // title.
    void SetUp() override
    {
        CTestLibrary& lib = Library();
        lib.AddTitle("T1", "Algebra");
        lib.AddTitle("T2", "Geometry");
        lib.AddBorrower("BH", {{"BHMEMBER", "T"}});
        lib.AddBorrower("NOTBH");
        const CFieldValues hire{{"ISBOOKHIRE", "T"}};
        // Copy, title, book hire, advance booking; loan: borrower and due date.
        struct SCopy
        {
            const char* pszCopy;
            const char* pszTitle;
            bool bHire;
            bool bAdvance;
            const char* pszBorrower; // null: not on loan
            CDate due;
        };
        const SCopy aCopies[] = {
            {"C1", "T1", true, false, "BH", m_earliest},            // matches
            {"C2", "T1", true, false, "BH", m_latest},              // matches within a window
            {"C3", "T1", true, false, "BH", m_latest + 1},          // after the window
            {"C4", "T1", true, false, "BH", m_earliest - 1},        // before it
            {"C5", "T1", false, false, "BH", m_earliest},           // not book hire
            {"C6", "T1", true, true, "BH", m_earliest},             // advance booking copy
            {"C7", "T1", true, false, nullptr, {}},                 // on the shelf
            {"C8", "T1", true, false, "NOTBH", m_earliest},         // not a book hire member
            {"C9", "T1", true, false, "GHOST", m_earliest},         // borrower not on file
            {"D1", "T2", true, false, "BH", m_earliest},            // another title
        };
        for (const SCopy& c : aCopies)
        {
            lib.AddCopy(c.pszCopy, c.pszTitle,
                        {{"ISBOOKHIRE", c.bHire ? "T" : "F"}, {"ISADVANCEDBOOKING", c.bAdvance ? "T" : "F"}});
            // C7 gets no loan, so the ten copies give nine loans. C9 is lent to GHOST, a barcode
            // that was not added as a borrower, to give a loan without a borrower record.
            if (c.pszBorrower)
                lib.AddLoan(c.pszCopy, c.pszBorrower, c.due);
        }
        m_mapBefore = DueDates();
    }

    // Maps copy barcode to due date by walking the loan file itself, so the loan of the other
    // title, D1, is watched too.
    static std::map<std::string, std::string> DueDates()
    {
        std::map<std::string, std::string> map;
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        for (int b = loans.GoTop(); b; b = loans.Skip(1))
            map[loans.GetString("BARCODE").str()] = loans.GetDate("DUEDATE").DtoS().str();
        return map;
    }

    std::set<std::string> Changed() const
    {
        std::set<std::string> set;
        for (const auto& [strCopy, strDue] : DueDates())
            if (strDue != m_mapBefore.at(strCopy))
            {
                // A loan whose date moved must have the new due date exactly; a wrong date is
                // reported here and not merely counted as a change.
                EXPECT_EQ(strDue, m_newDue.DtoS().str()) << strCopy;
                set.insert(strCopy);
            }
        return set;
    }

    // Gives 0 when the log does not open, so a log that cannot be read counts as empty. The tests
    // use only the difference between two calls.
    static long LogRecords()
    {
        CDBViewOuter view(CChangeLog::Definition());
        return view.Use(0, 1) ? view.RecCount() : 0;
    }

    std::map<std::string, std::string> m_mapBefore;
};

TEST_F(CTextbookWorkerTest, CountsAndChangesTheBookHireLoansDueInTheWindow)
{
    const struct
    {
        const char* pszName;
        bool bCheckOnly;
        bool bLatest;
        int nCompliant;
        std::set<std::string> setChanged;
    } aCases[] = {
        {"view only, window", true, true, 2, {}},
        {"view only, earliest alone", true, false, 1, {}},
        {"modify, earliest alone", false, false, 1, {"C1"}},
        {"modify, window", false, true, 2, {"C1", "C2"}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Taken anew for each case, because the log keeps growing from case to case while only the
        // loans are put back.
        const long nLogBefore = LogRecords();
        C1002Component worker;
        worker.SetBRLK("T1");
        worker.SetCheckOnly(c.bCheckOnly);
        worker.SetDuedate(m_newDue);
        worker.SetDuedate1(m_earliest);
        // Without a latest date only loans due exactly on the earliest day match: C1 on 10 March
        // does, C2 on 20 March does not.
        worker.SetDuedate2(c.bLatest ? m_latest : CDate());
        CStepProgress progress;
        worker.SetProgress(&progress);
        ASSERT_TRUE(worker.Do(true));
        ASSERT_EQ(worker.m_bSucceeded, 1) << worker.GetReason();
        EXPECT_EQ(worker.GetCopies(), 9);
        EXPECT_EQ(worker.GetCompliant(), c.nCompliant);
        // With the window, 2 of the 9 copies of T1 comply and 7 do not. Copies on the shelf or
        // outside book hire count as noncompliant and are not left out of the total.
        EXPECT_EQ(worker.GetNoncompliant(), 9 - c.nCompliant);
        EXPECT_EQ(worker.GetCopies(), worker.GetCompliant() + worker.GetNoncompliant());
        EXPECT_EQ(Changed(), c.setChanged);
        EXPECT_EQ(progress.m_nRange, 9);
        // This worker steps once for each copy of the title, whether it matches or not, unlike
        // worker 1001 with its hundreds.
        EXPECT_EQ(progress.m_nSteps, 9);
        EXPECT_EQ(progress.m_strCaption, c.bCheckOnly ? "Checking copies" : "Checking and modifying due dates");
        // A view-only run must leave the log as it was. For a changing run only growth is
        // required, so the number of records per loan is left open.
        if (c.bCheckOnly)
            EXPECT_EQ(LogRecords(), nLogBefore);
        else
            EXPECT_GT(LogRecords(), nLogBefore);
        // Put the loans back for the next case.
        CLoanBarcode loans;
        loans.MustUse(1, 1);
        for (const auto& [strCopy, strDue] : m_mapBefore)
        {
            ASSERT_TRUE(loans.Seek(loans.Key(strCopy.c_str())));
            loans.Lock(1, -1);
            CDate date;
            // Each saved loan has a due date, so unlike the blank expiry dates above the import
            // has to succeed here.
            ASSERT_TRUE(date.Import(strDue.c_str(), -1));
            loans.Replace("DUEDATE", date);
            loans.ReplaceRecord();
            loans.Unlock(-1);
        }
    }
}

TEST_F(CTextbookWorkerTest, ALoanHeldAtAnotherDeskIsPassedOverAndNamedAndTheRunGoesOn)
{
    CLoanBarcode other;
    ASSERT_TRUE(other.MustUse(1, 1));
    ASSERT_TRUE(other.Seek(other.Key("C1")));
    // Declared after the view, so the lock is released first at the end of the test. Until then C1
    // stays locked, through the run and the checks.
    CRecordLock held(other, 1);
    ASSERT_TRUE(held.IsLocked());

    C1002Component worker;
    worker.SetBRLK("T1");
    worker.SetDuedate(m_newDue);
    worker.SetDuedate1(m_earliest);
    worker.SetDuedate2(m_latest);
    ASSERT_TRUE(worker.Do(true));
    ASSERT_EQ(worker.m_bSucceeded, 1) << worker.GetReason();
    // Matching and changing are counted apart: C1 and C2 both comply, but only C2 is rewritten and
    // C1 goes into the skipped list.
    EXPECT_EQ(worker.GetCompliant(), 2) << "it matched, though it could not be changed";
    EXPECT_EQ(Changed(), (std::set<std::string>{"C2"}));
    EXPECT_EQ(worker.GetSkipped(), std::vector<CText>{"C1"});
}

TEST_F(CTextbookWorkerTest, AnAbortKeepsTheLoansChangedSoFar)
{
    C1002Component worker;
    bool bAbort = false;
    worker.SetAbortPtr(&bAbort);
    worker.SetBRLK("T1");
    worker.SetDuedate(m_newDue);
    worker.SetDuedate1(m_earliest);
    worker.SetDuedate2(m_latest);
    CStepProgress progress;
    // C1 is first in the title's order and matches; the abort comes after it.
    progress.m_fnOnStep = [&](int) { std::atomic_ref<bool>(bAbort).store(true); };
    worker.SetProgress(&progress);
    ASSERT_TRUE(worker.Do(true));
    EXPECT_EQ(worker.m_bSucceeded, 0);
    EXPECT_EQ(worker.GetReason(), "Operation aborted at user request");
    EXPECT_EQ(progress.m_nSteps, 1);
    // C2 matches too but is not reached, so its old date shows that the run stopped at the flag,
    // and the new date of C1 shows that nothing was rolled back.
    EXPECT_EQ(Changed(), (std::set<std::string>{"C1"}));
}

TEST_F(CTextbookWorkerTest, AChangeLogThatCannotBeOpenedChangesNoLoan)
{
    CChangeLog::RefuseOpenForTesting("LLoan");
    C1002Component worker;
    worker.SetBRLK("T1");
    worker.SetDuedate(m_newDue);
    worker.SetDuedate1(m_earliest);
    worker.SetDuedate2(m_latest);
    const bool bRan = worker.Do(true);
    // Lifted before the assertion, as in the 1001 test, since the setting is static and outlives
    // this test.
    CChangeLog::RefuseOpenForTesting("");
    ASSERT_TRUE(bRan);
    EXPECT_EQ(worker.m_bSucceeded, 0);
    EXPECT_FALSE(worker.GetReason().IsEmpty());
    EXPECT_TRUE(Changed().empty());
}

} // namespace

} // namespace globalchangeworkerstest
