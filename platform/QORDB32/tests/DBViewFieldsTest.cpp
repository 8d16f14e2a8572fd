// A read of a few fields of every record (CDBView::ReadFieldsOfAll): what
// it gives against what the view answers record by record, across its
// batches, and how it stops; the same read split over threads
// (ReadFieldsOfAllSplit): what one read gives, in one state of the library.
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/QorException.h"
#include "testing/TempRuntime.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

const STableDef& FieldsItemDef()
{
    static const STableDef def{"TFields",
                               {{"CODE", 'C', 6}, {"NOTE", 'C', 10}, {"LENT", 'D', 8}, {"COUNT", 'N', 4}},
                               {{"CODE"}},
                               {}};
    return def;
}

// Walked in code order, refusing every record whose code ends in 7: none
// of which the read of every record heeds.
class CFieldsItem : public CDBViewOuter
{
public:
    CFieldsItem() : CDBViewOuter(FieldsItemDef()) { SetOrderTo(1); }
    int PassFilter() override { return GetString("CODE").str().back() != '7'; }
};

class CDBViewFieldsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home.emplace();
        ASSERT_FALSE(Home().empty());
    }
    void TearDown() override
    {
        m_home.reset();
    }
    const std::string& Home() const { return m_home->Home(); }
    std::optional<CTempLibraryHome> m_home;
};

// Record n: its code and note as written, its date.
std::string FieldsCode(int n) { return n % 5 == 0 ? " C" + std::to_string(n) : "C" + std::to_string(n); }
std::string FieldsNote(int n)
{
    switch (n % 4)
    {
    case 0: return "";
    case 1: return "  lead";
    case 2: return "a much longer note than fits";
    default: return "tail  ";
    }
}
std::string FieldsLent(int n) { return n % 3 == 0 ? "" : "2024" + std::string(n % 2 ? "02" : "11") + "1" + std::to_string(n % 10); }

// More records than two batches hold, some deleted (the last of the first
// batch among them), the view walking another order under a restriction
// and a filter: every live record comes in record order with its texts as
// GetString(name, 0) answers them less the padding and its date as
// stored; the callback may move the view; a read that leaves it alone
// leaves it on no record.
TEST_F(CDBViewFieldsTest, EveryLiveRecordInRecordOrderWithItsFieldsAsTheViewReadsThem)
{
    CFieldsItem items;
    ASSERT_TRUE(items.MustUse(1, 1));
    const int nRecords = 2600;
    const std::set<int> setDeleted = {1, 2, 1024, 1025, 2047, 2600};
    CDBTransaction fill(items, "fill");
    for (int n = 1; n <= nRecords; ++n)
    {
        ASSERT_TRUE(items.AppendBlank());
        items.Replace("CODE", FieldsCode(n).c_str());
        items.Replace("NOTE", FieldsNote(n).c_str());
        items.Replace("LENT", FieldsLent(n).c_str());
        items.Replace("COUNT", n);
        items.ReplaceRecord();
        if (setDeleted.count(n))
            items.Delete();
    }
    fill.Commit();
    // An append not yet written is written first.
    ASSERT_TRUE(items.AppendBlank());
    items.Replace("CODE", "LAST");
    items.SetRestrictTo("C1", "C2");

    std::vector<long> aSeen;
    size_t nWrong = 0;
    const bool bDone = items.ReadFieldsOfAll({"note", "LENT", "CODE"}, [&](long nRecNo, const std::string_view* a) {
        aSeen.push_back(nRecNo);
        EXPECT_TRUE(items.GoTo(nRecNo));
        std::string strNote = items.GetString("NOTE", 0).str();
        strNote.erase(strNote.find_last_not_of(' ') + 1);
        std::string strCode = items.GetString("CODE", 0).str();
        strCode.erase(strCode.find_last_not_of(' ') + 1);
        const std::string strLent = nRecNo <= nRecords ? FieldsLent(static_cast<int>(nRecNo)) : "";
        if (a[0] != strNote || a[1] != strLent || a[2] != strCode)
            ++nWrong;
        return true;
    });
    EXPECT_TRUE(bDone);
    EXPECT_EQ(nWrong, 0u);
    std::vector<long> aWant;
    for (long n = 1; n <= nRecords + 1; ++n)
        if (!setDeleted.count(static_cast<int>(n)))
            aWant.push_back(n);
    EXPECT_EQ(aSeen, aWant);

    // Blanks that lead stay, a note cut to its width; dates as stored.
    std::vector<std::string> aFirst;
    items.ReadFieldsOfAll({"CODE", "NOTE", "LENT"}, [&](long, const std::string_view* a) {
        for (int i = 0; i < 3; ++i)
            aFirst.emplace_back(a[i]);
        return aFirst.size() < 9;
    });
    EXPECT_EQ(aFirst, (std::vector<std::string>{"C3", "tail", "", "C4", "", "20241114", " C5", "  lead", "20240215"}));
    EXPECT_TRUE(items.IsEof());
}

// The callback's false and the view's abort flag each stop the read at
// once, even in the middle of a batch.
TEST_F(CDBViewFieldsTest, ACallbackOrTheAbortFlagStopsTheRead)
{
    CFieldsItem items;
    ASSERT_TRUE(items.MustUse(1, 1));
    for (int n = 1; n <= 50; ++n)
    {
        ASSERT_TRUE(items.AppendBlank());
        items.Replace("CODE", FieldsCode(n).c_str());
        items.ReplaceRecord();
    }
    long nLast = 0;
    EXPECT_FALSE(items.ReadFieldsOfAll({"CODE"}, [&](long nRecNo, const std::string_view*) {
        nLast = nRecNo;
        return nRecNo < 10;
    }));
    EXPECT_EQ(nLast, 10);

    bool bAbort = false;
    items.SetAbortPtr(&bAbort);
    EXPECT_FALSE(items.ReadFieldsOfAll({"CODE"}, [&](long nRecNo, const std::string_view*) {
        nLast = nRecNo;
        bAbort = nRecNo == 20;
        return true;
    }));
    EXPECT_EQ(nLast, 20);
}

// Only stored text and date fields: an unknown name or a number field
// throws, naming it, before anything is read.
TEST_F(CDBViewFieldsTest, AnUnknownOrANumberFieldIsRefused)
{
    CFieldsItem items;
    ASSERT_TRUE(items.MustUse(1, 1));
    ASSERT_TRUE(items.AppendBlank());
    items.ReplaceRecord();
    for (const char* pszName : {"NOSUCH", "COUNT"})
    {
        int nCalls = 0;
        try
        {
            items.ReadFieldsOfAll({"CODE", pszName}, [&](long, const std::string_view*) { return ++nCalls > 0; });
            ADD_FAILURE() << pszName << " was read";
        }
        catch (const CQorException& e)
        {
            EXPECT_NE(std::string(e.what()).find(pszName), std::string::npos) << e.what();
        }
        EXPECT_EQ(nCalls, 0) << pszName;
    }
}

// A record as a read gives it: its number and values.
struct SReadRecord
{
    long nRecNo;
    std::vector<std::string> aValues;
    bool operator==(const SReadRecord& o) const { return nRecNo == o.nRecNo && aValues == o.aValues; }
};

// Fills n records as FieldsCode/Note/Lent make them, deleting those of
// setDeleted, in one commit.
void FillFields(CFieldsItem& items, int nRecords, const std::set<int>& setDeleted)
{
    CDBTransaction fill(items, "fill");
    for (int n = 1; n <= nRecords; ++n)
    {
        ASSERT_TRUE(items.AppendBlank());
        items.Replace("CODE", FieldsCode(n).c_str());
        items.Replace("NOTE", FieldsNote(n).c_str());
        items.Replace("LENT", FieldsLent(n).c_str());
        items.ReplaceRecord();
        if (setDeleted.count(n))
            items.Delete();
    }
    fill.Commit();
}

// Ranges that end inside a batch, on a deleted record, or hold nothing but
// deleted ones, and records appended after the read's count: split in any
// number of parts, the read gives what one read gives, in record order.
TEST_F(CDBViewFieldsTest, ASplitReadGivesWhatOneReadGives)
{
    CFieldsItem items;
    ASSERT_TRUE(items.MustUse(1, 1));
    std::set<int> setDeleted = {1, 1024, 1300, 2047, 3001};
    for (int n = 1801; n <= 1950; ++n)
        setDeleted.insert(n);
    FillFields(items, 3001, setDeleted);
    const auto read = [&](int nParts) {
        std::vector<SReadRecord> aRead;
        const auto fn = [&](long nRecNo, const std::string_view* a) {
            aRead.push_back({nRecNo, {std::string(a[0]), std::string(a[1]), std::string(a[2])}});
            return true;
        };
        const bool bDone = nParts == 0 ? items.ReadFieldsOfAll({"LENT", "CODE", "NOTE"}, fn)
                                       : items.ReadFieldsOfAllSplit({"LENT", "CODE", "NOTE"}, nParts, fn);
        EXPECT_TRUE(bDone) << nParts;
        return aRead;
    };
    const std::vector<SReadRecord> aOne = read(0);
    ASSERT_EQ(aOne.size(), 3001u - setDeleted.size());
    for (const int nParts : {1, 2, 3, 5, 16})
        EXPECT_EQ(read(nParts), aOne) << nParts << " parts";
    EXPECT_TRUE(items.IsEof());
}

// Another connection commits while the split read is under way: changes
// in every range and a record appended. The read sees none of it, the
// view's next read all of it.
// Another connection commits while the read is under way, after its first
// batch: one read, or each part of a split one, sees the library as it was
// when the read began, none of that commit; the next read sees all of it.
TEST_F(CDBViewFieldsTest, ACommitDuringAReadOfEveryRecordIsNotSeenByAnyOfIt)
{
    CFieldsItem items;
    ASSERT_TRUE(items.MustUse(1, 1));
    const auto commitElsewhere = [] {
        std::thread([] {
            CFieldsItem other;
            ASSERT_TRUE(other.MustUse(1, 1));
            CDBTransaction change(other, "change");
            for (const long nRecNo : {2L, 1500L, 2999L})
            {
                ASSERT_TRUE(other.GoTo(nRecNo));
                other.Replace("NOTE", "changed");
                other.ReplaceRecord();
            }
            ASSERT_TRUE(other.AppendBlank());
            other.Replace("CODE", "NEW");
            other.Replace("NOTE", "changed");
            other.ReplaceRecord();
            change.Commit();
        }).join();
    };
    for (const int nParts : {1, 3})
    {
        SCOPED_TRACE(nParts == 1 ? "one read" : "a read split in three");
        items.Zap();
        FillFields(items, 3000, {});
        const auto read = [&](const CDBView::FRecordFields& fn) {
            return nParts == 1 ? items.ReadFieldsOfAll({"NOTE"}, fn) : items.ReadFieldsOfAllSplit({"NOTE"}, nParts, fn);
        };
        long nRecords = 0, nChanged = 0;
        EXPECT_TRUE(read([&](long nRecNo, const std::string_view* a) {
            if (nRecNo == 1)
                commitElsewhere();
            ++nRecords;
            nChanged += a[0] == "changed";
            return true;
        }));
        EXPECT_EQ(nRecords, 3000);
        EXPECT_EQ(nChanged, 0);

        nRecords = nChanged = 0;
        EXPECT_TRUE(read([&](long, const std::string_view* a) {
            ++nRecords;
            nChanged += a[0] == "changed";
            return true;
        }));
        EXPECT_EQ(nRecords, 3001);
        EXPECT_EQ(nChanged, 4);
    }
}

// Stopped by the callback or the abort flag, in the first range or a later
// one, the split read stops at once, its threads ended; an unknown field
// throws before anything is read; inside an open transaction the read sees
// the transaction's own writes.
TEST_F(CDBViewFieldsTest, ASplitReadStopsAtOnceRefusesWhatOneReadRefusesAndSeesItsOwnTransaction)
{
    CFieldsItem items;
    ASSERT_TRUE(items.MustUse(1, 1));
    FillFields(items, 2500, {});
    for (const long nStop : {10L, 2400L})
    {
        long nLast = 0;
        EXPECT_FALSE(items.ReadFieldsOfAllSplit({"CODE"}, 4, [&](long nRecNo, const std::string_view*) {
            nLast = nRecNo;
            return nRecNo < nStop;
        }));
        EXPECT_EQ(nLast, nStop);

        bool bAbort = false;
        items.SetAbortPtr(&bAbort);
        EXPECT_FALSE(items.ReadFieldsOfAllSplit({"CODE"}, 4, [&](long nRecNo, const std::string_view*) {
            nLast = nRecNo;
            bAbort = nRecNo == nStop;
            return true;
        }));
        EXPECT_EQ(nLast, nStop);
        items.SetAbortPtr(nullptr);
    }

    int nCalls = 0;
    EXPECT_THROW(items.ReadFieldsOfAllSplit({"CODE", "COUNT"}, 4, [&](long, const std::string_view*) { return ++nCalls > 0; }),
                 CQorException);
    EXPECT_EQ(nCalls, 0);

    CDBTransaction change(items, "change");
    ASSERT_TRUE(items.GoTo(2000));
    items.Replace("CODE", "MINE");
    items.ReplaceRecord();
    long nMine = 0;
    EXPECT_TRUE(items.ReadFieldsOfAllSplit({"CODE"}, 4, [&](long nRecNo, const std::string_view* a) {
        if (a[0] == "MINE")
            nMine = nRecNo;
        return true;
    }));
    EXPECT_EQ(nMine, 2000);
}

// A read in parts gives each part's records on a thread of its own, in
// record order within the part, the parts in order making what one read
// gives, and tells this thread of every record; inside a transaction it is
// one part on this thread. Stopped by the count's answer or by a part's
// own, or by a part that throws, it ends with every thread joined.
TEST_F(CDBViewFieldsTest, AReadInPartsGivesEachPartsRecordsOnItsOwnThreadAndStopsAsTold)
{
    CFieldsItem items;
    ASSERT_TRUE(items.MustUse(1, 1));
    std::set<int> setDeleted = {1, 1300, 3001};
    FillFields(items, 3001, setDeleted);
    std::vector<SReadRecord> aOne;
    ASSERT_TRUE(items.ReadFieldsOfAll({"CODE", "LENT"}, [&](long nRecNo, const std::string_view* a) {
        aOne.push_back({nRecNo, {std::string(a[0]), std::string(a[1])}});
        return true;
    }));
    const auto read = [&](int nParts, bool bThreads) {
        std::vector<std::vector<SReadRecord>> aParts(static_cast<size_t>(std::max(nParts, 1)));
        std::vector<std::thread::id> aThreads(aParts.size());
        bool bOneThread = true;
        size_t nTold = 0;
        const std::thread::id caller = std::this_thread::get_id();
        EXPECT_TRUE(items.ReadFieldsOfAllInParts(
            {"CODE", "LENT"}, nParts,
            [&](int nPart, long nRecNo, const std::string_view* a) {
                const auto n = static_cast<size_t>(nPart);
                if (aParts[n].empty())
                    aThreads[n] = std::this_thread::get_id();
                bOneThread = bOneThread && aThreads[n] == std::this_thread::get_id();
                aParts[n].push_back({nRecNo, {std::string(a[0]), std::string(a[1])}});
                return true;
            },
            [&](size_t nCount) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                nTold += nCount;
                return true;
            }));
        std::vector<SReadRecord> aAll;
        for (size_t n = 0; n < aParts.size(); ++n)
        {
            EXPECT_TRUE(aParts[n].empty() || (aThreads[n] != caller) == bThreads) << n;
            aAll.insert(aAll.end(), aParts[n].begin(), aParts[n].end());
        }
        EXPECT_TRUE(bOneThread);
        EXPECT_EQ(nTold, aOne.size());
        EXPECT_EQ(aAll, aOne) << nParts << " parts";
    };
    for (const int nParts : {2, 3, 5})
        read(nParts, true);
    read(1, false);

    // Stopped by the count, by a part, or by a part's throw.
    const auto part = [](long nThrowAt, long nRefuseAt) {
        return [nThrowAt, nRefuseAt](int, long nRecNo, const std::string_view*) {
            if (nRecNo == nThrowAt)
                throw CQorException(1, "a part fails");
            return nRecNo != nRefuseAt;
        };
    };
    const auto told = [](size_t) { return true; };
    EXPECT_FALSE(items.ReadFieldsOfAllInParts({"CODE"}, 3, part(-1, -1), [](size_t) { return false; }));
    EXPECT_FALSE(items.ReadFieldsOfAllInParts({"CODE"}, 3, part(-1, 2500), told));
    EXPECT_THROW(items.ReadFieldsOfAllInParts({"CODE"}, 3, part(1500, -1), told), CQorException);
    EXPECT_FALSE(items.ReadFieldsOfAllInParts({"CODE"}, 3, part(-1, 10), told));

    CDBTransaction change(items, "change");
    read(3, false);
}

}  // namespace
