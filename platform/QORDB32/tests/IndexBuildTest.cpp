// The indexes of a fill built apart, on a thread of their own, while the
// table is read: what every order answers meanwhile and after, a build
// that fails, and a build let go while it runs.
#include "QORDB32/IndexBuild.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/IndexesAfterFill.h"
#include "QORDB32/QorException.h"
#include "QORDB32/internal/TableFile.h"
#include "VUMAX32/TempView.h"
#include "testing/SqliteProbe.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{

class CIndexBuildTest : public ::testing::Test
{
protected:
    static constexpr int kRecords = 20000;

    void SetUp() override
    {
        char sz[] = "/tmp/kel-idxbuild-XXXXXX";
        ASSERT_NE(::mkdtemp(sz), nullptr);
        m_strHome = sz;
        CPath::SetHome(m_strHome.c_str());
    }
    void TearDown() override
    {
        CPath::SetHome("");
        std::filesystem::remove_all(m_strHome);
    }

    // A temporary table of names and codes ordered by name (1) and by code
    // and name (2), filled in the first order with that index kept in step
    // and the second left to build, as a report's run fills its table.
    // Record n is named n (six digits) with code A..G by n.
    static void MakeAndFill(CTempView& t, const char* pszName)
    {
        t.SetName(pszName);
        ASSERT_TRUE(t.CreateTable(std::vector<CDBField>{CDBField("NAME", 'C', 20), CDBField("CODE", 'C', 4)}));
        ASSERT_TRUE(t.CreateIndex(t.GetPath() + "X.X1", 'C', "UPPER(NAME)", 20));
        ASSERT_TRUE(t.CreateIndex(t.GetPath() + "X.X2", 'C', "CODE+NAME", 24));
        ASSERT_TRUE(t.MustUse(1, 1));
        CDBTransaction transaction(t, "fill");
        CIndexesAfterFill indexes(t, 1);
        CTempView::CAppendBatch batch(t);
        const int nName = batch.Field("NAME"), nCode = batch.Field("CODE");
        for (int n = 1; n <= kRecords; ++n)
        {
            batch.Begin();
            batch.SetText(nName, Name(n));
            batch.SetText(nCode, std::string(1, Code(n)));
            batch.Add();
        }
        batch.Flush();
        indexes.LeaveToBuildApart();
        transaction.Commit();
    }
    // The indexes the table's file holds.
    static int IndexCount(CTempView& t)
    {
        const std::string strDb = qordb::CTableFile::Resolve(t.GetPath().str(), t.GetName().str()).strDbPath;
        return sqliteprobe::KeySearchCount(strDb);
    }
    static std::string Name(int n)
    {
        char sz[16];
        std::snprintf(sz, sizeof sz, "%06d", n);
        return sz;
    }
    static char Code(int n) { return static_cast<char>('A' + n % 7); }
    // The record numbers of a walk of nOrder, and what they should be.
    static std::vector<long> Walk(CDBView& t, int nOrder)
    {
        t.SetOrderTo(nOrder);
        std::vector<long> a;
        for (int b = t.GoTop(); b; b = t.Skip(1))
            a.push_back(t.RecNo());
        return a;
    }
    static std::vector<long> Expected(int nOrder)
    {
        std::vector<long> a;
        if (nOrder == 2)
        {
            for (char c = 'A'; c <= 'G'; ++c)
                for (int n = 1; n <= kRecords; ++n)
                    if (Code(n) == c)
                        a.push_back(n);
        }
        else
            for (int n = 1; n <= kRecords; ++n)
                a.push_back(n);
        return a;
    }
    std::string m_strHome;
};

}  // namespace

// While the build runs, a reader on another thread walks the first order
// whole and right, and every order reads right on the table's own thread
// (the second only slower); once it is waited for, the second order walks
// and seeks as an index built in place does.
TEST_F(CIndexBuildTest, TheOrdersReadRightWhileTheBuildRunsAndAfter)
{
    CTempView t;
    MakeAndFill(t, "LTEMPIBA.D");
    ASSERT_EQ(IndexCount(t), 1) << "the second index is left to the build";
    CIndexBuild build(t);
    std::vector<long> aReader;
    std::thread reader([&] {
        CTempView other;
        other.SetName("LTEMPIBA.D");
        if (other.Use(0, 1))
            aReader = Walk(other, 1);
    });
    for (int nOrder : {1, 2})
        EXPECT_EQ(Walk(t, nOrder), Expected(nOrder)) << "order " << nOrder << " during the build";
    reader.join();
    EXPECT_EQ(aReader, Expected(1));
    build.Wait();
    EXPECT_EQ(IndexCount(t), 2);
    for (int nOrder : {0, 1, 2})
        EXPECT_EQ(Walk(t, nOrder), Expected(nOrder)) << "order " << nOrder;
    t.SetOrderTo(2);
    ASSERT_TRUE(t.Seek(("C   " + Name(9)).c_str()));
    EXPECT_EQ(t.RecNo(), 9);
    EXPECT_FALSE(t.Seek(("C   " + Name(10)).c_str())) << "10 has code D";
    t.Close();
    EXPECT_EQ(t.EraseTable(1), 1);
}

// A build that fails says so at every wait; the orders still read right.
// A build let go while it may still run is stopped and joined, and the
// table can be erased and filled again after.
TEST_F(CIndexBuildTest, AFailedBuildSurfacesAtTheWaitAndOneLetGoIsJoined)
{
    CTempView t;
    MakeAndFill(t, "LTEMPIBF.D");
    {
        CDBView::FailIndexCreationForTest("LTEMPIBF.D", 2);
        CIndexBuild build(t);
        EXPECT_THROW(build.Wait(), CQorException);
        EXPECT_THROW(build.Wait(), CQorException);
    }
    EXPECT_EQ(IndexCount(t), 1);
    EXPECT_EQ(Walk(t, 2), Expected(2));
    {
        CIndexBuild build(t);
    }
    EXPECT_EQ(Walk(t, 2), Expected(2));
    CIndexBuild again(t);
    again.Wait();
    EXPECT_EQ(IndexCount(t), 2);
    EXPECT_EQ(Walk(t, 2), Expected(2));
    {
        CDBTransaction transaction(t, "inside");
        EXPECT_THROW(CIndexBuild{t}, CQorException) << "the fill's transaction has not ended";
    }
    t.Close();
    EXPECT_EQ(t.EraseTable(1), 1);
}

// An index a fill left to build and nobody builds apart is built by the
// first read that needs it: a seek answers right and leaves the index
// made; a read inside a fill's transaction reads without it, building
// nothing; a build that fails leaves the read right, only slower, the
// walk's steps read on without trying again, and the next seek builds it.
TEST_F(CIndexBuildTest, AnOrderLeftToBuildIsBuiltByItsFirstSeekOrWalk)
{
    CTempView t;
    MakeAndFill(t, "LTEMPIBU.D");
    ASSERT_EQ(IndexCount(t), 1);
    {
        CDBTransaction transaction(t, "a fill");
        EXPECT_EQ(Walk(t, 2), Expected(2)) << "inside a write: read without the index";
        EXPECT_EQ(IndexCount(t), 1);
    }
    CDBView::FailIndexCreationForTest("LTEMPIBU.D", 2);
    t.SetOrderTo(2);
    ASSERT_TRUE(t.Seek(("C   " + Name(9)).c_str())) << "a failed build: read without";
    EXPECT_EQ(t.RecNo(), 9);
    ASSERT_TRUE(t.Skip(1));
    EXPECT_EQ(t.RecNo(), 16);
    EXPECT_EQ(IndexCount(t), 1) << "a step of the walk reads on without it";
    ASSERT_TRUE(t.Seek(("C   " + Name(16)).c_str()));
    EXPECT_EQ(t.RecNo(), 16);
    EXPECT_EQ(IndexCount(t), 2) << "built by the seek";
    EXPECT_FALSE(t.Seek(("C   " + Name(10)).c_str())) << "10 has code D";
    EXPECT_EQ(Walk(t, 2), Expected(2));
    // Another view of the table, opened on another thread, finds it built.
    std::vector<long> aReader;
    std::thread reader([&] {
        CTempView other;
        other.SetName("LTEMPIBU.D");
        if (other.Use(0, 1))
            aReader = Walk(other, 2);
    });
    reader.join();
    EXPECT_EQ(aReader, Expected(2));
    t.Close();
    EXPECT_EQ(t.EraseTable(1), 1);
}
