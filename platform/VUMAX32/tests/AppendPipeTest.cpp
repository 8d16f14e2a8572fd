// A temporary table filled in two or more threads (CTempView::CAppendPipe):
// the records made on the pipe's threads and written on the table's.
#include "VUMAX32/TempView.h"
#include "QORDB32/DBField.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "QORDB32/internal/TableFile.h"
#include "testing/Library.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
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

// Records 0 to nRows - 1 in one transaction, nBatch a statement.
void FillInBatches(CTempView& t, size_t nRows, size_t nBatch)
{
    CDBTransaction transaction(t, "fill");
    CTempView::CAppendBatch batch(t, nBatch);
    for (size_t i = 0; i < nRows; ++i)
        AddRow(batch, i);
    batch.Flush();
    transaction.Commit();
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

// Every row of the table as stored, column by column: each value's type
// and bytes.
std::string StoredRows(CTempView& t, const char* pszName)
{
    const std::string strTable = std::string(pszName).substr(0, std::string(pszName).find('.'));
    sqlite3* pDb = nullptr;
    EXPECT_EQ(sqlite3_open_v2(qordb::CTableFile::Resolve(t.GetPath().str(), pszName).strDbPath.c_str(), &pDb,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* p = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(pDb, ("SELECT * FROM " + strTable + " ORDER BY _recno").c_str(), -1, &p, nullptr),
              SQLITE_OK);
    std::string s;
    while (p && sqlite3_step(p) == SQLITE_ROW)
    {
        for (int n = 0; n < sqlite3_column_count(p); ++n)
        {
            s += std::to_string(sqlite3_column_type(p, n)) + "[";
            const auto* pBytes = static_cast<const unsigned char*>(sqlite3_column_blob(p, n));
            for (int i = 0; i < sqlite3_column_bytes(p, n); ++i)
            {
                char sz[4];
                std::snprintf(sz, sizeof sz, "%02x", pBytes[i]);
                s += sz;
            }
            s += "] ";
        }
        s += "\n";
    }
    sqlite3_finalize(p);
    sqlite3_close(pDb);
    return s;
}

} // namespace

// A writer makes each record as its row is stored, keys and all, apart
// from the table: the rows are those that records appended one by one
// store, byte for byte. Texts cut inside a character at the width, blank,
// with blanks before and after, below a blank; keys cut at their length.
TEST_F(CAppendPipeTest, AWritersRowsAreThoseOfRecordsAppendedOneByOne)
{
    const char* aRows[][3] = {
        {"ab", "Mary", "20240102"},
        {"", "", ""},
        {"abcdef", "a name longer than twenty bytes", "20001231"},
        {"a\xc3\xa9", "nineteen bytes and \xc3\xa9", ""},
        {" \xc3\xa9 ", "   lead and trail   ", "19991010"},
        {"\x01", "b \x01", ""},
        {"    ", "                    ", "20240229"},
    };
    auto make = [](CTempView& t, const char* pszName) {
        t.SetName(pszName);
        ASSERT_TRUE(t.CreateTable(std::vector<CDBField>{CDBField("CODE", 'C', 4), CDBField("NAME", 'C', 20),
                                                        CDBField("D", 'D', 8), CDBField("N", 'N', 6, 2)}));
        ASSERT_TRUE(t.CreateIndex(t.GetPath() + "X.X1", 'C', "CODE+NAME", 24));
        ASSERT_TRUE(t.CreateIndex(t.GetPath() + "X.X2", 'C', "NAME+CODE", 22));
        ASSERT_TRUE(t.MustUse(1, 1));
    };
    auto date = [](const std::string& strDate) {
        return strDate.empty() ? CDate()
                               : CDate(std::stoi(strDate.substr(6, 2)), std::stoi(strDate.substr(4, 2)),
                                       std::stoi(strDate.substr(0, 4)));
    };
    CTempView alone;
    make(alone, "LTEMPSF1.D");
    for (size_t i = 0; i < std::size(aRows); ++i)
    {
        ASSERT_TRUE(alone.AppendBlank());
        alone.Replace("CODE", aRows[i][0]);
        alone.Replace("NAME", aRows[i][1]);
        alone.Replace("D", date(aRows[i][2]));
        alone.Replace("N", static_cast<double>(i) * 0.25);
        alone.ReplaceRecord();
    }
    CTempView written;
    make(written, "LTEMPSF2.D");
    {
        CDBTransaction transaction(written, "fill");
        CTempView::CAppendBatch batch(written, 3);
        for (size_t i = 0; i < std::size(aRows); ++i)
        {
            batch.Begin();
            batch.SetText(batch.Field("CODE"), aRows[i][0]);
            batch.SetText(batch.Field("NAME"), aRows[i][1]);
            batch.SetDate(batch.Field("D"), date(aRows[i][2]));
            batch.SetNumber(batch.Field("N"), static_cast<double>(i) * 0.25);
            batch.Add();
        }
        batch.Flush();
        transaction.Commit();
    }
    const std::string strAlone = StoredRows(alone, "LTEMPSF1.D");
    EXPECT_EQ(std::count(strAlone.begin(), strAlone.end(), '\n'), static_cast<long>(std::size(aRows)));
    EXPECT_EQ(StoredRows(written, "LTEMPSF2.D"), strAlone);
    for (int nOrder : {1, 2})
    {
        alone.SetOrderTo(nOrder);
        written.SetOrderTo(nOrder);
        int bAlone = alone.GoTop();
        for (int b = written.GoTop(); b || bAlone; b = written.Skip(1), bAlone = alone.Skip(1))
        {
            ASSERT_EQ(b, bAlone);
            EXPECT_EQ(written.RecNo(), alone.RecNo());
            EXPECT_EQ(written.GetString("NAME", 0).str(), alone.GetString("NAME", 0).str()) << "read back padded";
        }
    }
    for (CTempView* pTable : {&alone, &written})
    {
        pTable->Close();
        EXPECT_EQ(pTable->EraseTable(1), 1);
    }
}

// Records written a few to a statement and many hundreds to a statement
// (batches of every count up to the largest statement and beyond) are
// stored alike, byte for byte and number for number.
TEST_F(CAppendPipeTest, ManyRecordsToAStatementAreStoredAsFewAreStored)
{
    CTempView few;
    MakeTable(few, "LTEMPMS1.D");
    CTempView many;
    MakeTable(many, "LTEMPMS2.D");
    for (const auto& [pTable, nBatch] : {std::pair{&few, size_t{3}}, std::pair{&many, kRows - 1}})
        FillInBatches(*pTable, kRows, nBatch);
    const std::string strFew = StoredRows(few, "LTEMPMS1.D");
    EXPECT_EQ(std::count(strFew.begin(), strFew.end(), '\n'), static_cast<long>(kRows));
    EXPECT_EQ(StoredRows(many, "LTEMPMS2.D"), strFew);
    EXPECT_EQ(Walk(many, 1), Walk(few, 1));
    for (CTempView* pTable : {&few, &many})
    {
        pTable->Close();
        EXPECT_EQ(pTable->EraseTable(1), 1);
    }
}

// Records of one length appended in turn one by one and a record a batch:
// the one-row statement each writes through is bound afresh in both ways,
// and stores every record's own values.
TEST_F(CAppendPipeTest, RecordsAppendedOneByOneAndInBatchesInTurnStoreTheirOwnValues)
{
    auto fill = [](CTempView& t, bool bTurns) {
        CDBTransaction transaction(t, "fill");
        CTempView::CAppendBatch batch(t, 1);
        for (size_t i = 0; i < 12; ++i)
        {
            const std::string strName = "name " + std::to_string(10 + i);
            const std::string strCode = std::string(1, static_cast<char>('A' + i % 3));
            if (bTurns && i % 3 != 0)
            {
                batch.Begin();
                batch.SetText(batch.Field("NAME"), strName);
                batch.SetText(batch.Field("CODE"), strCode);
                batch.SetNumber(batch.Field("N"), static_cast<double>(i));
                batch.Add();
                continue;
            }
            ASSERT_TRUE(t.AppendBlank());
            t.Replace("NAME", strName.c_str());
            t.Replace("CODE", strCode.c_str());
            t.Replace("N", static_cast<double>(i));
            t.ReplaceRecord();
        }
        transaction.Commit();
    };
    CTempView alone;
    MakeTable(alone, "LTEMPOB1.D");
    fill(alone, false);
    CTempView turns;
    MakeTable(turns, "LTEMPOB2.D");
    fill(turns, true);
    const std::string strAlone = StoredRows(alone, "LTEMPOB1.D");
    EXPECT_EQ(std::count(strAlone.begin(), strAlone.end(), '\n'), 12);
    EXPECT_EQ(StoredRows(turns, "LTEMPOB2.D"), strAlone);
    for (CTempView* pTable : {&alone, &turns})
    {
        pTable->Close();
        EXPECT_EQ(pTable->EraseTable(1), 1);
    }
}

// The records made on the pipe's thread are written as one thread would
// write them, in the order made, through batches handed back and filled
// again while the pipe is full.
TEST_F(CAppendPipeTest, AFillInTwoThreadsWritesWhatOneThreadWrites)
{
    CTempView plain;
    MakeTable(plain, "LTEMPPP1.D");
    FillInBatches(plain, kRows, 7);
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

// Slices of a fill made on several threads: slice s holds the records of
// [SliceStart(s), SliceStart(s + 1)), some none, some more than a batch.
size_t SliceStart(size_t nSlice)
{
    size_t n = 0;
    for (size_t s = 0; s < nSlice; ++s)
        n += s * 7 % 13;
    return n;
}

// Slices made on one to more threads than there are slices, each thread
// making its own in turn and the first thread held back, are written in
// the order of the slices, as one thread writes them all.
TEST_F(CAppendPipeTest, AFillInSlicesOnSeveralThreadsWritesTheSlicesInOrder)
{
    constexpr size_t kSlices = 40;
    const size_t nRows = SliceStart(kSlices);
    CTempView plain;
    MakeTable(plain, "LTEMPPS1.D");
    FillInBatches(plain, nRows, 4);
    for (const size_t nThreads : {1, 2, 3, 64})
    {
        SCOPED_TRACE(nThreads);
        CTempView piped;
        MakeTable(piped, "LTEMPPS2.D");
        {
            CDBTransaction transaction(piped, "fill");
            CTempView::CAppendPipe pipe(piped, 2);
            pipe.Start(kSlices, nThreads, [&]() -> CTempView::CAppendPipe::FSlice {
                auto pBatch = std::make_shared<CTempView::CAppendBatch>(piped, 4);
                return [&, pBatch](size_t nSlice) {
                    if (nSlice % nThreads == 0)
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                    for (size_t i = SliceStart(nSlice); i < SliceStart(nSlice + 1); ++i)
                        AddRow(*pBatch, i);
                    pBatch->Flush();
                };
            });
            size_t nAsked = 0;
            EXPECT_TRUE(pipe.Write([&](size_t n) {
                nAsked += n;
                return true;
            }));
            EXPECT_EQ(nAsked, nRows);
            transaction.Commit();
        }
        EXPECT_EQ(Walk(piped, 0), Walk(plain, 0));
        EXPECT_EQ(Walk(piped, 1), Walk(plain, 1));
        piped.Close();
        EXPECT_EQ(piped.EraseTable(1), 1);
    }
}

// A maker that fails on one thread: the slices before it, made on the
// other threads too, and its own records before the failure are written,
// then the failure is thrown, every thread joined, the fill rolled back.
// The same for a maker that cannot be made, and a fill told to stop.
TEST_F(CAppendPipeTest, AFillInSlicesEndsAfterTheSlicesBeforeAFailure)
{
    constexpr size_t kSlices = 30;
    constexpr size_t kFailing = 24;  // of 12 records: fails after its first 5
    enum EEnd
    {
        kSliceFails,
        kMakerNotMade,
        kStopped
    };
    for (const EEnd eEnd : {kSliceFails, kMakerNotMade, kStopped})
    {
        SCOPED_TRACE(eEnd);
        CTempView t;
        MakeTable(t, "LTEMPPS3.D");
        size_t nAsked = 0;
        bool bThrown = false;
        try
        {
            CDBTransaction transaction(t, "fill");
            CTempView::CAppendPipe pipe(t, 1);
            std::atomic<int> nMade{0};
            pipe.Start(kSlices, 3, [&]() -> CTempView::CAppendPipe::FSlice {
                if (eEnd == kMakerNotMade && ++nMade == 2)
                    throw CQorException(1, "no maker");
                auto pBatch = std::make_shared<CTempView::CAppendBatch>(t, 5);
                return [&, pBatch](size_t nSlice) {
                    for (size_t i = SliceStart(nSlice); i < SliceStart(nSlice + 1); ++i)
                    {
                        if (eEnd == kSliceFails && nSlice == kFailing && i == SliceStart(nSlice) + 5)
                            pBatch->SetText(pBatch->Field("N"), "not a number");
                        AddRow(*pBatch, i);
                    }
                    pBatch->Flush();
                };
            });
            const bool bWritten = pipe.Write([&](size_t n) {
                nAsked += n;
                return eEnd != kStopped || nAsked < SliceStart(kFailing);
            });
            EXPECT_EQ(eEnd, kStopped) << "only a stop ends without a throw";
            EXPECT_FALSE(bWritten);
        }
        catch (const CQorException&)
        {
            bThrown = true;
        }
        EXPECT_EQ(bThrown, eEnd != kStopped);
        switch (eEnd)
        {
        case kSliceFails:
            EXPECT_EQ(nAsked, SliceStart(kFailing) + 5);
            break;
        case kMakerNotMade:
            EXPECT_LE(nAsked, SliceStart(2)) << "nothing after the slices of the thread that failed";
            break;
        case kStopped:
            EXPECT_GE(nAsked, SliceStart(kFailing));
            break;
        }
        EXPECT_EQ(Count(t), 0) << "rolled back";
        t.Close();
        t.EraseTable(1);
    }
}

// A whole number is stored as an integer, in the bytes it needs; every
// number reads back as written, the ones an integer would change (-0, a
// fraction, beyond what a double holds exactly) stored as they were.
TEST_F(CAppendPipeTest, WholeNumbersAreStoredAsIntegersAndReadBackTheSame)
{
    const struct
    {
        double dValue;
        double dRead;
        const char* pszType;
    } aCases[] = {
        {0, 0, "integer"},           {-0.0, 0, "real"},           {1234567, 1234567, "integer"},
        {-42, -42, "integer"},       {2.5, 2.5, "real"},          {9007199254740992.0, 9007199254740992.0, "real"},
        {-123456789012.0, -123456789012.0, "integer"},
    };
    CTempView t;
    t.SetName("LTEMPINT.D");
    ASSERT_TRUE(t.CreateTable(std::vector<CDBField>{CDBField("N", 'N', 20, 1)}));
    ASSERT_TRUE(t.MustUse(1, 1));
    {
        CDBTransaction transaction(t, "fill");
        CTempView::CAppendBatch batch(t, 4);
        for (const auto& c : aCases)
        {
            batch.Begin();
            batch.SetNumber(batch.Field("N"), c.dValue);
            batch.Add();
        }
        batch.Flush();
        transaction.Commit();
    }
    t.SetOrderTo(0);
    size_t i = 0;
    for (int b = t.GoTop(); b; b = t.Skip(1), ++i)
    {
        ASSERT_LT(i, std::size(aCases));
        EXPECT_EQ(t.GetDouble("N"), aCases[i].dRead) << i;
    }
    EXPECT_EQ(i, std::size(aCases));
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open_v2(qordb::CTableFile::Resolve(t.GetPath().str(), "LTEMPINT.D").strDbPath.c_str(), &pDb,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* p = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(pDb, "SELECT typeof(N) FROM LTEMPINT ORDER BY _recno", -1, &p, nullptr), SQLITE_OK);
    for (i = 0; sqlite3_step(p) == SQLITE_ROW; ++i)
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(p, 0)), aCases[i].pszType) << i;
    sqlite3_finalize(p);
    sqlite3_close(pDb);
    t.Close();
    EXPECT_EQ(t.EraseTable(1), 1);
}
