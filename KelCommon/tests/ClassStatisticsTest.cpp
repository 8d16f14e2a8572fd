// The class-bucket pass that reads the fields of every copy and walks only
// the copies they let through: the same buckets as the walk of every copy,
// for tests that let through few copies, many, or none, over copies the
// test drops (another status, outside the dates, deleted), titles without
// a class or with one outside the letters, copies of no title, and titles
// with passing copies at several schools; Cancel clears the buckets.
#include "ClassStatistics.h"

#include "QORDB32/DBTransaction.h"
#include "VUMAX32/LBaritem.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace
{

class CClassStatisticsTest : public CLibraryTest
{
protected:
    CClassStatisticsTest()
    {
        for (auto [pszTitle, pszClass] : {std::pair{"T1", "a1"}, {"T2", "B2"}, {"T3", "C9"}, {"T4", ""}, {"T5", "L5"}})
            Library().AddTitle(pszTitle, pszTitle, {{"CLASSN", pszClass}});
        CDBTransaction transaction("copies");
        // Disposed copies: two of T1 at two schools, T2's, T3's (a second
        // one of status "d"), one of a title without a class, one of a class
        // outside the letters, one of no title.
        struct SCopy
        {
            const char *pszBarcode, *pszTitle, *pszSchool, *pszStatus, *pszCost;
            int nYear;
        };
        for (const SCopy& c : {SCopy{"D1", "T1", "B", "D", "10.10", 2024}, {"D2", "T1", "A", "D", "0.20", 2023},
                               {"D3", "T2", "A", "D", "5.05", 2024}, {"D4", "T3", "A", "D", "3.30", 2022},
                               {"D5", "T3", "A", "d", "99", 2024}, {"D6", "T4", "A", "D", "8", 2024},
                               {"D7", "T5", "A", "D", "7", 2024}, {"D8", "T9", "A", "D", "6", 2024}})
            Library().AddCopy(c.pszBarcode, c.pszTitle,
                              {{"STATUS", c.pszStatus}, {"SCHOOL", c.pszSchool}, {"COST", c.pszCost},
                               {"DISPMISS", CTestLibrary::Day(1, 3, c.nYear)}});
        // Enough current copies that the disposed ones are few.
        for (int i = 0; i < 60; ++i)
            Library().AddCopy(("C" + std::to_string(100 + i)).c_str(), i % 3 ? "T1" : "T2", {{"COST", "1"}});
        transaction.Commit();
        // A disposed copy deleted since.
        Library().AddCopy("X1", "T2", {{"STATUS", "D"}, {"COST", "50"}});
        CCopyBarcode copies;
        EXPECT_TRUE(copies.MustUse(1, 1));
        EXPECT_TRUE(copies.Seek(copies.Key("X1")));
        copies.Delete();
        copies.Close();
        EXPECT_TRUE(m_copies.MustUse(0, 1));
    }

    static std::string Buckets(const SClassBuckets& b)
    {
        std::string str = b.bFound ? "found" : "none";
        for (size_t i = 0; i < b.aTitles.size(); ++i)
            if (b.aCopies[i] != 0)
                str += std::string(" ") + kClassLetters[i] + ":" + std::to_string(b.aTitles[i]) + "/" +
                       std::to_string(b.aCopies[i]) + "/" + std::to_string(b.aCost[i]);
        return str;
    }

    CCopyBRLK m_copies;
};

TEST_F(CClassStatisticsTest, AReadOfEveryCopyCountsAsTheWalk)
{
    // status, earliest disposal year (0: any); what the walk counts
    struct SCase
    {
        const char* pszStatus;
        int nFromYear;
        const char* pszWant;
    } aCases[] = {
        {"D", 0, "found A:1/2/10.300000 B:1/1/5.050000 C:1/1/3.300000"},
        {"D", 2024, "found A:1/1/10.100000 B:1/1/5.050000"},
        {"D", 2030, "none"},
        // Every current copy passes: more than a quarter, so the walk runs.
        {"", 0, "found A:1/40/40.000000 B:1/20/20.000000"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszStatus) + " from " + std::to_string(c.nFromYear));
        const CDate from(1, 1, c.nFromYear);
        auto passes = [&](CDBViewOuter& copy) {
            return copy.GetString("STATUS", 1) == c.pszStatus && (c.nFromYear == 0 || copy.GetDate("DISPMISS") >= from);
        };
        auto passesValues = [&](const std::string_view* aValues) {
            return aValues[0] == c.pszStatus && (c.nFromYear == 0 || CDate::FromStored(aValues[1]) >= from);
        };
        SClassBuckets walked, read;
        ASSERT_TRUE(RunClassBucketPass(m_copies, passes, walked, nullptr));
        ASSERT_TRUE(RunClassBucketPassByValues(m_copies, {"STATUS", "DISPMISS"}, passesValues, passes, read, nullptr));
        EXPECT_EQ(Buckets(walked), c.pszWant);
        EXPECT_EQ(Buckets(read), Buckets(walked));
        EXPECT_EQ(read.aCost, walked.aCost) << "summed in the walk's order";
    }
}

TEST_F(CClassStatisticsTest, CancelClearsTheBuckets)
{
    const bool bAbort = true;
    SClassBuckets buckets;
    EXPECT_FALSE(RunClassBucketPassByValues(
        m_copies, {"STATUS"}, [](const std::string_view*) { return true; },
        [](CDBViewOuter&) { return true; }, buckets, &bAbort));
    EXPECT_TRUE(buckets.aTitles.empty());
    EXPECT_FALSE(buckets.bFound);
}

}  // namespace
