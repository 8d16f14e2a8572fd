// The copies' class reader over a few copies and over more than it seeks one
// by one: the same answers on both sides of its switch to one walk, for
// copies on file, without a class and not on file; a new count reads a
// changed class again; a walk stopped by Cancel leaves the seeks answering.
#include "CopyClassReader.h"

#include "QORDB32/DBTransaction.h"
#include "VUMAX32/LBaritem.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class CCopyClassReaderTest : public CLibraryTest
{
protected:
    CCopyClassReaderTest()
    {
        Library().AddTitle("0000001");
        for (auto [pszBarcode, pszClass] : {std::pair{"C1", "500"}, {"C2", " F SMI "}, {"C3", ""}})
            Library().AddCopy(pszBarcode, "0000001", {{"DEWCLASS", pszClass}});
        EXPECT_TRUE(m_copies.MustUse(1, 1));
    }

    // Copies M0 ... M<nCount - 1>, of class 100 + i.
    void AddMany(int nCount)
    {
        CDBTransaction transaction("many copies");
        for (int i = 0; i < nCount; ++i)
            Library().AddCopy(("M" + std::to_string(i)).c_str(), "0000001",
                              {{"DEWCLASS", std::to_string(100 + i).c_str()}});
        transaction.Commit();
    }

    void SetClass(const char* pszBarcode, const char* pszClass)
    {
        CCopyBarcode copies;
        ASSERT_TRUE(copies.MustUse(1, 1));
        ASSERT_TRUE(copies.Seek(copies.Key(pszBarcode)));
        ASSERT_TRUE(copies.Lock(0, -1));
        copies.Replace("DEWCLASS", pszClass);
        copies.ReplaceRecord();
        copies.Unlock(-1);
    }

    // "<class>" or "none", for one comparison per case.
    static std::string Answer(const std::optional<CText>& strClass)
    {
        return strClass ? "<" + strClass->str() + ">" : "none";
    }

    CCopyBarcode m_copies;
    CCopyClassReader m_reader;
};

struct SCase
{
    const char* pszBarcode;
    const char* pszAnswer;
};

const SCase s_aFew[] = {
    {"C1", "<500>"},
    {"C2", "<F SMI>"},  // without its surrounding blanks
    {"C3", "<>"},       // on file, without a class
    {"NOSUCH", "none"},
};

TEST_F(CCopyClassReaderTest, AFewCopiesAreSoughtOneByOne)
{
    m_reader.Start(&m_copies, nullptr);
    for (const SCase& c : s_aFew)
        EXPECT_EQ(Answer(m_reader.ClassOf(c.pszBarcode)), c.pszAnswer) << c.pszBarcode;
    EXPECT_FALSE(m_reader.HasWalked());
}

TEST_F(CCopyClassReaderTest, PastItsSwitchTheWalkGivesWhatTheSeeksGave)
{
    const int nMany = static_cast<int>(CCopyClassReader::kSoughtBeforeWalk) + 5;
    AddMany(nMany);
    m_reader.Start(&m_copies, nullptr);
    // One copy asked before the switch and a copy not on file among them.
    EXPECT_EQ(Answer(m_reader.ClassOf("NOSUCH")), "none");
    for (int i = 0; i + 1 < static_cast<int>(CCopyClassReader::kSoughtBeforeWalk); ++i)
        ASSERT_EQ(Answer(m_reader.ClassOf(("M" + std::to_string(i)).c_str())), "<" + std::to_string(100 + i) + ">");
    EXPECT_FALSE(m_reader.HasWalked());
    const std::string strLast = "M" + std::to_string(nMany - 1);
    EXPECT_EQ(Answer(m_reader.ClassOf(strLast.c_str())), "<" + std::to_string(100 + nMany - 1) + ">");
    EXPECT_TRUE(m_reader.HasWalked());
    for (const SCase& c : s_aFew)
        EXPECT_EQ(Answer(m_reader.ClassOf(c.pszBarcode)), c.pszAnswer) << c.pszBarcode << " after the walk";
}

TEST_F(CCopyClassReaderTest, ANewCountReadsAChangedClassAgain)
{
    AddMany(static_cast<int>(CCopyClassReader::kSoughtBeforeWalk) + 1);
    for (bool bWalk : {false, true})
    {
        SCOPED_TRACE(bWalk ? "after the walk" : "sought");
        SetClass("C1", "500");
        m_reader.Start(&m_copies, nullptr);
        if (bWalk)
            for (int i = 0; !m_reader.HasWalked(); ++i)
                (void)m_reader.ClassOf(("M" + std::to_string(i)).c_str());
        EXPECT_EQ(Answer(m_reader.ClassOf("C1")), "<500>");
        SetClass("C1", "720");
        m_reader.Start(&m_copies, nullptr);
        if (bWalk)
            for (int i = 0; !m_reader.HasWalked(); ++i)
                (void)m_reader.ClassOf(("M" + std::to_string(i)).c_str());
        EXPECT_EQ(Answer(m_reader.ClassOf("C1")), "<720>");
    }
}

TEST_F(CCopyClassReaderTest, AStoppedWalkLeavesTheSeeksAnswering)
{
    const int nMany = static_cast<int>(CCopyClassReader::kSoughtBeforeWalk) + 3;
    AddMany(nMany);
    int nAsked = 0;
    // Cancel pressed at the tenth copy of the walk.
    m_reader.Start(&m_copies, [&nAsked] { return ++nAsked < 10; });
    for (int i = 0; i < nMany; ++i)
        ASSERT_EQ(Answer(m_reader.ClassOf(("M" + std::to_string(i)).c_str())), "<" + std::to_string(100 + i) + ">");
    EXPECT_FALSE(m_reader.HasWalked());
    for (const SCase& c : s_aFew)
        EXPECT_EQ(Answer(m_reader.ClassOf(c.pszBarcode)), c.pszAnswer) << c.pszBarcode;
}

TEST_F(CCopyClassReaderTest, WithoutACopiesViewNoCopyIsOnFile)
{
    m_reader.Start(nullptr, nullptr);
    EXPECT_EQ(Answer(m_reader.ClassOf("C1")), "none");
}

}  // namespace
