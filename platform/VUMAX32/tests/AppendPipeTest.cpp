// A temporary table filled in two threads (CTempView::CAppendPipe): the
// records made on the pipe's thread and written on the table's.
#include "VUMAX32/TempView.h"
#include "QORDB32/DBField.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorException.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace
{

class CAppendPipeTest : public CLibraryTest
{
};

constexpr size_t kRows = 1000;

void MakeTable(CTempView& t, const char* pszName)
{
    t.SetName(pszName);
    ASSERT_TRUE(t.CreateTable(std::vector<CDBField>{CDBField("NAME", 'C', 20), CDBField("CODE", 'C', 4),
                                                    CDBField("N", 'N', 6, 0)}));
    ASSERT_TRUE(t.CreateIndex(t.GetPath() + "X.X1", 'C', "CODE+NAME", 24));
    ASSERT_TRUE(t.MustUse(1, 1));
}

// Record i; the names are not in the order of the key.
void AddRow(CTempView::CAppendBatch& batch, size_t i)
{
    batch.Begin();
    batch.SetText(batch.Field("NAME"), "name " + std::to_string((i * 7919) % kRows));
    batch.SetText(batch.Field("CODE"), std::string(1, static_cast<char>('A' + i % 3)));
    batch.SetNumber(batch.Field("N"), static_cast<double>(i));
    batch.Add();
}

// The records in the order of the key, then by number.
std::string Walk(CTempView& t, int nOrder)
{
    t.SetOrderTo(nOrder);
    std::string s;
    for (int b = t.GoTop(); b; b = t.Skip(1))
        s += std::to_string(t.RecNo()) + ":" + t.GetString("CODE").str() + t.GetString("NAME").str() + ":" +
             std::to_string(t.GetLong("N")) + " ";
    return s;
}

long Count(CTempView& t)
{
    t.SetOrderTo(0);
    long n = 0;
    for (int b = t.GoTop(); b; b = t.Skip(1))
        ++n;
    return n;
}

} // namespace

// The records made on the pipe's thread are written as one thread would
// write them, in the order made, through batches handed back and filled
// again while the pipe is full.
TEST_F(CAppendPipeTest, AFillInTwoThreadsWritesWhatOneThreadWrites)
{
    CTempView plain;
    MakeTable(plain, "LTEMPPP1.D");
    {
        CDBTransaction transaction(plain, "fill");
        CTempView::CAppendBatch batch(plain, 7);
        for (size_t i = 0; i < kRows; ++i)
            AddRow(batch, i);
        batch.Flush();
        transaction.Commit();
    }
    CTempView piped;
    MakeTable(piped, "LTEMPPP2.D");
    {
        CDBTransaction transaction(piped, "fill");
        CTempView::CAppendPipe pipe(piped, 2);
        pipe.Start([&] {
            CTempView::CAppendBatch batch(piped, 7);
            for (size_t i = 0; i < kRows; ++i)
                AddRow(batch, i);
            batch.Flush();
        });
        size_t nAsked = 0;
        EXPECT_TRUE(pipe.Write([&](size_t n) {
            nAsked += n;
            return true;
        }));
        EXPECT_EQ(nAsked, kRows) << "asked once for every record";
        transaction.Commit();
    }
    EXPECT_EQ(Count(piped), static_cast<long>(kRows));
    EXPECT_EQ(Walk(piped, 0), Walk(plain, 0));
    EXPECT_EQ(Walk(piped, 1), Walk(plain, 1));
    // A writer made when the pipe has gone writes for itself.
    {
        CTempView::CAppendBatch batch(piped, 7);
        AddRow(batch, kRows);
        batch.Flush();
    }
    EXPECT_EQ(Count(piped), static_cast<long>(kRows + 1));
}

// A fill told to stop, one whose maker fails and one whose write fails:
// each ends with the maker's thread joined (it may be waiting for room),
// the failure thrown on the table's thread after the batches made before
// it, and the run's transaction rolled back to the empty table.
TEST_F(CAppendPipeTest, AFillInTwoThreadsEndsWhereItIsStoppedOrFails)
{
    enum EEnd
    {
        kStopped,
        kMakerFails,
        kWriteFails
    };
    for (const EEnd eEnd : {kStopped, kMakerFails, kWriteFails})
    {
        SCOPED_TRACE(eEnd);
        CTempView t;
        MakeTable(t, "LTEMPPP3.D");
        if (eEnd == kWriteFails)
            CDBView::ThrowOnAppendForTest("LTEMPPP3.D", 50);
        size_t nAsked = 0;
        long nWritten = -1;
        bool bThrown = false;
        try
        {
            CDBTransaction transaction(t, "fill");
            CTempView::CAppendPipe pipe(t, 2);
            pipe.Start([&] {
                CTempView::CAppendBatch batch(t, 10);
                for (size_t i = 0; i < kRows; ++i)
                {
                    if (eEnd == kMakerFails && i == 95)
                        batch.SetText(batch.Field("N"), "not a number");
                    AddRow(batch, i);
                }
                batch.Flush();
            });
            const bool bWritten = pipe.Write([&](size_t n) {
                nAsked += n;
                return eEnd != kStopped || nAsked < 30;
            });
            EXPECT_EQ(eEnd, kStopped) << "only a stop ends without a throw";
            EXPECT_FALSE(bWritten);
            nWritten = Count(t);
        }
        catch (const CQorException&)
        {
            bThrown = true;
            nWritten = -2;
        }
        CDBView::ThrowOnAppendForTest("LTEMPPP3.D", -1);
        EXPECT_EQ(bThrown, eEnd != kStopped);
        switch (eEnd)
        {
        case kStopped:
            EXPECT_EQ(nAsked, 30u);
            EXPECT_EQ(nWritten, 20) << "the batches before the stop";
            break;
        case kMakerFails:
            EXPECT_EQ(nAsked, 90u) << "every batch made before the failure";
            break;
        case kWriteFails:
            EXPECT_EQ(nAsked, 60u) << "the batch that failed";
            break;
        }
        EXPECT_EQ(Count(t), 0) << "rolled back";
        t.Close();
        t.EraseTable(1);
    }
}
