// Records appended together (CBatchAppend) against the same records appended
// one by one: the tables and the change logs must hold the same.
#include "QORDB32/BatchAppend.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/QorException.h"
#include "QORDB32/internal/FieldText.h"
#include "testing/TempRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Gives the table definition for either way of appending. The two are alike but for the file name,
// so their rows and log entries can be compared directly. Any name other than "one" gives the
// second.
const STableDef& BatchLoanDef(const char* pszName)
{
    static const STableDef one{"TLoanOne",
                               {{"BORRCODE", 'C', 6},
                                {"BARCODE", 'C', 8},
                                {"DUEDATE", 'D', 8},
                                {"FINE", 'N', 8, 2},
                                {"RENEW", 'L', 1},
                                {"NOTE", 'C', 4}},
                               {{"BORRCODE+DTOS(DUEDATE)"}, {"UPPER(BARCODE)"}},
                               {}};
    static const STableDef many = [] {
        STableDef def = one;
        def.pszFile = "TLoanMany";
        return def;
    }();
    return std::string(pszName) == "one" ? one : many;
}

using SFields = std::vector<std::pair<const char*, std::string>>;

// Records of every kind of value: texts cut to their field, numbers
// rounded, dates, logicals, blanks left out.
std::vector<SFields> BatchRecords(size_t nCount)
{
    std::vector<SFields> a;
    for (size_t n = 0; n < nCount; ++n)
    {
        // Cut to the field's 8 characters, every barcode becomes "item-num", so all the records
        // share one key in the second index. The borrower codes repeat after 37.
        SFields f{{"BORRCODE", "B" + std::to_string(n % 37)}, {"BARCODE", "item-number-" + std::to_string(n)}};
        if (n % 3 == 0)
            f.emplace_back("DUEDATE", "2025031" + std::to_string(n % 10));
        // Record 0 gets 1.005, record 1 gets no fine, record 2 gets 2.5. Record 1 also misses the
        // date and the flag, so it is left with its two codes.
        if (n % 4 != 1)
            f.emplace_back("FINE", n % 4 == 0 ? "1.005" : std::to_string(n) + ".5");
        if (n % 2 == 0)
            f.emplace_back("RENEW", "T");
        a.push_back(f);
    }
    return a;
}

// The rows of a table, fields as text, with their record numbers.
std::vector<std::string> BatchRows(CDBView& v)
{
    std::vector<std::string> a;
    // Order 0 walks the table by record number, which the caller relies on when it takes row 1 for
    // record 2. The view is left in this order.
    v.SetOrderTo(0);
    for (int b = v.GoTop(); b; b = v.Skip(1))
    {
        std::string s = std::to_string(v.RecNo());
        for (const char* psz : {"BORRCODE", "BARCODE", "DUEDATE", "FINE", "RENEW", "NOTE"})
            s += "|" + v.GetString(psz).str();
        a.push_back(s);
    }
    return a;
}

// The log's rows of a table (its brackets too), without its name.
std::vector<std::string> BatchLogRows(const char* pszTable)
{
    // The log names a table in capitals, cut to eight characters, so TLoanMany is asked for as
    // TLOANMAN.
    CDBViewOuter log(CChangeLog::Definition());
    EXPECT_TRUE(log.MustUse(0, 1));
    std::vector<std::string> a;
    for (int b = log.GoTop(); b; b = log.Skip(1))
        if (log.GetString("FNAME") == pszTable)
            a.push_back(log.GetString("TYPE").str() + "|" + std::to_string(log.GetLong("RECNO")) + "|" +
                        log.GetString("FLDNAME").str() + "|" + log.GetString("DATA").str());
    return a;
}

class CBatchAppendTest : public ::testing::Test
{
protected:
    void SetUp() override { m_home.emplace(); }
    void TearDown() override { m_home.reset(); }
    std::optional<CTempLibraryHome> m_home;
};

// Before: a record on file, so that the numbers go on from it. 300 records
// take more than one statement.
TEST_F(CBatchAppendTest, TheTableAndItsLogHoldWhatAppendsOneByOneWrite)
{
    const std::vector<SFields> aRecords = BatchRecords(300);
    CDBViewOuter one(BatchLoanDef("one")), many(BatchLoanDef("many"));
    ASSERT_TRUE(one.MustUse(1, 1));
    ASSERT_TRUE(many.MustUse(1, 1));
    for (CDBView* p : {&one, &many})
    {
        ASSERT_TRUE(p->AppendBlank());
        p->Replace("NOTE", "old");
        p->ReplaceRecord();
    }

    {
        CDBTransaction transaction("one by one");
        ASSERT_TRUE(one.OpenLogFile("load"));
        for (const SFields& f : aRecords)
        {
            ASSERT_TRUE(one.AppendBlank());
            for (const auto& [pszField, strValue] : f)
                one.Replace(pszField, strValue.c_str());
            one.ReplaceRecord();
        }
        one.CloseLogFile();
        transaction.Commit();
    }
    {
        CDBTransaction transaction("together");
        ASSERT_TRUE(many.OpenLogFile("load"));
        CBatchAppend batch(many);
        for (const SFields& f : aRecords)
        {
            batch.Begin();
            for (const auto& [pszField, strValue] : f)
                batch.Set(pszField, strValue);
        }
        // Count tells the records waiting, the last one begun included: 300 here, though nothing
        // marks the end of a record, and 0 once Flush has written them.
        EXPECT_EQ(batch.Count(), aRecords.size());
        batch.Flush();
        EXPECT_EQ(batch.Count(), 0U);
        many.CloseLogFile();
        transaction.Commit();
    }

    const std::vector<std::string> aOne = BatchRows(one);
    ASSERT_EQ(aOne.size(), aRecords.size() + 1);
    EXPECT_EQ(BatchRows(many), aOne);
    // Comparing the tables alone would let the same mistake in both pass, so one row is spelt out.
    // Row 0 is the old record and row 1 is n = 0: "item-number-0" is cut to 8 characters, and
    // 1.005, which a double holds as slightly less, rounds to 1.00. The empty NOTE leaves the bar
    // at the end.
    EXPECT_EQ(aOne[1], "2|B0|item-num|20250310|1.00|T|") << "cut, rounded, as Replace sets them";
    const std::vector<std::string> aLogOne = BatchLogRows("TLOANONE");
    // Keeps two near-empty logs from passing as equal. The records set 1075 values: 600 codes, 100
    // dates, 225 fines and 150 flags.
    EXPECT_GT(aLogOne.size(), aRecords.size() * 3);
    EXPECT_EQ(BatchLogRows("TLOANMAN"), aLogOne);
    // The keys were made: each index finds the records.
    many.SetOrderTo(2);
    ASSERT_TRUE(many.Seek(many.Key("ITEM-NUM")));
    EXPECT_EQ(many.GetString("BORRCODE"), "B0");
}

TEST_F(CBatchAppendTest, AValueAFieldDoesNotTakeIsRefusedAndARollbackLeavesNothing)
{
    CDBViewOuter many(BatchLoanDef("many"));
    ASSERT_TRUE(many.MustUse(1, 1));
    {
        CDBTransaction transaction("refused");
        ASSERT_TRUE(many.OpenLogFile("load"));
        CBatchAppend batch(many);
        EXPECT_THROW(batch.Set("FINE", "1"), CQorException) << "no record begun";
        batch.Begin();
        batch.Set("BORRCODE", "B1");
        // Letters for a number, month 13 with day 99, and a word that is no logical. Each refusal
        // must name its field, and the record begun must still take the Flush below.
        for (const auto& [pszField, pszValue] :
             std::vector<std::pair<const char*, const char*>>{{"FINE", "abc"}, {"DUEDATE", "20251399"}, {"RENEW", "maybe"}})
        {
            try
            {
                batch.Set(pszField, pszValue);
                ADD_FAILURE() << pszField << " took " << pszValue;
            }
            catch (const CQorException& ex)
            {
                EXPECT_NE(std::string(ex.what()).find(pszField), std::string::npos) << ex.what();
            }
        }
        EXPECT_THROW(batch.Set("NOSUCH", "x"), CQorException);
        batch.Flush();
        many.CloseLogFile();
        // Not committed: the record and its log go.
    }
    // Flush wrote the record and CloseLogFile ended the log, yet both go when the transaction
    // leaves its block without Commit, so the log is written in the same transaction.
    EXPECT_EQ(many.RecCount(), 0);
    EXPECT_TRUE(BatchLogRows("TLOANMAN").empty());
}

// The change log's numbers are printf's, without printf.
TEST(FieldTextTest, NumbersAreFormattedAsPrintfFormatsThem)
{
    const double aValues[] = {0.0, -0.0, 1.005, 2.675, -1.5, 0.125, 123456.789, 1e15, 1e20, 1e300, -1e300,
                              std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (const double d : aValues)
        for (const int nWidth : {0, 4, 8, 19})
            for (const int nDecimals : {-1, 0, 2, 4})
            {
                // Large enough for the longest text, -1e300 with six decimals: a sign, 301 digits,
                // the point and the decimals make 309 characters.
                char sz[512];
                // printf takes a negative precision as none given, so -1 means six decimals.
                std::snprintf(sz, sizeof sz, "%*.*f", nWidth, nDecimals, d);
                std::string strExpected = sz;
                // Where printf would run over the width, the field is filled with stars:
                // 123456.789 in width 4 without decimals is 123457, so "****" is expected. Width 0
                // sets no limit.
                if (static_cast<int>(strExpected.size()) > nWidth && nWidth > 0)
                    strExpected.assign(static_cast<size_t>(nWidth), '*');
                EXPECT_EQ(qordb::dbview::FormatNumber(d, nWidth, nDecimals), strExpected)
                    << d << " in " << nWidth << "." << nDecimals;
            }
}

}  // namespace
