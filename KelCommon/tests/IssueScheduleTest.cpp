// The expected issues without a dialog: descriptions from formulas, the
// dates a setup lists (and setups that must still end), the numbering.
#include "IssueSchedule.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

// Turns a day/month/year text into a date. A text that can't be read fails the calling test
// through EXPECT_TRUE but does not stop it, because ASSERT_TRUE can't be used in a function that
// returns a value.
CDate D(const char* psz)
{
    CDate date;
    EXPECT_TRUE(date.Import(psz, -2)) << psz;
    return date;
}

// The order matters: the February case expects the first text for SEAN, April the second, July the
// third and October the fourth. SEAS gives the text two places further on, so February yields
// Winter/Summer.
const SSeasonTexts s_seasons{"Winter", "Spring", "Summer", "Autumn"};

// A variable table: every code the builder knows, plus XTRA, which it does not.
bool FindVariable(const CText& strCode, long& nLength)
{
    // Codes are keyed at four characters, filled up with blanks, so VOL is found only as "VOL ".
    // The number is the width a variable counts for in the effective length, whatever text it
    // gives on a certain date.
    static const std::map<std::string, long> table = {
        {"MONA", 3}, {"MONF", 9}, {"YR4 ", 4}, {"YR2 ", 2}, {"DOM ", 2}, {"DOMN", 2}, {"DOME", 2}, {"MONN", 2},
        {"DOW ", 9}, {"SEAN", 6}, {"SEAS", 6}, {"VOL ", 3}, {"FOL ", 3}, {"ISS ", 3}, {"XTRA", 5},
    };
    auto it = table.find(strCode.str());
    // An unknown code leaves nLength untouched, so a caller may use it only after a true result.
    if (it == table.end())
        return false;
    nLength = it->second;
    return true;
}

// One formula with its date and numbers, and the two results wanted. The effective length adds the
// table widths to the literal characters, so it can differ from the length of the description:
// "<VOL>/<FOL>" counts 3 + 1 + 3 = 7 although it gives "4/2".
struct SDescriptionCase
{
    const char* pszFormula;
    const char* pszDate;
    int nVolume, nFolio, nIssue;
    const char* pszDescription;
    int nEffectiveLength;
};

} // namespace

// Each formula is checked twice: for the text it builds on a date and for its effective length. A
// code the table lacks stays in the text, brackets and filling blanks included, and counts 0,
// while XTRA, which the table has, gives no text but still counts its 5. The DOME cases cover 11,
// 12 and 13, which take "th" although 21, 22 and 23 take "st", "nd" and "rd".
TEST(CIssueScheduleTest, DescriptionsAndEffectiveLengths)
{
    const SDescriptionCase aCases[] = {
        {"<YR4> <ISS>", "03/03/2005", 0, 0, 7, "2005 7", 8},
        // An unclosed variable drops itself and all after it.
        {"Vol <VOL", "03/03/2005", 3, 0, 0, "Vol ", 4},
        // The first '>' closes the first '<': one unknown variable.
        {"No. <VOL no. <ISS>", "03/03/2005", 3, 0, 7, "No. <VOL no. <ISS>", 4},
        {"<AB>", "03/03/2005", 0, 0, 0, "<AB  >", 0},
        {"<vol>", "03/03/2005", 3, 0, 0, "<vol >", 0},  // names are matched in their case
        {"<XTRA>", "03/03/2005", 0, 0, 0, "", 5},       // in the table, but no rule gives it
        {"<MONA> <MONN> <YR2>", "03/03/2005", 0, 0, 0, "Mar 03 05", 9},
        {"<MONF>, <DOW>", "03/03/2005", 0, 0, 0, "March, Thursday", 20},
        {"<DOME><DOME><DOME>", "11/03/2005", 0, 0, 0, "ththth", 6},
        {"<DOM><DOME>", "12/03/2005", 0, 0, 0, "12th", 4},
        {"<DOM><DOME>", "13/03/2005", 0, 0, 0, "13th", 4},
        {"<DOMN><DOME>", "21/03/2005", 0, 0, 0, "21st", 4},
        {"<DOM><DOME> <DOM><DOME>", "22/03/2005", 0, 0, 0, "22nd 22nd", 9},
        {"<DOM><DOME>", "23/03/2005", 0, 0, 0, "23rd", 4},
        {"<DOM><DOME>", "31/03/2005", 0, 0, 0, "31st", 4},
        {"<SEAN>/<SEAS>", "15/02/2005", 0, 0, 0, "Winter/Summer", 13},
        {"<SEAN>/<SEAS>", "15/04/2005", 0, 0, 0, "Spring/Autumn", 13},
        {"<SEAN>/<SEAS>", "15/07/2005", 0, 0, 0, "Summer/Winter", 13},
        {"<SEAN>/<SEAS>", "15/10/2005", 0, 0, 0, "Autumn/Spring", 13},
        {"", "03/03/2005", 1, 1, 1, "", 0},
        {"Annual report", "03/03/2005", 1, 1, 1, "Annual report", 13},
        {">a<", "03/03/2005", 0, 0, 0, ">a", 2},
        {"<VOL>/<FOL>", "03/03/2005", 4, 2, 0, "4/2", 7},
        // The middle dot of UTF-8 is a literal of one character.
        {"<VOL>\xC2\xB7<ISS>", "03/03/2005", 3, 0, 7, "3\xC2\xB7" "7", 7},
        // A literal that begins with the byte 0xB7 (the middle dot of the
        // 8-bit code pages) stays a literal.
        {"\xB7<ISS>", "03/03/2005", 0, 0, 9, "\xB7" "9", 4},
        {"<VOL>\xB7x<ISS>", "03/03/2005", 3, 0, 9, "3\xB7x9", 8},
    };
    for (const SDescriptionCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszFormula) + " on " + c.pszDate);
        CFormulaTokens aTokens;
        // BuildDescription works on the split tokens, whereas EffectiveLength below takes the
        // formula text itself.
        CIssueSchedule::SplitFormula(c.pszFormula, aTokens);
        EXPECT_EQ(CIssueSchedule::BuildDescription(aTokens, D(c.pszDate), c.nVolume, c.nFolio, c.nIssue,
                                                   FindVariable, s_seasons),
                  CText(c.pszDescription));
        EXPECT_EQ(CIssueSchedule::EffectiveLength(c.pszFormula, FindVariable), c.nEffectiveLength);
    }
}

// The flag alone tells a variable from a literal. Both tokens here read "\xB7ISS", so code that
// marked variables by a leading byte in the text would mix them up.
TEST(CIssueScheduleTest, TokensKeepTheirKindApartFromTheirText)
{
    CFormulaTokens aTokens;
    CIssueSchedule::SplitFormula("\xB7ISS<\xB7ISS>x", aTokens);
    const CFormulaTokens aWant = {{false, "\xB7ISS"}, {true, "\xB7ISS"}, {false, "x"}};
    EXPECT_EQ(aTokens, aWant);
    // The vector still holds the three tokens from above, so this also proves that SplitFormula
    // replaces old content rather than adding to it.
    CIssueSchedule::SplitFormula("", aTokens);
    EXPECT_TRUE(aTokens.empty());
}

TEST(CIssueScheduleTest, FormulaHasVariableWantsTheNameExactlyInBrackets)
{
    EXPECT_TRUE(CIssueSchedule::FormulaHasVariable("Vol <VOL> no <ISS>", "VOL"));
    EXPECT_TRUE(CIssueSchedule::FormulaHasVariable("Vol <VOL> no <ISS>", "ISS"));
    EXPECT_FALSE(CIssueSchedule::FormulaHasVariable("Vol <VOL> no <ISS>", "FOL"));
    EXPECT_FALSE(CIssueSchedule::FormulaHasVariable("<vol>", "VOL"));
    // The name is compared as written in the formula, without the blanks that fill it to four
    // characters for the table look-up.
    EXPECT_FALSE(CIssueSchedule::FormulaHasVariable("<VOL >", "VOL"));
}

// The limit is in bytes. A character that would straddle it is left out whole, so the result may
// be shorter than the limit but stays valid UTF-8.
TEST(CIssueScheduleTest, CutNeverSplitsACharacter)
{
    // Plain one-byte letters despite the name: the case where the cut falls at exactly 50 bytes.
    const std::string strAccents(60, 'x');
    std::string strE;
    for (int i = 0; i < 30; ++i)
        strE += "\xC3\xA9";  // é, two bytes
    // 50 is even, so the cut falls between two characters and keeps 25 of them.
    EXPECT_EQ(CIssueSchedule::CutUtf8(strE, 50).str(), strE.substr(0, 50));
    // The leading "a" shifts each pair by one byte, so byte 50 is the first half of a character.
    // What remains is 1 + 24 * 2 = 49 bytes.
    EXPECT_EQ(CIssueSchedule::CutUtf8("a" + strE, 50).str(), ("a" + strE).substr(0, 49));
    EXPECT_EQ(CIssueSchedule::CutUtf8(strAccents, 50).str(), strAccents.substr(0, 50));
    EXPECT_EQ(CIssueSchedule::CutUtf8("short", 50), CText("short"));
    // A three-byte character across the cut goes whole.
    EXPECT_EQ(CIssueSchedule::CutUtf8("ab\xE2\x82\xAC", 4), CText("ab"));
}

namespace
{

struct SScheduleCase
{
    const char* pszName;
    char cUnit;
    // Changes what nUnits means. When false, nUnits is the step between issues, as 2 with 'M'
    // gives every second month; when true, it is the number of issues within one unit, with an
    // arrival day for each.
    bool bPerUnit;
    int nUnits;
    // Weekdays for unit 'W', days of the month for 'M'.
    std::vector<int> aDays;  // empty: no arrival day
    const char* pszStart;
    const char* pszUpTo;
    std::vector<const char*> aDates;
};

SIssueSetup MakeSetup(char cUnit, bool bPerUnit, int nUnits, const std::vector<int>& aDays)
{
    SIssueSetup setup;
    setup.cUnit = cUnit;
    setup.bPerUnit = bPerUnit;
    setup.nUnits = nUnits;
    // An empty list has to switch arrival days off, since weekday 0 is a real value (Sunday) and
    // can't stand for "none".
    setup.bDaysSet = !aDays.empty();
    // Copies no more than five days; entries not given keep what SIssueSetup starts with.
    for (std::size_t i = 0; i < aDays.size() && i < 5; ++i)
        setup.aDays[i] = aDays[i];
    return setup;
}

// Runs Generate and returns the dates it reports, in order, as day/month/year texts, so a failed
// comparison prints readable dates. The numbering is left at its defaults and ignored.
std::vector<std::string> Dates(const SIssueSetup& setup, const char* pszStart, const char* pszUpTo,
                               const SRules& rules = {})
{
    std::vector<std::string> aDates;
    SIssueNumbers numbers;
    CIssueSchedule::Generate(D(pszStart), D(pszUpTo), setup, rules, numbers,
                             [&](const CDate& date, const SIssueNumbers&) { aDates.push_back(date.Export(-2).str()); });
    return aDates;
}

} // namespace

// The end date itself is listed when an issue falls on it. With days 1 and 4 from Tuesday 1 March,
// the first issue is Thursday the 3rd, then Monday the 7th. A day the month lacks becomes its last
// day without shifting later issues: 31 January gives 28 February, then 31 March again.
TEST(CIssueScheduleTest, DatesListedBySetup)
{
    // Weekdays: 1 March 2005 is a Tuesday (2); Sunday is 0.
    const SScheduleCase aCases[] = {
        {"the 15th monthly", 'M', false, 1, {15}, "20/01/2005", "30/04/2005", {"15/02/2005", "15/03/2005", "15/04/2005"}},
        {"the 1st from the 15th", 'M', false, 1, {1}, "15/01/2005", "31/03/2005", {"01/02/2005", "01/03/2005"}},
        {"day 31 in a 30-day month", 'M', false, 1, {31}, "10/04/2005", "31/05/2005", {"30/04/2005", "31/05/2005"}},
        {"no arrival day from 31 January", 'M', false, 1, {}, "31/01/2005", "31/05/2005",
         {"31/01/2005", "28/02/2005", "31/03/2005", "30/04/2005", "31/05/2005"}},
        {"every second month", 'M', false, 2, {10}, "01/01/2005", "30/06/2005", {"10/01/2005", "10/03/2005", "10/05/2005"}},
        {"the 1st and 15th from 20 March", 'M', true, 2, {1, 15}, "20/03/2005", "20/05/2005",
         {"01/04/2005", "15/04/2005", "01/05/2005", "15/05/2005"}},
        {"days 1 and 4 from day 2", 'W', true, 2, {1, 4}, "01/03/2005", "17/03/2005",
         {"03/03/2005", "07/03/2005", "10/03/2005", "14/03/2005", "17/03/2005"}},
        {"Sundays", 'W', false, 1, {0}, "01/03/2005", "20/03/2005", {"06/03/2005", "13/03/2005", "20/03/2005"}},
        {"weekly on Wednesday", 'W', false, 1, {3}, "07/03/2005", "20/03/2005", {"09/03/2005", "16/03/2005"}},
        {"daily", 'D', false, 3, {}, "01/03/2005", "10/03/2005", {"01/03/2005", "04/03/2005", "07/03/2005", "10/03/2005"}},
        {"yearly", 'Y', false, 1, {}, "29/02/2004", "01/03/2006", {"29/02/2004", "28/02/2005", "28/02/2006"}},
        {"aligned after the end", 'M', false, 1, {15}, "20/01/2005", "10/02/2005", {}},
        // Setups that must end without listing anything.
        {"issues per unit by day", 'D', true, 2, {1, 2}, "01/03/2005", "31/03/2005", {}},
        {"issues per unit by year", 'Y', true, 1, {1}, "01/03/2005", "31/03/2005", {}},
        {"an unknown unit", 'Q', false, 1, {}, "01/03/2005", "31/03/2005", {}},
        {"weekday 9", 'W', false, 1, {9}, "01/03/2005", "31/03/2005", {}},
        {"weekday 9 per unit", 'W', true, 2, {1, 9}, "01/03/2005", "31/03/2005", {}},
        {"no units", 'M', false, 0, {1}, "01/03/2005", "31/03/2005", {}},
        {"seven issues per unit", 'M', true, 7, {1, 2, 3, 4, 5}, "01/03/2005", "31/03/2005", {}},
    };
    for (const SScheduleCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Copied into strings so that the comparison is by content and not by pointer.
        const std::vector<std::string> aWant(c.aDates.begin(), c.aDates.end());
        EXPECT_EQ(Dates(MakeSetup(c.cUnit, c.bPerUnit, c.nUnits, c.aDays), c.pszStart, c.pszUpTo), aWant);
    }
}

// 1 January 2005 is a Saturday, so the first issue is Monday the 3rd. The last full working week
// ends on Friday 30 December, which makes 52 weeks of 5 issues, 260 in all.
TEST(CIssueScheduleTest, MondayToFridayGives260IssuesInAYear)
{
    const std::vector<std::string> aDates = Dates(MakeSetup('W', true, 5, {1, 2, 3, 4, 5}), "01/01/2005", "31/12/2005");
    // Must stop the test on a wrong count, because front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(aDates.size(), 260u);
    EXPECT_EQ(aDates.front(), "03/01/2005");
    EXPECT_EQ(aDates.back(), "30/12/2005");
    for (const std::string& str : aDates)
    {
        const int nWeekday = D(str.c_str()).GetWeekdayIndex();
        EXPECT_TRUE(nWeekday >= 1 && nWeekday <= 5) << str;
    }
}

// Generate advances the caller's numbers as it goes. Folio 11 becomes 12 in June; on 1 July, the
// change date, the volume goes from 3 to 4 and the folio restarts at 1, while the issue number
// runs on to 9.
TEST(CIssueScheduleTest, VolumeAndFolioRollOverOnTheChangeDate)
{
    SIssueNumbers numbers;
    numbers.bVolume = numbers.bFolio = numbers.bIssue = true;
    numbers.nVolume = 3;
    numbers.nFolio = 11;
    numbers.nIssue = 7;
    numbers.changeDate = D("01/07/2005");
    std::vector<std::string> aLines;
    CIssueSchedule::Generate(D("01/05/2005"), D("01/08/2005"), MakeSetup('M', false, 1, {1}), {}, numbers,
                             [&](const CDate& date, const SIssueNumbers& n) {
                                 aLines.push_back(date.Export(-2).str() + " " + std::to_string(n.nVolume) + "/" +
                                                  std::to_string(n.nFolio) + " #" + std::to_string(n.nIssue));
                             });
    const std::vector<std::string> aWant = {"01/05/2005 3/11 #7", "01/06/2005 3/12 #8", "01/07/2005 4/1 #9",
                                            "01/08/2005 4/2 #10"};
    EXPECT_EQ(aLines, aWant);
    // Left with the numbers of the date after the last one.
    EXPECT_EQ(numbers.nVolume, 4);
    // August had folio 2 and issue 10, so the numbers now fit 1 September.
    EXPECT_EQ(numbers.nFolio, 3);
    EXPECT_EQ(numbers.nIssue, 11);
    // The change date has moved on a year, ready for the next roll-over.
    EXPECT_EQ(numbers.changeDate, D("01/07/2006"));
}

// Runs the same setups under the default rules, written {}, and under the ordering rules, to pin
// down where the results part.
TEST(CIssueScheduleTest, OrderingReadingsOfTheRulesThatDiffer)
{
    SRules ordering;
    ordering.bAlignPastLastToNextMonth = false;
    ordering.bStepPastLastToFirstArrivalDay = false;
    ordering.bFirstAlwaysListed = true;
    const SIssueSetup twice = MakeSetup('M', true, 2, {1, 15});
    EXPECT_EQ(CIssueSchedule::AlignToArrivalDay(D("20/03/2005"), twice, {}), D("01/04/2005"));
    // 20 March lies past both arrival days. The default rules move on to the first arrival day of
    // April, while these stay in the month and stop at its last day.
    EXPECT_EQ(CIssueSchedule::AlignToArrivalDay(D("20/03/2005"), twice, ordering), D("31/03/2005"));
    const SIssueSetup late = MakeSetup('M', true, 1, {10});
    EXPECT_EQ(CIssueSchedule::NextIssueDate(D("20/03/2005"), late, D("20/03/2005"), {}), D("10/04/2005"));
    // With the 10th already past, the default step lands on April's arrival day; the ordering step
    // lands on the first day of April instead.
    EXPECT_EQ(CIssueSchedule::NextIssueDate(D("20/03/2005"), late, D("20/03/2005"), ordering), D("01/04/2005"));
    // The first aligned date is always an issue there, even after the end.
    const SIssueSetup monthly = MakeSetup('M', false, 1, {15});
    // Aligning 20 January to the 15th gives 15 February, five days after the end. The default
    // rules list nothing for this same setup and range.
    EXPECT_EQ(Dates(monthly, "20/01/2005", "10/02/2005", ordering), std::vector<std::string>{"15/02/2005"});
}
