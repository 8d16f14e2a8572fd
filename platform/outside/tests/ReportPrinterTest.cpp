// The report printer "401": it binds a processor and its outputs to one
// queue, runs them together, never hangs when one of them does not run or
// throws, and answers Do from their results. A fake processor stands in
// for component 402, so these tests need no layout.
#include "outside/ReportPrinter.h"

#include "KELCPNT/MenuComponents.h"
#include "KelRept/ReportInterfaces.h"
#include "QORDB32/QorException.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

// Longest a report of these tests may take before the test counts it as a
// hang; far above what a run needs, even on a loaded machine.
constexpr auto kHangLimit = std::chrono::seconds(60);

// More units than the queue holds (its bound of entries, batches of units
// each; a report's queue of large batches is a deep one), so a writer must
// wait for its readers.
constexpr int kUnits = 20000;

enum class ERun
{
    Normal,     // writes its units, result 1
    Fail,       // writes its units, result 0 with a reason
    Throw,      // Run throws, releasing its queue place on the way out
    ThrowInPre, // Pre throws: the component never reaches Run
    RefusePre   // Pre says no
};

// What the fake processor does, set by each test before the report.
struct SProcessorSetup
{
    ERun eRun = ERun::Normal;
    bool* pAbortSeen = nullptr;  // filled during the run
    std::string strLayout;       // filled by SetZMT
    bool bDatabase = false;      // SetReportDB came with a pointer
    unsigned nBatch = 0;         // units to an entry of the queue it was given
    unsigned nLimit = 0;         // the entries that queue holds
};
SProcessorSetup g_processor;

class CFakeProcessor : public CQorComponent, public IProcessZMT, public IWriteReportBuffer
{
public:
    CFakeProcessor() : CQorComponent("402", 1, false) {}
    void* ConvertTo(const char* pszName) override
    {
        if (pszName && std::strcmp(pszName, "IWriteReportBuffer") == 0)
            return static_cast<IWriteReportBuffer*>(this);
        if (pszName && std::strcmp(pszName, "IProcessZMT") == 0)
            return static_cast<IProcessZMT*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    void SetZMT(const char* pszPath) override { g_processor.strLayout = pszPath; }
    void SetReportDB(IReportDatabase* pDB) override { g_processor.bDatabase = pDB != nullptr; }
    void SetWriteBuffer(CReportBuffer* pBuffer) override
    {
        m_pBuffer = pBuffer;
        g_processor.nBatch = pBuffer ? pBuffer->GetBatchSize() : 0;
        g_processor.nLimit = pBuffer ? pBuffer->GetLimit() : 0;
    }
    bool Pre() override
    {
        if (g_processor.eRun == ERun::ThrowInPre)
            throw new CQorException(4, "processor could not start");
        return CQorComponent::Pre() && g_processor.eRun != ERun::RefusePre;
    }
    void Run() override
    {
        g_processor.pAbortSeen = GetAbortPtr();
        if (g_processor.eRun == ERun::Throw)
        {
            m_pBuffer->ReleaseWriter();
            throw new CQorException(4, "processor broke");
        }
        for (int i = 0; i < kUnits; ++i)
        {
            auto* pUnit = new CReportUnit;
            pUnit->m_nLineWidth = i;
            m_pBuffer->Put(pUnit);
        }
        m_pBuffer->ReleaseWriter();
        m_bSucceeded = g_processor.eRun == ERun::Fail ? 0 : 1;
        if (g_processor.eRun == ERun::Fail)
            SetReason("bad layout");
    }

private:
    CReportBuffer* m_pBuffer = nullptr;
};

// What an output saw; outlives the output, which the printer deletes.
struct SOutputLog
{
    std::vector<int> vecUnits;  // m_nLineWidth of each unit read, in order
    std::string strPrefix;
    bool* pAbortSeen = nullptr;
    bool bRan = false;
};

class CFakeOutput : public CQorComponent, public IReportOutput, public IReadReportBuffer
{
public:
    // nResult: the success word of a run that reads to the end.
    CFakeOutput(std::shared_ptr<SOutputLog> pLog, ERun eRun = ERun::Normal, int nResult = 1)
        : CQorComponent("406", 1, false), m_pLog(std::move(pLog)), m_eRun(eRun), m_nResult(nResult)
    {
    }
    void* ConvertTo(const char* pszName) override
    {
        if (pszName && std::strcmp(pszName, "IReportOutput") == 0)
            return static_cast<IReportOutput*>(this);
        if (pszName && std::strcmp(pszName, "IReadReportBuffer") == 0)
            return static_cast<IReadReportBuffer*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    int GetInputType() override { return 0; }
    void SetPrefix(const char* pszPrefix) override { m_pLog->strPrefix = pszPrefix; }
    void SetReadBuffer(CReportBuffer* pBuffer) override { m_pBuffer = pBuffer; }
    bool Pre() override
    {
        if (m_eRun == ERun::ThrowInPre)
            throw new CQorException(4, "output could not start");
        return CQorComponent::Pre() && m_eRun != ERun::RefusePre;
    }
    void Run() override
    {
        m_pLog->bRan = true;
        m_pLog->pAbortSeen = GetAbortPtr();
        CBufferPosition pos;
        if (m_eRun == ERun::Throw)
        {
            // Reads part of the report, then breaks down; its guard lets go
            // of its place.
            for (int i = 0; i < 20; ++i)
                m_pLog->vecUnits.push_back(m_pBuffer->GetNext(pos)->m_nLineWidth);
            m_pBuffer->ReleaseReader(pos);
            throw new CQorException(4, "output broke");
        }
        while (CReportUnit* pUnit = m_pBuffer->GetNext(pos))
            m_pLog->vecUnits.push_back(pUnit->m_nLineWidth);
        m_pBuffer->ReleaseReader(pos);
        m_bSucceeded = m_eRun == ERun::Fail ? 0 : m_nResult;
        if (m_eRun == ERun::Fail)
            SetReason("Printer jammed");
    }

private:
    std::shared_ptr<SOutputLog> m_pLog;
    ERun m_eRun;
    int m_nResult;
    CReportBuffer* m_pBuffer = nullptr;
};

class CReportPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_processor = SProcessorSetup{};
        CMenuComponents::RegisterFactory("402", [] { return new CFakeProcessor; });
        m_pPrinter.reset(CMenuComponents().GetComponent("401"));
        ASSERT_NE(m_pPrinter, nullptr);
        m_pReport = static_cast<IReportPrinter*>(m_pPrinter->ConvertTo("IReportPrinter"));
        ASSERT_NE(m_pReport, nullptr);
        m_pReport->SetDatabase(reinterpret_cast<IReportDatabase*>(&m_nDatabase));
        (void)m_pReport->SetReportFile(".\\RZEMAR\\RECPTD01.ZMT");
        (void)m_pReport->SetReportPrefix("RECPTD");
    }
    void TearDown() override
    {
        m_pPrinter.reset();
        CMenuComponents::RegisterFactory("402", {});
    }

    std::shared_ptr<SOutputLog> AddOutput(ERun eRun = ERun::Normal, int nResult = 1)
    {
        auto pLog = std::make_shared<SOutputLog>();
        m_pReport->AddOutput(new CFakeOutput(pLog, eRun, nResult));
        return pLog;
    }

    // Do(true) on a worker, waited for with a bound: a hang ends the test
    // binary with a message instead of blocking the suite.
    bool RunReport()
    {
        auto future = std::async(std::launch::async, [this] { return m_pPrinter->Do(true); });
        if (future.wait_for(kHangLimit) != std::future_status::ready)
        {
            std::fprintf(stderr, "the report printer hung\n");
            std::abort();
        }
        return future.get();
    }

    static std::vector<int> AllUnits()
    {
        std::vector<int> vec;
        for (int i = 0; i < kUnits; ++i)
            vec.push_back(i);
        return vec;
    }

    std::unique_ptr<CQorComponent> m_pPrinter;
    IReportPrinter* m_pReport = nullptr;
    int m_nDatabase = 0;  // stands for the dialog's report database; never called
};

TEST_F(CReportPrinterTest, TwoOutputsReadEveryUnitInOrder)
{
    auto pFirst = AddOutput();
    auto pSecond = AddOutput();
    EXPECT_TRUE(RunReport());
    EXPECT_EQ(m_pPrinter->m_bSucceeded, 1);
    EXPECT_EQ(pFirst->vecUnits, AllUnits());
    EXPECT_EQ(pSecond->vecUnits, AllUnits());
    // Units go over in batches, and the report spans more of them than the
    // queue holds.
    EXPECT_GT(g_processor.nBatch, 1u);
    EXPECT_GT(kUnits, static_cast<int>(g_processor.nBatch * (g_processor.nLimit + 1)));
    EXPECT_EQ(g_processor.strLayout, ".\\RZEMAR\\RECPTD01.ZMT");
    EXPECT_TRUE(g_processor.bDatabase);
    EXPECT_EQ(pFirst->strPrefix, "RECPTD");
    EXPECT_EQ(pSecond->strPrefix, "RECPTD");
}

TEST_F(CReportPrinterTest, TheCallersAbortFlagReachesEveryComponent)
{
    bool bAbort = false;
    m_pPrinter->SetAbortPtr(&bAbort);
    auto pOutput = AddOutput();
    EXPECT_TRUE(RunReport());
    EXPECT_EQ(g_processor.pAbortSeen, &bAbort);
    EXPECT_EQ(pOutput->pAbortSeen, &bAbort);
}

TEST_F(CReportPrinterTest, AProcessorThatDoesNotRunLeavesTheOutputsAnEndedQueue)
{
    g_processor.eRun = ERun::RefusePre;
    auto pOutput = AddOutput();
    EXPECT_FALSE(RunReport());
    EXPECT_TRUE(pOutput->bRan);
    EXPECT_TRUE(pOutput->vecUnits.empty());
    EXPECT_FALSE(m_pPrinter->GetReason().IsEmpty());
}

TEST_F(CReportPrinterTest, AProcessorThatThrowsFailsTheReportWithTheExceptionsText)
{
    struct SCase
    {
        ERun eRun;
        const char* pszReason;
    } aCases[] = {{ERun::Throw, "processor broke"}, {ERun::ThrowInPre, "processor could not start"}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszReason);
        TearDown();
        SetUp();
        g_processor.eRun = c.eRun;
        auto pOutput = AddOutput();
        EXPECT_FALSE(RunReport());
        EXPECT_TRUE(pOutput->vecUnits.empty());
        EXPECT_STREQ(m_pPrinter->GetReason(), c.pszReason);
    }
}

TEST_F(CReportPrinterTest, AFailedProcessorFailsTheReportWithItsReason)
{
    g_processor.eRun = ERun::Fail;
    auto pOutput = AddOutput();
    EXPECT_FALSE(RunReport());
    EXPECT_EQ(m_pPrinter->m_bSucceeded, 0);
    EXPECT_STREQ(m_pPrinter->GetReason(), "bad layout");
    // What was queued before the failure still reached the output.
    EXPECT_EQ(pOutput->vecUnits, AllUnits());
}

TEST_F(CReportPrinterTest, AnOutputThatDoesNotRunDoesNotStopTheOthers)
{
    for (ERun eRun : {ERun::RefusePre, ERun::ThrowInPre})
    {
        TearDown();
        SetUp();
        auto pRefusing = AddOutput(eRun);
        auto pWorking = AddOutput();
        EXPECT_FALSE(RunReport());
        EXPECT_FALSE(pRefusing->bRan);
        EXPECT_EQ(pWorking->vecUnits, AllUnits());
        EXPECT_FALSE(m_pPrinter->GetReason().IsEmpty());
    }
}

TEST_F(CReportPrinterTest, AnOutputThatThrowsPartWayDoesNotStopTheOthers)
{
    // The other output comes first, so it may lag behind the broken one:
    // units the broken one passed must stay for it.
    auto pWorking = AddOutput();
    auto pBroken = AddOutput(ERun::Throw);
    EXPECT_FALSE(RunReport());
    EXPECT_EQ(pWorking->vecUnits, AllUnits());
    EXPECT_EQ(pBroken->vecUnits.size(), 20u);
    EXPECT_STREQ(m_pPrinter->GetReason(), "output broke");
}

TEST_F(CReportPrinterTest, OutputResultsDecideTheAnswer)
{
    struct SCase
    {
        const char* pszWhat;
        ERun eRun;
        int nResult;
        bool bDo;
        int nSucceeded;
        const char* pszReason;
    } aCases[] = {
        {"printed", ERun::Normal, 1, true, 1, ""},
        {"cancelled by the user: no failure", ERun::Normal, 2, true, 2, ""},
        {"failed: the output's reason", ERun::Fail, 0, false, 0, "Printer jammed"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        TearDown();
        SetUp();
        (void)AddOutput(ERun::Normal, 1);
        (void)AddOutput(c.eRun, c.nResult);
        EXPECT_EQ(RunReport(), c.bDo);
        EXPECT_EQ(m_pPrinter->m_bSucceeded, c.nSucceeded);
        EXPECT_STREQ(m_pPrinter->GetReason(), c.pszReason);
    }
}

TEST_F(CReportPrinterTest, WithoutAProcessorTheReportFails)
{
    CMenuComponents::RegisterFactory("402", [] { return static_cast<CQorComponent*>(nullptr); });
    (void)AddOutput();
    EXPECT_FALSE(RunReport());
    EXPECT_FALSE(m_pPrinter->GetReason().IsEmpty());
}

TEST_F(CReportPrinterTest, AnOutputThatReadsNoUnitsFailsTheReport)
{
    m_pReport->AddOutput(new CQorComponent("999", 1, false));
    auto pOutput = AddOutput();
    EXPECT_FALSE(RunReport());
    EXPECT_FALSE(pOutput->bRan);
    EXPECT_FALSE(m_pPrinter->GetReason().IsEmpty());
}

} // namespace
