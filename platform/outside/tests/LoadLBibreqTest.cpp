// The stand-in inquiry processing "345" over a library of inquiry requests:
// the title requests and failures it makes, what it removes, an abort
// between requests and a change log that cannot be opened.
#include "outside/LoadLBibreq.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/Progress.h"
#include "VUMAX32/LBibreq.h"
#include "VUMAX32/LInqfail.h"
#include "VUMAX32/LReqborr.h"
#include "VUMAX32/LRequest.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>

namespace {

// Keeps what the run reports, for the tests to compare afterwards. When it is given an abort flag
// it also acts as the user who stops the run, raising the flag at the first step.
class CRecordingProgress : public IProgress
{
public:
    void SetRange(long nTotal, int) override { m_nRange = nTotal; }
    void SetStep(long, int) override {}
    void SetCaption(const char* pszText, int) override { m_strCaption = pszText; }
    void Step(long, int) override
    {
        ++m_nSteps;
        // The flag is a plain bool that the running component watches too, so it is written
        // through atomic_ref.
        if (m_pAbort)
            std::atomic_ref<bool>(*m_pAbort).store(true);
    }
    void Reset(int) override {}
    void Init(int) override {}

    // The value -1 cannot be mistaken for a range that was set to 0.
    long m_nRange = -1;
    int m_nSteps = 0;
    std::string m_strCaption;
    bool* m_pAbort = nullptr;
};

// The fixture files four requests that between them cover each outcome: an added row, a row
// already there, a missing title, a missing borrower and no borrower at all. Run sends them
// through "345" with a recording progress. The row helpers then return each table as a set of
// strings, so a test can compare whole tables in one line.
class CLoadLBibreqTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        CTestLibrary& lib = Library();
        lib.AddTitle("T1");
        lib.AddTitle("T2");
        lib.AddBorrower("B1");
        lib.AddBorrower("B2");
        CLBibreq bibreq;
        // SOURCE is X here while rows made by the run have I, so it can be seen that the existing
        // row was kept and not written anew.
        CTestLibrary::AddRecord(bibreq, {{"BRLK", "T1"}, {"BORRCODE", "B1"}, {"SOURCE", "X"}}, {});
        AddRequest(1, "T1", "B1", {"B2"});     // two title requests, one already there
        AddRequest(2, "T9", "B1", {});         // title not on file
        AddRequest(3, "T2", "GHOST", {"B2"});  // one borrower not on file
        AddRequest(4, "T2", "", {});           // nobody asked
    }

    // The first borrower is stored in the request itself and the others in LReqborr, joined to it
    // by REQNO.
    static void AddRequest(long nReqNo, const char* pszBrlk, const char* pszBorrower,
                           std::initializer_list<const char*> more)
    {
        CLRequest requests;
        CTestLibrary::AddRecord(requests,
                                {{"REQNO", std::to_string(nReqNo).c_str()}, {"BRLK", pszBrlk},
                                 {"BORRCODE", pszBorrower}, {"DATE", CLibraryBuilder::Day(5, 3, 2027)}},
                                {});
        CLReqborr reqborr;
        for (const char* psz : more)
            CTestLibrary::AddRecord(reqborr, {{"REQNO", std::to_string(nReqNo).c_str()}, {"BORRCODE", psz}}, {});
    }

    template <class TView>
    static std::set<std::string> Rows(const std::vector<const char*>& fields)
    {
        // A set makes the comparison independent of record order; equal rows fall together.
        std::set<std::string> set;
        TView view;
        view.MustUse(0, 1);
        for (int b = view.GoTop(); b; b = view.Skip(1))
        {
            std::string str;
            // Fields are joined by a slash and an empty one leaves its place, so a failure without
            // a borrower reads "T2//No borrower".
            for (const char* psz : fields)
                str += (str.empty() ? "" : "/") + view.GetString(psz).str();
            set.insert(str);
        }
        return set;
    }
    static std::set<std::string> TitleRequests() { return Rows<CLBibreq>({"BRLK", "BORRCODE", "SOURCE"}); }
    static std::set<std::string> Failures() { return Rows<CLInqfail>({"BRLK", "BORRCODE", "REASON"}); }
    static std::set<std::string> Requests() { return Rows<CLRequest>({"REQNO"}); }
    static std::set<std::string> RequestBorrowers() { return Rows<CLReqborr>({"REQNO", "BORRCODE"}); }

    static std::unique_ptr<CQorComponent> Run(CRecordingProgress& progress, bool* pAbort = nullptr)
    {
        std::unique_ptr<CQorComponent> p(CMenuComponents().GetComponent("345"));
        EXPECT_NE(p, nullptr);
        if (!p)
            return p;
        auto* pLoad = static_cast<ILoadLBibreq*>(p->ConvertTo("ILoadLBibreq"));
        EXPECT_NE(pLoad, nullptr);
        pLoad->SetProgress(&progress);
        if (pAbort)
        {
            p->SetAbortPtr(pAbort);
            // The component and the progress share one flag: the first Step raises it, and the
            // component finds it before the next request.
            progress.m_pAbort = pAbort;
        }
        // Do returns true for an aborted or failed run as well; the tests read m_bSucceeded and
        // the reason from the component handed back.
        EXPECT_TRUE(p->Do(true));
        return p;
    }
};

TEST_F(CLoadLBibreqTest, RequestsBecomeTitleRequestsOrFailuresAndAreRemoved)
{
    CRecordingProgress progress;
    auto p = Run(progress);
    EXPECT_EQ(p->m_bSucceeded, 1) << p->GetReason();
    // Request 1 adds only T1/B2, since T1/B1 was there. Request 3 still gives T2/B2 although its
    // other borrower, GHOST, is not on file: each borrower is judged alone.
    EXPECT_EQ(TitleRequests(), (std::set<std::string>{"T1/B1/X", "T1/B2/I", "T2/B2/I"}));
    EXPECT_EQ(Failures(), (std::set<std::string>{"T9/B1/Title not on file", "T2/GHOST/Borrower not on file",
                                                 "T2//No borrower"}));
    // Requests that ended in a failure are removed too, along with their borrower rows.
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(RequestBorrowers().empty());
    // Range and steps count requests, not borrowers: four, though request 1 has two borrowers and
    // request 4 none.
    EXPECT_EQ(progress.m_nRange, 4);
    EXPECT_EQ(progress.m_nSteps, 4);
    EXPECT_EQ(progress.m_strCaption, "Processed request 4 of 4");
}

TEST_F(CLoadLBibreqTest, AnAbortKeepsTheRequestsProcessedSoFar)
{
    CRecordingProgress progress;
    bool bAbort = false;
    auto p = Run(progress, &bAbort);
    EXPECT_EQ(p->m_bSucceeded, 0);
    EXPECT_EQ(p->GetReason(), "Processing aborted at user request");
    EXPECT_EQ(progress.m_nSteps, 1);
    // Request 1 was finished before the stop, so its new row stays and the request is gone, while
    // 2 to 4 wait for another run.
    EXPECT_EQ(TitleRequests(), (std::set<std::string>{"T1/B1/X", "T1/B2/I"}));
    EXPECT_EQ(Requests(), (std::set<std::string>{"2", "3", "4"}));
    // Only request 3 still has a further borrower on file; 1/B2 went with its request.
    EXPECT_EQ(RequestBorrowers(), (std::set<std::string>{"3/B2"}));
}

TEST_F(CLoadLBibreqTest, AChangeLogThatCannotBeOpenedProcessesNothing)
{
    // The refusal has to be in place before the run and is lifted directly after it, so that it
    // does not reach other tests.
    CChangeLog::RefuseOpenForTesting("LBibreq");
    CRecordingProgress progress;
    auto p = Run(progress);
    CChangeLog::RefuseOpenForTesting("");
    EXPECT_EQ(p->m_bSucceeded, 0);
    EXPECT_FALSE(p->GetReason().IsEmpty());
    // Just the fixture's own row: the run gave up before it wrote a title request or a failure,
    // and all four requests are kept.
    EXPECT_EQ(TitleRequests(), (std::set<std::string>{"T1/B1/X"}));
    EXPECT_TRUE(Failures().empty());
    EXPECT_EQ(Requests().size(), 4u);
}

} // namespace
