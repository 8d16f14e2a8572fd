// The copies' class reader over a few copies and over more than it seeks one
// by one: the same groups on both sides of its switch to one walk, for
// copies on file, without a class and not on file; each class text turned
// into its group once; a new count reads a changed class again; a walk
// stopped by Cancel leaves the seeks answering.
#include "CopyClassReader.h"

#include "QORDB32/DBTransaction.h"
#include "VUMAX32/LBaritem.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

    // Copies M0 ... M<nCount - 1>, of class 1000 + i.
    void AddMany(int nCount)
    {
        CDBTransaction transaction("many copies");
        for (int i = 0; i < nCount; ++i)
            Library().AddCopy(Copy(i).c_str(), "0000001",
                              {{"DEWCLASS", std::to_string(1000 + i).c_str()}});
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

    // A new count whose groups are the texts "<class>" and "none".
    void Start(std::function<bool()> fnKeepScanning = nullptr, bool bCopies = true)
    {
        m_aGroups.clear();
        m_reader.Start(
            bCopies ? &m_copies : nullptr,
            [this](const std::optional<CText>& strClass) {
                m_aGroups.push_back(strClass ? "<" + strClass->str() + ">" : "none");
                return static_cast<int>(m_aGroups.size()) - 1;
            },
            std::move(fnKeepScanning));
    }

    // The group of a copy, as its text.
    std::string Answer(const char* pszBarcode)
    {
        const int nGroup = m_reader.GroupOf(pszBarcode);
        return nGroup >= 0 && nGroup < static_cast<int>(m_aGroups.size()) ? m_aGroups[static_cast<size_t>(nGroup)]
                                                                           : "bad group";
    }

    static std::string Copy(int i) { return "M" + std::to_string(i); }
    static std::string ClassOf(int i) { return "<" + std::to_string(1000 + i) + ">"; }

    CCopyBarcode m_copies;
    CCopyClassReader m_reader;
    std::vector<std::string> m_aGroups;  // the texts the groups were made for, by group
};

struct SCopyClassCase
{
    const char* pszBarcode;
    const char* pszAnswer;
};

const SCopyClassCase s_aFew[] = {
    {"C1", "<500>"},
    {"C2", "<F SMI>"},  // without its surrounding blanks
    {"C3", "<>"},       // on file, without a class
    {"NOSUCH", "none"},
};

TEST_F(CCopyClassReaderTest, AFewCopiesAreSoughtOneByOne)
{
    Start();
    for (const SCopyClassCase& c : s_aFew)
        EXPECT_EQ(Answer(c.pszBarcode), c.pszAnswer) << c.pszBarcode;
    // Each text once, however often its copy is met.
    for (const SCopyClassCase& c : s_aFew)
        EXPECT_EQ(Answer(c.pszBarcode), c.pszAnswer) << c.pszBarcode << " again";
    EXPECT_EQ(m_aGroups.size(), std::size(s_aFew));
    EXPECT_FALSE(m_reader.HasWalked());
}

TEST_F(CCopyClassReaderTest, PastItsSwitchTheWalkGivesWhatTheSeeksGave)
{
    const int nMany = static_cast<int>(CCopyClassReader::kSoughtBeforeWalk) + 5;
    AddMany(nMany);
    Start();
    // The copies sought, a copy not on file among them.
    EXPECT_EQ(Answer("NOSUCH"), "none");
    for (int i = 0; i + 1 < static_cast<int>(CCopyClassReader::kSoughtBeforeWalk); ++i)
        ASSERT_EQ(Answer(Copy(i).c_str()), ClassOf(i));
    EXPECT_FALSE(m_reader.HasWalked());
    EXPECT_EQ(Answer(Copy(nMany - 1).c_str()), ClassOf(nMany - 1));
    EXPECT_TRUE(m_reader.HasWalked());
    for (const SCopyClassCase& c : s_aFew)
        EXPECT_EQ(Answer(c.pszBarcode), c.pszAnswer) << c.pszBarcode << " after the walk";
    for (int i = 0; i < nMany; ++i)
        ASSERT_EQ(Answer(Copy(i).c_str()), ClassOf(i)) << "after the walk";
    EXPECT_EQ(m_aGroups.size(), static_cast<size_t>(nMany) + std::size(s_aFew)) << "each text once";
}

TEST_F(CCopyClassReaderTest, ANewCountReadsAChangedClassAgain)
{
    AddMany(static_cast<int>(CCopyClassReader::kSoughtBeforeWalk) + 1);
    for (bool bWalk : {false, true})
    {
        SCOPED_TRACE(bWalk ? "after the walk" : "sought");
        for (const char* pszClass : {"500", "720"})
        {
            SetClass("C1", pszClass);
            Start();
            if (bWalk)
                for (int i = 0; !m_reader.HasWalked(); ++i)
                    (void)m_reader.GroupOf(Copy(i).c_str());
            EXPECT_EQ(Answer("C1"), "<" + std::string(pszClass) + ">");
        }
    }
}

TEST_F(CCopyClassReaderTest, AStoppedWalkLeavesTheSeeksAnswering)
{
    const int nMany = static_cast<int>(CCopyClassReader::kSoughtBeforeWalk) + 3;
    AddMany(nMany);
    int nAsked = 0;
    // Cancel pressed at the tenth copy of the walk.
    Start([&nAsked] { return ++nAsked < 10; });
    for (int i = 0; i < nMany; ++i)
        ASSERT_EQ(Answer(Copy(i).c_str()), ClassOf(i));
    EXPECT_FALSE(m_reader.HasWalked());
    for (const SCopyClassCase& c : s_aFew)
        EXPECT_EQ(Answer(c.pszBarcode), c.pszAnswer) << c.pszBarcode;
}

TEST_F(CCopyClassReaderTest, WithoutACopiesViewNoCopyIsOnFile)
{
    Start(nullptr, false);
    EXPECT_EQ(Answer("C1"), "none");
}

}  // namespace
