// The hand-over queue: every item reaches every reader in order and is
// deleted exactly once; the bound holds writers back; releases free what no
// reader still needs.
#include "KELCPNT/Buffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// An item that counts its deletions, so a lost or twice-freed item shows.
struct CountedItem
{
    explicit CountedItem(int n) : nValue(n) { s_nAlive.fetch_add(1); }
    ~CountedItem()
    {
        std::lock_guard lock(s_mutex);
        EXPECT_TRUE(s_deleted.insert(nValue).second) << "item " << nValue << " deleted twice";
        s_nAlive.fetch_sub(1);
    }
    int nValue;

    static void Reset()
    {
        std::lock_guard lock(s_mutex);
        s_deleted.clear();
        s_nAlive.store(0);
    }
    static size_t Deleted()
    {
        std::lock_guard lock(s_mutex);
        return s_deleted.size();
    }
    static std::atomic<int> s_nAlive;
    static std::mutex s_mutex;
    static std::set<int> s_deleted;
};
std::atomic<int> CountedItem::s_nAlive{0};
std::mutex CountedItem::s_mutex;
std::set<int> CountedItem::s_deleted;

class BufferTest : public ::testing::Test
{
protected:
    void SetUp() override { CountedItem::Reset(); }
    void TearDown() override { EXPECT_EQ(CountedItem::s_nAlive.load(), 0); }
    void HandsOverTenThousandItems(unsigned nBatch);
};

// How long the test gives a thread it expects to stay blocked before it
// concludes it is blocked; only a wrong answer comes out any faster.
constexpr auto kStillBlocked = std::chrono::milliseconds(200);
constexpr auto kBoundedWait = std::chrono::seconds(20);

TEST_F(BufferTest, OneWriterTwoReadersTenThousandItems)
{
    // One at a time, and in batches that do not divide the count.
    for (unsigned nBatch : {1u, 7u})
    {
        SCOPED_TRACE(nBatch);
        CountedItem::Reset();
        HandsOverTenThousandItems(nBatch);
    }
}

void BufferTest::HandsOverTenThousandItems(unsigned nBatch)
{
    constexpr int kItems = 10000;
    CBuffer<CountedItem> buffer(2, 1, nBatch);
    auto read = [&] {
        CBufferPosition pos;
        std::vector<int> seen;
        while (CountedItem* p = buffer.GetNext(pos))
            seen.push_back(p->nValue);
        return seen;
    };
    auto r1 = std::async(std::launch::async, read);
    auto r2 = std::async(std::launch::async, read);
    std::thread writer([&] {
        for (int i = 0; i < kItems; ++i)
        {
            buffer.Put(new CountedItem(i));
            EXPECT_LE(buffer.GetCount(), CBufferBase::kLimit + 1);
        }
        buffer.ReleaseWriter();
    });
    ASSERT_EQ(r1.wait_for(kBoundedWait), std::future_status::ready);
    ASSERT_EQ(r2.wait_for(kBoundedWait), std::future_status::ready);
    writer.join();
    for (auto* pFuture : {&r1, &r2})
    {
        std::vector<int> seen = pFuture->get();
        ASSERT_EQ(seen.size(), static_cast<size_t>(kItems));
        for (int i = 0; i < kItems; ++i)
            ASSERT_EQ(seen[i], i);
    }
    // Each reader's last item is freed when it reaches the end.
    EXPECT_EQ(CountedItem::Deleted(), static_cast<size_t>(kItems));
    EXPECT_EQ(buffer.GetCount(), 0u);
    EXPECT_TRUE(buffer.GetEmptyEvent().IsSet());
}

TEST_F(BufferTest, PutWithNoReaderDeletesAtOnce)
{
    CBuffer<CountedItem> buffer(0, 1);
    buffer.Put(new CountedItem(1));
    EXPECT_EQ(CountedItem::Deleted(), 1u);
    EXPECT_EQ(buffer.GetCount(), 0u);
    buffer.ReleaseWriter();
}

TEST_F(BufferTest, FourteenthPutWaitsUntilReaderTakesOne)
{
    CBuffer<CountedItem> buffer(1, 1);
    for (int i = 0; i < 13; ++i)
        buffer.Put(new CountedItem(i));
    EXPECT_TRUE(buffer.GetOverLimitEvent().IsSet());
    auto fourteenth = std::async(std::launch::async, [&] { buffer.Put(new CountedItem(13)); });
    EXPECT_EQ(fourteenth.wait_for(kStillBlocked), std::future_status::timeout);

    CBufferPosition pos;
    ASSERT_EQ(buffer.GetNext(pos)->nValue, 0);
    EXPECT_EQ(fourteenth.wait_for(kStillBlocked), std::future_status::timeout); // item 0 is still held
    ASSERT_EQ(buffer.GetNext(pos)->nValue, 1); // passes item 0: one entry freed
    ASSERT_EQ(fourteenth.wait_for(kBoundedWait), std::future_status::ready);
    EXPECT_EQ(buffer.GetCount(), 13u);
    buffer.ReleaseWriter();
    for (int i = 2; i < 14; ++i)
        ASSERT_EQ(buffer.GetNext(pos)->nValue, i);
    EXPECT_EQ(buffer.GetNext(pos), nullptr);
    EXPECT_TRUE(pos.IsAtEnd());
    EXPECT_EQ(buffer.GetNext(pos), nullptr);
}

TEST_F(BufferTest, ItemIsFreedOnlyWhenSecondReaderHasPassedIt)
{
    CBuffer<CountedItem> buffer(2, 1);
    buffer.Put(new CountedItem(0));
    buffer.Put(new CountedItem(1));
    buffer.ReleaseWriter();
    CBufferPosition a, b;
    ASSERT_EQ(buffer.GetNext(a)->nValue, 0);
    ASSERT_EQ(buffer.GetNext(a)->nValue, 1);
    EXPECT_EQ(CountedItem::Deleted(), 0u); // b has not read item 0 yet
    ASSERT_EQ(buffer.GetNext(b)->nValue, 0);
    ASSERT_EQ(buffer.GetNext(b)->nValue, 1);
    EXPECT_EQ(CountedItem::Deleted(), 1u);
    EXPECT_EQ(buffer.GetNext(a), nullptr);
    EXPECT_EQ(buffer.GetNext(b), nullptr);
    EXPECT_EQ(CountedItem::Deleted(), 2u);
}

TEST_F(BufferTest, ReaderWaitingWhenLastItemAndReleaseComeGetsItThenEnd)
{
    CBuffer<CountedItem> buffer(1, 1);
    auto reader = std::async(std::launch::async, [&] {
        CBufferPosition pos;
        CountedItem* p = buffer.GetNext(pos);
        int n = p ? p->nValue : -1;
        CountedItem* pAfter = buffer.GetNext(pos);
        return std::make_pair(n, pAfter == nullptr);
    });
    EXPECT_EQ(reader.wait_for(kStillBlocked), std::future_status::timeout);
    buffer.Put(new CountedItem(7));
    buffer.ReleaseWriter();
    ASSERT_EQ(reader.wait_for(kBoundedWait), std::future_status::ready);
    EXPECT_EQ(reader.get(), std::make_pair(7, true));
}

TEST_F(BufferTest, ReaderReleasingAtStartFreesWhatNobodyElseNeeds)
{
    CBuffer<CountedItem> buffer(2, 1);
    buffer.Put(new CountedItem(0));
    buffer.Put(new CountedItem(1));
    CBufferPosition stays, leaves;
    ASSERT_EQ(buffer.GetNext(stays)->nValue, 0);
    ASSERT_EQ(buffer.GetNext(stays)->nValue, 1);
    buffer.ReleaseReader(leaves);
    EXPECT_TRUE(leaves.IsAtEnd());
    EXPECT_EQ(CountedItem::Deleted(), 1u); // item 0; item 1 is still held by the other
    // Items put now count only the remaining reader.
    buffer.Put(new CountedItem(2));
    ASSERT_EQ(buffer.GetNext(stays)->nValue, 2);
    EXPECT_EQ(CountedItem::Deleted(), 2u);
    buffer.ReleaseReader(stays);
    EXPECT_EQ(CountedItem::Deleted(), 3u);
    // With no reader left, Put deletes at once.
    buffer.Put(new CountedItem(3));
    EXPECT_EQ(CountedItem::Deleted(), 4u);
    buffer.ReleaseWriter();
}

TEST_F(BufferTest, DestructorDeletesWhatIsStillQueued)
{
    {
        CBuffer<CountedItem> buffer(1, 1);
        buffer.Put(new CountedItem(0));
        buffer.Put(new CountedItem(1));
    }
    EXPECT_EQ(CountedItem::Deleted(), 2u);
}

} // namespace

TEST_F(BufferTest, BatchesReachEveryReaderInOrderAndAreFreedWhenBothHavePassedThem)
{
    // Batches of four: ten items make two full entries and a last one that
    // the writer's release queues.
    CBuffer<CountedItem> buffer(2, 1, 4);
    for (int i = 0; i < 3; ++i)
        buffer.Put(new CountedItem(i));
    EXPECT_EQ(buffer.GetCount(), 0u);  // still gathering
    EXPECT_TRUE(buffer.GetEmptyEvent().IsSet());
    for (int i = 3; i < 10; ++i)
        buffer.Put(new CountedItem(i));
    EXPECT_EQ(buffer.GetCount(), 2u);
    buffer.ReleaseWriter();
    EXPECT_EQ(buffer.GetCount(), 3u);

    CBufferPosition a, b;
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(buffer.GetNext(a)->nValue, i);
    EXPECT_EQ(CountedItem::Deleted(), 0u);  // b holds every batch still
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(buffer.GetNext(b)->nValue, i);
    EXPECT_EQ(CountedItem::Deleted(), 0u);  // b is at the first batch's last item
    ASSERT_EQ(buffer.GetNext(b)->nValue, 4);
    EXPECT_EQ(CountedItem::Deleted(), 4u);  // the first batch, whole
    EXPECT_EQ(buffer.GetCount(), 2u);
    buffer.ReleaseReader(b);  // in the middle of the second batch
    EXPECT_EQ(buffer.GetNext(a), nullptr);
    EXPECT_EQ(CountedItem::Deleted(), 10u);
    EXPECT_EQ(buffer.GetCount(), 0u);
    buffer.ReleaseReader(a);
}

TEST_F(BufferTest, ABatchHoldsItsPlacesUntilTheReaderHasReadItWhole)
{
    // kLimit + 1 batches of three fill the queue; the next batch waits.
    constexpr int kBatch = 3;
    constexpr int kQueued = (CBufferBase::kLimit + 1) * kBatch;
    CBuffer<CountedItem> buffer(1, 1, kBatch);
    for (int i = 0; i < kQueued; ++i)
        buffer.Put(new CountedItem(i));
    EXPECT_TRUE(buffer.GetOverLimitEvent().IsSet());
    auto next = std::async(std::launch::async, [&] {
        for (int i = kQueued; i < kQueued + kBatch; ++i)
            buffer.Put(new CountedItem(i));
    });
    EXPECT_EQ(next.wait_for(kStillBlocked), std::future_status::timeout);

    CBufferPosition pos;
    for (int i = 0; i < kBatch; ++i)
        ASSERT_EQ(buffer.GetNext(pos)->nValue, i);
    EXPECT_EQ(next.wait_for(kStillBlocked), std::future_status::timeout);  // the batch is still being read
    ASSERT_EQ(buffer.GetNext(pos)->nValue, kBatch);  // passes the first batch: its entry is freed
    ASSERT_EQ(next.wait_for(kBoundedWait), std::future_status::ready);
    buffer.ReleaseWriter();
    for (int i = kBatch + 1; i < kQueued + kBatch; ++i)
        ASSERT_EQ(buffer.GetNext(pos)->nValue, i);
    EXPECT_EQ(buffer.GetNext(pos), nullptr);
}

TEST_F(BufferTest, AReaderSeesTheItemsAheadOfItInItsBatchOnly)
{
    // Batches of four: 0-3, 4-7, and 8 alone, queued at the release.
    CBuffer<CountedItem> buffer(1, 1, 4);
    for (int i = 0; i < 9; ++i)
        buffer.Put(new CountedItem(i));
    buffer.ReleaseWriter();
    CBufferPosition pos;
    auto ahead = [&] {
        void* const* ppItems = nullptr;
        const size_t nCount = buffer.ItemsAhead(pos, ppItems);
        std::vector<int> vecValues;
        for (size_t i = 0; i < nCount; ++i)
            vecValues.push_back(static_cast<CountedItem*>(ppItems[i])->nValue);
        return vecValues;
    };
    EXPECT_EQ(ahead(), std::vector<int>{});  // before the first item
    const std::vector<std::vector<int>> vecExpected = {{1, 2, 3}, {2, 3}, {3}, {}, {5, 6, 7}, {6, 7}, {7}, {}, {}};
    for (int i = 0; i < 9; ++i)
    {
        ASSERT_EQ(buffer.GetNext(pos)->nValue, i);
        EXPECT_EQ(ahead(), vecExpected[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(buffer.GetNext(pos), nullptr);
    EXPECT_EQ(ahead(), std::vector<int>{});  // at the end
    buffer.ReleaseReader(pos);
}

TEST_F(BufferTest, BatchesOfAWriterWithoutReadersAndOfTheDestructorAreDeleted)
{
    {
        CBuffer<CountedItem> buffer(0, 1, 4);
        for (int i = 0; i < 6; ++i)
            buffer.Put(new CountedItem(i));
        EXPECT_EQ(CountedItem::Deleted(), 4u);
        buffer.ReleaseWriter();
        EXPECT_EQ(CountedItem::Deleted(), 6u);
    }
    {
        // Queued and still gathering when the buffer goes.
        CBuffer<CountedItem> buffer(1, 1, 4);
        for (int i = 6; i < 12; ++i)
            buffer.Put(new CountedItem(i));
    }
    EXPECT_EQ(CountedItem::Deleted(), 12u);
}

namespace {

// A buffer whose waiting Put goes on only once the list is down to nResume.
class CResumingBuffer : public CBuffer<CountedItem>
{
public:
    CResumingBuffer(unsigned nBatch, unsigned nResume) : CBuffer<CountedItem>(1, 1, nBatch) { SetResumeAt(nResume); }
};

} // namespace

// A Put that waits for room in a buffer with a resume mark stays waiting
// while the reader frees entries above the mark and goes on at the mark;
// the bound holds as ever, and every item still arrives once, in order.
TEST_F(BufferTest, AWaitingPutGoesOnAtTheResumeMark)
{
    constexpr unsigned kResume = CBufferBase::kLimit / 2;
    for (unsigned nBatch : {1u, 3u})
    {
        SCOPED_TRACE(nBatch);
        CountedItem::Reset();
        CResumingBuffer buffer(nBatch, kResume);
        const int nQueued = static_cast<int>((CBufferBase::kLimit + 1) * nBatch);
        for (int i = 0; i < nQueued; ++i)
            buffer.Put(new CountedItem(i));
        EXPECT_EQ(buffer.GetCount(), CBufferBase::kLimit + 1);
        auto next = std::async(std::launch::async, [&] {
            for (int i = nQueued; i < nQueued + static_cast<int>(nBatch); ++i)
                buffer.Put(new CountedItem(i));
        });
        EXPECT_EQ(next.wait_for(kStillBlocked), std::future_status::timeout);
        CBufferPosition pos;
        int nRead = 0;
        // Passing the entries down to one above the mark: the Put still waits.
        for (; nRead < static_cast<int>((CBufferBase::kLimit - kResume + 1) * nBatch); ++nRead)
            ASSERT_EQ(buffer.GetNext(pos)->nValue, nRead);
        EXPECT_EQ(next.wait_for(kStillBlocked), std::future_status::timeout);
        EXPECT_EQ(buffer.GetCount(), kResume + 1) << "the entry being read is still queued";
        // Passing one more reaches the mark.
        ASSERT_EQ(buffer.GetNext(pos)->nValue, nRead++);
        ASSERT_EQ(next.wait_for(kBoundedWait), std::future_status::ready);
        EXPECT_LE(buffer.GetCount(), CBufferBase::kLimit + 1);
        buffer.ReleaseWriter();
        for (; nRead < nQueued + static_cast<int>(nBatch); ++nRead)
            ASSERT_EQ(buffer.GetNext(pos)->nValue, nRead);
        EXPECT_EQ(buffer.GetNext(pos), nullptr);
        buffer.ReleaseReader(pos);
    }
}

namespace {

// A buffer with a limit of its own (and a resume mark under it).
class CLimitedBuffer : public CBuffer<CountedItem>
{
public:
    CLimitedBuffer(unsigned nBatch, unsigned nLimit, unsigned nResume) : CBuffer<CountedItem>(1, 1, nBatch)
    {
        SetLimit(nLimit);
        SetResumeAt(nResume);
    }
};

} // namespace

// A buffer that sets its own limit holds that many entries and one more,
// above the default bound or below it, before a Put waits; the waiting Put
// goes on at its resume mark, and every item arrives once, in order.
TEST_F(BufferTest, ABufferWithALimitOfItsOwnHoldsThatMany)
{
    struct SCase
    {
        unsigned nLimit;
        unsigned nResume;
    };
    for (const SCase& c : {SCase{3 * CBufferBase::kLimit, 2 * CBufferBase::kLimit}, SCase{2, 1}})
    {
        SCOPED_TRACE(c.nLimit);
        constexpr unsigned kBatch = 2;
        CountedItem::Reset();
        CLimitedBuffer buffer(kBatch, c.nLimit, c.nResume);
        EXPECT_EQ(buffer.GetLimit(), c.nLimit);
        const int nQueued = static_cast<int>((c.nLimit + 1) * kBatch);
        for (int i = 0; i < nQueued; ++i)
            buffer.Put(new CountedItem(i));
        EXPECT_EQ(buffer.GetCount(), c.nLimit + 1);
        EXPECT_TRUE(buffer.GetOverLimitEvent().IsSet());
        auto next = std::async(std::launch::async, [&] {
            for (int i = nQueued; i < nQueued + static_cast<int>(kBatch); ++i)
                buffer.Put(new CountedItem(i));
        });
        EXPECT_EQ(next.wait_for(kStillBlocked), std::future_status::timeout);
        CBufferPosition pos;
        int nRead = 0;
        for (; nRead < static_cast<int>((c.nLimit - c.nResume + 1) * kBatch); ++nRead)
            ASSERT_EQ(buffer.GetNext(pos)->nValue, nRead);
        EXPECT_EQ(next.wait_for(kStillBlocked), std::future_status::timeout);
        ASSERT_EQ(buffer.GetNext(pos)->nValue, nRead++);
        ASSERT_EQ(next.wait_for(kBoundedWait), std::future_status::ready);
        EXPECT_LE(buffer.GetCount(), c.nLimit + 1);
        buffer.ReleaseWriter();
        for (; nRead < nQueued + static_cast<int>(kBatch); ++nRead)
            ASSERT_EQ(buffer.GetNext(pos)->nValue, nRead);
        EXPECT_EQ(buffer.GetNext(pos), nullptr);
        buffer.ReleaseReader(pos);
        EXPECT_EQ(CountedItem::Deleted(), static_cast<size_t>(nQueued) + kBatch);
    }
}
