// The rules that turn a load-table record into a periodical.
#include "LoadRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One input of the rule and the pattern expected from it. aDays lists only the days that are set,
// and the rest of the five must be empty.
struct SPatternCase
{
    long n;
    char cUnit;
    int nCount;
    char cKind;
    std::vector<std::string> aDays;
};

TEST(IssuePatternRule, DerivesUnitCountKindAndDays)
{
    const std::vector<SPatternCase> aCases = {
        {1, 'Y', 1, 'U', {}},
        {2, 'M', 6, 'U', {}},
        {3, 'M', 4, 'U', {}},
        {4, 'M', 3, 'U', {}},
        {5, 'M', 2, 'U', {}},
        {6, 'M', 2, 'U', {}},
        {7, 'M', 1, 'U', {}},
        {11, 'M', 1, 'U', {}},
        {12, 'M', 1, 'U', {}},
        {13, 'W', 4, 'U', {}},
        {24, 'M', 2, 'I', {"1", "15"}},
        {26, 'W', 2, 'U', {}},
        {36, 'M', 3, 'I', {"10", "20", "30"}},
        {40, 'W', 1, 'U', {}},
        {48, 'M', 4, 'I', {"7", "14", "21", "28"}},
        {52, 'W', 1, 'U', {}},
        {53, 'D', 6, 'U', {}},
        {60, 'M', 5, 'I', {"6", "12", "18", "24", "30"}},
        {100, 'D', 3, 'U', {}},
        {104, 'W', 2, 'I', {"0", "4"}},
        {156, 'W', 3, 'I', {"0", "2", "5"}},
        {208, 'W', 4, 'I', {"0", "2", "4", "6"}},
        {260, 'W', 5, 'I', {"1", "2", "3", "4", "5"}},
        {364, 'D', 1, 'U', {}},
        {365, 'D', 1, 'U', {}},
        {1000, 'D', 1, 'U', {}},
    };
    for (const SPatternCase& c : aCases)
    {
        SCOPED_TRACE(c.n);
        const SIssuePattern pattern = DeriveIssuePattern(c.n);
        EXPECT_EQ(pattern.cTimeUnit, c.cUnit);
        EXPECT_EQ(pattern.nCount, c.nCount);
        EXPECT_EQ(pattern.cKind, c.cKind);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(pattern.aDays[i].str(), i < c.aDays.size() ? c.aDays[i] : std::string());
    }
}

// The first part's three places include the dash, so "1-2" becomes "01-" and "002". Without a dash
// the second part is empty and becomes "000". Longer parts are not cut, and an empty code stays
// empty.
TEST(ItemCodeRule, PadsBothPartsToThreeWithZeros)
{
    const std::vector<std::pair<std::string, std::string>> aCases = {
        {"12-3", "12-003"}, {"1-2", "01-002"}, {"ABC", "ABC000"}, {"7-15", "07-015"},
        {"-5", "00-005"},   {"1-2-3", "1--023"}, {"", ""},        {"1234-5678", "1234-5678"},
    };
    for (const auto& [strIn, strOut] : aCases)
        EXPECT_EQ(NormaliseItemCode(strIn.c_str()).str(), strOut) << strIn;
}

// An empty publisher keeps the joining blank, so that splitting " MAIN" gives the location back.
// An empty location adds none.
TEST(PublisherRule, JoinsLocationAndTheSaverSplitsAtTheFirstBlank)
{
    EXPECT_EQ(JoinPublisher("ABC", "MAIN").str(), "ABC MAIN");
    EXPECT_EQ(JoinPublisher("", "MAIN").str(), " MAIN");
    EXPECT_EQ(JoinPublisher("ABC", "").str(), "ABC");

    struct
    {
        const char* pszJoined;
        const char* pszPub;
        const char* pszLocation;
    } aSplits[] = {{"ABC MAIN", "ABC", "MAIN"}, {" MAIN", "", "MAIN"}, {"ABC", "ABC", ""}, {"A B C", "A", "B C"}};
    for (const auto& c : aSplits)
    {
        CText strPub, strLocation;
        SplitPublisher(c.pszJoined, strPub, strLocation);
        EXPECT_EQ(strPub.str(), c.pszPub) << c.pszJoined;
        EXPECT_EQ(strLocation.str(), c.pszLocation) << c.pszJoined;
    }
}
} // namespace
