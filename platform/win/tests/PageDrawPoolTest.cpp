// The threads that draw a page surface's pages: pages come back in the
// order given however long each takes, a page whose drawing fails fails
// alone, and pages dropped are not drawn.
#include "win/PageDrawPool_p.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using kelwin::CPageDrawer;
using kelwin::CPageDrawPool;
using kelwin::CPageOp;
using kelwin::CPageOps;
using kelwin::CPageWork;

namespace
{
struct CNumberedPage : CPageWork
{
    int nPage = 0;
    int nCleared = 0;  // times emptied
    void Clear() noexcept override
    {
        nPage = 0;
        ++nCleared;
    }
};

// Draws a page as one line whose length is its number; page nFail throws.
// Earlier pages take longer, so that later ones are often done first.
class CSlowDrawer : public CPageDrawer
{
public:
    CSlowDrawer(int nFail, std::atomic<int>& nDrawn, const std::atomic<bool>* pGate = nullptr)
        : m_nFail(nFail), m_nDrawn(nDrawn), m_pGate(pGate)
    {
    }
    CPageOps Draw(CPageWork& work) override
    {
        const int nPage = static_cast<CNumberedPage&>(work).nPage;
        ++m_nDrawn;
        while (m_pGate && !m_pGate->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::microseconds(nPage % 3 == 0 ? 400 : 20));
        if (nPage == m_nFail)
            throw std::runtime_error("page");
        CPageOp op;
        op.eKind = CPageOp::kLine;
        op.fWidth = nPage;
        return {op};
    }

private:
    const int m_nFail;
    std::atomic<int>& m_nDrawn;
    const std::atomic<bool>* const m_pGate;  // pages wait until it opens
};

std::unique_ptr<CPageWork> NumberedPage(int n)
{
    auto p = std::make_unique<CNumberedPage>();
    p->nPage = n;
    return p;
}
} // namespace

TEST(CPageDrawPoolTest, PagesComeBackInTheirOrderAndAFailedPageFailsAlone)
{
    for (const int nThreads : {1, 3})
    {
        SCOPED_TRACE(nThreads);
        constexpr int kPages = 60, kFail = 17;
        std::atomic<int> nDrawn{0};
        CPageDrawPool pool(nThreads, [&] { return std::make_unique<CSlowDrawer>(kFail, nDrawn); });
        int nNext = 1;
        auto check = [&](const CPageOps& ops, bool bFailed) {
            if (nNext == kFail)
            {
                EXPECT_TRUE(bFailed);
                EXPECT_TRUE(ops.empty());
            }
            else
            {
                EXPECT_FALSE(bFailed) << nNext;
                ASSERT_EQ(ops.size(), 1u);
                EXPECT_EQ(ops[0].fWidth, nNext);
            }
            ++nNext;
        };
        CPageOps ops;
        bool bFailed = false;
        for (int n = 1; n <= kPages; ++n)
        {
            while (pool.InFlight() >= pool.MaxInFlight())
            {
                ASSERT_TRUE(pool.Take(ops, bFailed, true));
                check(ops, bFailed);
            }
            pool.Give(NumberedPage(n));
            while (pool.Take(ops, bFailed, false))
                check(ops, bFailed);
        }
        while (pool.Take(ops, bFailed, true))
            check(ops, bFailed);
        EXPECT_EQ(nNext, kPages + 1);
        EXPECT_EQ(pool.InFlight(), 0u);
        EXPECT_FALSE(pool.Take(ops, bFailed, true));
    }
}

TEST(CPageDrawPoolTest, PagesDroppedAreNotDrawnAndThePoolGoesOn)
{
    std::atomic<int> nDrawn{0};
    std::atomic<bool> bGate{false};
    CPageDrawPool pool(2, [&] { return std::make_unique<CSlowDrawer>(-1, nDrawn, &bGate); });
    for (int n = 1; n <= static_cast<int>(pool.MaxInFlight()); ++n)
        pool.Give(NumberedPage(n));
    // The two threads hold a page each until the gate opens, while the
    // pool drops the rest and waits for those two.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        bGate = true;
    });
    pool.Drop();
    opener.join();
    EXPECT_EQ(pool.InFlight(), 0u);
    EXPECT_LE(nDrawn.load(), 2);
    CPageOps ops;
    bool bFailed = false;
    EXPECT_FALSE(pool.Take(ops, bFailed, true));
    // A document after the one dropped.
    pool.Give(NumberedPage(5));
    ASSERT_TRUE(pool.Take(ops, bFailed, true));
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].fWidth, 5);
}

TEST(CPageDrawPoolTest, AWorkDrawnComesBackEmptiedForALaterPageAndAFailedOneDoesNot)
{
    constexpr int kPages = 40, kFail = 7;
    std::atomic<int> nDrawn{0};
    CPageDrawPool pool(2, [&] { return std::make_unique<CSlowDrawer>(kFail, nDrawn); });
    std::unique_ptr<CPageWork> pSpare;  // the work that came back last
    int nBack = 0;
    CPageOps ops;
    bool bFailed = false;
    for (int n = 1; n <= kPages; ++n)
    {
        while (pool.InFlight() >= pool.MaxInFlight())
            ASSERT_TRUE(pool.Take(ops, bFailed, true));
        // A page is recorded in a work that came back where there is one.
        std::unique_ptr<CPageWork> pWork = std::move(pSpare);
        if (!pWork)
            pWork = std::make_unique<CNumberedPage>();
        static_cast<CNumberedPage&>(*pWork).nPage = n;
        std::unique_ptr<CPageWork> pBack = pool.Give(std::move(pWork));
        if (pBack)
        {
            ++nBack;
            auto* pEmpty = static_cast<CNumberedPage*>(pBack.get());
            // Drawn and emptied (the failed page's, never emptied, is
            // not handed back).
            EXPECT_EQ(pEmpty->nPage, 0);
            EXPECT_GE(pEmpty->nCleared, 1);
            pSpare = std::move(pBack);
        }
        while (pool.Take(ops, bFailed, false))
        {
        }
    }
    while (pool.Take(ops, bFailed, true))
    {
    }
    EXPECT_GT(nBack, 0);
}
