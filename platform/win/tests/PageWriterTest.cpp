// The page writers' thread: hand-overs are written in the order given,
// each once, whether the writer keeps up or falls behind and the surface
// waits for room in its queue.
#include "win/PageWriter_p.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using kelwin::CPageOp;
using kelwin::CPageOps;
using kelwin::CPageWriter;

namespace
{
// Writes down each hand-over's number (its first call's width), slowly
// where nSlowEvery says so.
class CListWriter : public CPageWriter
{
public:
    explicit CListWriter(int nSlowEvery) : m_nSlowEvery(nSlowEvery) { StartThread(); }
    ~CListWriter() override { Finish(false); }
    std::vector<int> m_vecWritten;  // the writer's thread's until Finish
    bool m_bEnded = false;

protected:
    void Replay(CPageOps& ops) override
    {
        const int n = static_cast<int>(ops.front().fWidth);
        if (m_nSlowEvery > 0 && n % m_nSlowEvery == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        m_vecWritten.push_back(n);
    }
    void End() override { m_bEnded = true; }

private:
    const int m_nSlowEvery;
};

CPageOps Numbered(int n)
{
    CPageOp op;
    op.eKind = CPageOp::kLine;
    op.fWidth = n;
    return {op};
}
} // namespace

TEST(CPageWriterTest, HandOversAreWrittenInOrderOnceWhetherTheWriterKeepsUpOrFallsBehind)
{
    // 0: keeps up; 1: every hand-over slow, so the queue fills and the
    // surface waits for room again and again; 7: now and then.
    for (const int nSlowEvery : {0, 1, 7})
    {
        SCOPED_TRACE(nSlowEvery);
        constexpr int kHandOvers = 5 * static_cast<int>(CPageWriter::kMaxQueued) + 3;
        CListWriter writer(nSlowEvery);
        for (int n = 1; n <= kHandOvers; ++n)
            writer.Draw(Numbered(n));
        writer.Finish(false);
        EXPECT_TRUE(writer.m_bEnded);
        ASSERT_EQ(writer.m_vecWritten.size(), static_cast<size_t>(kHandOvers));
        for (int n = 1; n <= kHandOvers; ++n)
            EXPECT_EQ(writer.m_vecWritten[static_cast<size_t>(n - 1)], n);
    }
}
