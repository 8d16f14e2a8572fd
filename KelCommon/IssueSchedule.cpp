// The expected issues of a periodical; see IssueSchedule.h.
#include "IssueSchedule.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/RecordLock.h"

#include <algorithm>

namespace
{

// Works out the dates on which a periodical's issues are expected, numbers them, and turns a
// formula into each issue's description. Generate aligns the start to an arrival day, then
// alternates NextIssueDate and AlignToArrivalDay, stepping the volume, folio and issue numbers
// along with the date. A formula is split into plain text and variables before it is described or
// measured. Weekdays are numbered from rules.nSundayNumber, and the arrival days of a setup must
// use the same numbering. EnsureVariables fills an empty variable table with the known codes and
// lengths.
int Weekday(const CDate& date, const SRules& rules)
{
    return date.GetWeekdayIndex() + rules.nSundayNumber;
}

int LastDayOfMonth(const CDate& date)
{
    // Day 31 is set whatever the month, and AddMonth(0) is relied on to bring it back to a day
    // that exists: for February 2023, 28.
    CDate last(31, date.GetMonth(), date.GetYear());
    last.AddMonth(0);
    return last.GetDay();
}

CDate FirstOfNextMonth(const CDate& date)
{
    // Starting from day 1 keeps the step clear of missing days: 31 January gives 1 February.
    CDate first(1, date.GetMonth(), date.GetYear());
    first.AddMonth(1);
    return first;
}

// Day by day towards day nDay of the month, stopping on the month's last day
// when the month lacks it or the day has passed it already.
CDate ForwardWithinMonth(CDate date, int nDay)
{
    if (date.GetDay() == nDay)
        return date;
    const int nLast = LastDayOfMonth(date);
    // In a month of 30 days, day 10 going to 31 stops at 30, and day 20 going to 15 stops at 30 as
    // well.
    date.SetDay(date.GetDay() < nDay ? std::min(nDay, nLast) : nLast);
    return date;
}

// Day by day until the weekday is nWeekday; bAtLeastOne: the next such day
// after date. A weekday outside the week leaves date where it is.
CDate ForwardToWeekday(CDate date, int nWeekday, const SRules& rules, bool bAtLeastOne)
{
    // Eight tests, not seven: with bAtLeastOne the first is passed over, and the same weekday a
    // week later is the eighth.
    for (int i = 0; i < 8; ++i)
    {
        if ((i > 0 || !bAtLeastOne) && Weekday(date, rules) == nWeekday)
            return date;
        date += 1;
    }
    // The loop has added eight days by now; taking them off gives back the date passed in.
    return date - 8;
}

int IssuesPerUnit(const SIssueSetup& setup)
{
    // Bounds the loops over aDays to five entries, whatever number the setup holds.
    return std::clamp(setup.nUnits, 0, 5);
}

// Number of UTF-8 characters in strText; a stray byte that continues no
// character (an 8-bit formula's middle dot) counts as one.
int CharCount(const CText& strText)
{
    int n = 0;
    int nContinue = 0; // continuation bytes the last lead byte announced
    for (unsigned char c : strText.str())
    {
        // The bytes C3 A9 (é) count once, as C3 announced one more byte; a B7 on its own was
        // announced by none and counts as a character.
        if ((c & 0xC0) == 0x80 && nContinue > 0)
        {
            --nContinue;
            continue;
        }
        ++n;
        nContinue = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    }
    return n;
}

CText Decimal(long n)
{
    CText str;
    str.FromLong(n);
    return str;
}

} // namespace

// ---- numbers ------------------------------------------------------------------------

void SIssueNumbers::Step(const CDate& newDate)
{
    // With a change date of 1 January 2024, a step to 5 January 2024 takes volume 7 to 8, sets
    // folio 12 to 0, from where it goes on to 1, and moves the change date to 1 January 2025. The
    // issue number runs on through the change. The volume also advances when only the folio is in
    // use.
    if ((bVolume || bFolio) && newDate >= changeDate)
    {
        ++nVolume;
        nFolio = 0;
        CDateIncrement("Y", 1).Increment(changeDate);
    }
    if (bFolio)
        ++nFolio;
    if (bIssue)
        ++nIssue;
}

// ---- formula ------------------------------------------------------------------------

void CIssueSchedule::SplitFormula(const char* pszFormula, CFormulaTokens& aTokens)
{
    aTokens.clear();
    std::string strRest = pszFormula ? pszFormula : "";
    // Each round takes either the text before the next "<" or the variable that stands at the
    // front. "Vol <VOL>, <MONF>" becomes "Vol ", VOL, ", " and MONF.
    for (std::size_t nOpen; (nOpen = strRest.find('<')) != std::string::npos;)
    {
        if (nOpen > 0)
        {
            aTokens.push_back({false, CText(strRest.substr(0, nOpen))});
            strRest.erase(0, nOpen);
            continue;
        }
        const std::size_t nClose = strRest.find('>');
        // An opening bracket that is never closed drops the rest of the formula: "No <ISS" leaves
        // just "No ".
        if (nClose == std::string::npos)
        {
            strRest.clear();
            break;
        }
        aTokens.push_back({true, CText(strRest.substr(1, nClose - 1))});
        strRest.erase(0, nClose + 1);
    }
    if (!strRest.empty())
        aTokens.push_back({false, CText(strRest)});
}

CText CIssueSchedule::VariableCode(const CText& strName)
{
    // Codes are four characters wide, blanks included, so "VOL" must become "VOL " before it is
    // looked up or compared.
    return strName.Pad(4);
}

CText CIssueSchedule::BuildDescription(const CFormulaTokens& aTokens, const CDate& date, int nVolume, int nFolio,
                                       int nIssue, const FindVariable& fnFind, const SSeasonTexts& seasons)
{
    CText strResult;
    for (const SFormulaToken& token : aTokens)
    {
        if (!token.bVariable)
        {
            strResult += token.strText;
            continue;
        }
        const CText strCode = VariableCode(token.strText);
        long nLength = 0;
        // A variable that is not found is printed back in its padded form, as "<XYZ >", so that it
        // shows in the text.
        if (!fnFind || !fnFind(strCode, nLength))
        {
            strResult += "<" + strCode + ">";
            continue;
        }
        const std::string& code = strCode.str();
        // The abbreviated month is the one variable cut to the looked-up length, counted in bytes;
        // a negative length counts as 0. The others are written in full whatever their length
        // says. A code that is found but has no branch here adds nothing.
        if (code == "MONA")
            strResult += CutUtf8(date.GetMonthStr(), static_cast<int>(std::max(0L, nLength)));
        else if (code == "MONF")
            strResult += date.GetMonthStr();
        else if (code == "YR4 ")
            strResult += Decimal(date.GetYear());
        else if (code == "YR2 ")
            strResult += Decimal(date.GetYear()).Mid(2);
        else if (code == "DOM " || code == "DOMN")
            strResult += Decimal(date.GetDay());
        else if (code == "DOME")
            strResult += DayOrdinalSuffix(date);
        else if (code == "MONN")
            strResult += Decimal(date.GetMonth()).LPad(2, '0');
        else if (code == "DOW ")
            strResult += date.GetDayOfWeekStr();
        else if (code == "SEAN")
            strResult += NorthernSeason(date, seasons);
        else if (code == "SEAS")
            strResult += SouthernSeason(date, seasons);
        else if (code == "VOL ")
            strResult += Decimal(nVolume);
        else if (code == "FOL ")
            strResult += Decimal(nFolio);
        else if (code == "ISS ")
            strResult += Decimal(nIssue);
    }
    return strResult;
}

// Adds up the characters of the plain text and the lengths given for the variables, without a
// date: "Vol <VOL>" with a length of 3 gives 4 + 3 = 7. A variable that is not found adds nothing.
int CIssueSchedule::EffectiveLength(const char* pszFormula, const FindVariable& fnFind)
{
    CFormulaTokens aTokens;
    SplitFormula(pszFormula, aTokens);
    int nLength = 0;
    for (const SFormulaToken& token : aTokens)
    {
        if (!token.bVariable)
        {
            nLength += CharCount(token.strText);
            continue;
        }
        long nVariable = 0;
        if (fnFind && fnFind(VariableCode(token.strText), nVariable))
            nLength += static_cast<int>(nVariable);
    }
    return nLength;
}

bool CIssueSchedule::FormulaHasVariable(const char* pszFormula, const char* pszName)
{
    const std::string strFormula = pszFormula ? pszFormula : "";
    // The name is compared as written, brackets and case included and without padding: "VOL" finds
    // "<VOL>" but not "<VOL >".
    return strFormula.find("<" + std::string(pszName ? pszName : "") + ">") != std::string::npos;
}

CText CIssueSchedule::DayOrdinalSuffix(const CDate& date)
{
    switch (date.GetDay())
    {
    case 1:
    case 21:
    case 31:
        return "st";
    case 2:
    case 22:
        return "nd";
    case 3:
    case 23:
        return "rd";
    // 11, 12 and 13 come here too, and so get "th" and not the ending of their last digit.
    default:
        return "th";
    }
}

CText CIssueSchedule::NorthernSeason(const CDate& date, const SSeasonTexts& seasons)
{
    const int nMonth = date.GetMonth();
    if (nMonth >= 3 && nMonth <= 5)
        return seasons.strSpring;
    if (nMonth >= 6 && nMonth <= 8)
        return seasons.strSummer;
    if (nMonth >= 9 && nMonth <= 11)
        return seasons.strAutumn;
    // December, January and February are left, which one range of month numbers could not cover.
    return seasons.strWinter;
}

CText CIssueSchedule::SouthernSeason(const CDate& date, const SSeasonTexts& seasons)
{
    // The same blocks of months as in NorthernSeason, with the seasons half a year apart.
    const int nMonth = date.GetMonth();
    if (nMonth >= 3 && nMonth <= 5)
        return seasons.strAutumn;
    if (nMonth >= 6 && nMonth <= 8)
        return seasons.strWinter;
    if (nMonth >= 9 && nMonth <= 11)
        return seasons.strSpring;
    return seasons.strSummer;
}

CText CIssueSchedule::CutUtf8(const CText& strText, int nBytes)
{
    const std::string& s = strText.str();
    if (nBytes < 0)
        nBytes = 0;
    if (static_cast<int>(s.size()) <= nBytes)
        return strText;
    // The text is longer than nBytes, so s[n] exists: it is the first byte to be cut off. If it
    // continues a character, that whole character goes. "Mär" cut to 2 bytes would split the ä, so
    // n falls to 1 and "M" is left.
    std::size_t n = static_cast<std::size_t>(nBytes);
    // Back off continuation bytes, then the lead byte whose character they
    // would have ended.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return CText(s.substr(0, n));
}

// ---- schedule -----------------------------------------------------------------------

bool CIssueSchedule::CanSchedule(const SIssueSetup& setup, const SRules& rules)
{
    if (setup.nUnits <= 0)
        return false;
    if (setup.cUnit != 'D' && setup.cUnit != 'W' && setup.cUnit != 'M' && setup.cUnit != 'Y')
        return false;
    // Several issues per unit are worked out for weeks and months alone, with at most five arrival
    // days.
    if (setup.bPerUnit && ((setup.cUnit != 'W' && setup.cUnit != 'M') || setup.nUnits > 5))
        return false;
    if (setup.cUnit == 'W' && setup.bDaysSet)
    {
        const int nDays = setup.bPerUnit ? IssuesPerUnit(setup) : 1;
        // Checks the days in use: with nSundayNumber 1 they must lie from 1 to 7. ForwardToWeekday
        // would not find any other number and would leave the date unmoved.
        for (int i = 0; i < nDays; ++i)
            if (setup.aDays[i] < rules.nSundayNumber || setup.aDays[i] > rules.nSundayNumber + 6)
                return false;
    }
    return true;
}

CDate CIssueSchedule::AlignToArrivalDay(const CDate& date, const SIssueSetup& setup, const SRules& rules)
{
    if (!setup.bDaysSet || date.IsEmpty())
        return date;
    const int nU1 = setup.aDays[0];
    if (!setup.bPerUnit)
    {
        if (setup.cUnit == 'M')
        {
            // With arrival day 15, 10 March moves to 15 March, and 20 March to 15 April.
            if (date.GetDay() <= nU1)
                return ForwardWithinMonth(date, nU1);
            return ForwardWithinMonth(FirstOfNextMonth(date), nU1);
        }
        if (setup.cUnit == 'W')
            return ForwardToWeekday(date, nU1, rules, false);
        return date;
    }
    const int n = IssuesPerUnit(setup);
    if (n < 1)
        return date;
    if (setup.cUnit == 'M')
    {
        for (int k = 0; k < n; ++k)
            if (date.GetDay() == setup.aDays[k])
                return date;
        // Takes the first later day in list order, so the days must be in ascending order to get
        // the nearest: with 5 and 20, the 10th moves to the 20th.
        for (int k = 0; k < n; ++k)
            if (setup.aDays[k] > date.GetDay())
                return ForwardWithinMonth(date, setup.aDays[k]);
        // The date is past all the arrival days. With days 5 and 20, 25 March goes to 5 April
        // under this rule; without it, the call below stops at the month's end, 31 March.
        if (rules.bAlignPastLastToNextMonth)
            return ForwardWithinMonth(FirstOfNextMonth(date), nU1);
        return ForwardWithinMonth(date, nU1);
    }
    if (setup.cUnit == 'W')
    {
        const int nWeekday = Weekday(date, rules);
        for (int k = 0; k < n; ++k)
            if (nWeekday == setup.aDays[k])
                return date;
        for (int k = 0; k < n; ++k)
            if (setup.aDays[k] > nWeekday)
                return ForwardToWeekday(date, setup.aDays[k], rules, false);
        // No arrival day is left in this week, so the first one of the next week is taken.
        return ForwardToWeekday(date, nU1, rules, true);
    }
    return date;
}

CDate CIssueSchedule::NextIssueDate(const CDate& date, const SIssueSetup& setup, const CDate& startDate,
                                    const SRules& rules)
{
    if (date.IsEmpty())
        return date;
    const int nU1 = setup.aDays[0];
    const int nStartDay = (startDate.IsEmpty() ? date : startDate).GetDay();
    // Monthly and yearly issues without an arrival day keep the start's day.
    auto keepStartDay = [&](CDate d) {
        // A short month would otherwise shift the later dates for good. From a start on 31
        // January, an issue on 28 February leads to 28 March, which is set back to 31 March; where
        // the month has no such day, AddMonth(0) settles the date. An arrival day of 1 or more
        // turns this off.
        if ((setup.cUnit == 'M' || setup.cUnit == 'Y') && nU1 < 1 && d.GetDay() != nStartDay)
        {
            d.SetDay(nStartDay);
            d.AddMonth(0);
        }
        return d;
    };
    if (!setup.bPerUnit)
    {
        const char szUnit[2] = {setup.cUnit, 0};
        CDate next = date;
        CDateIncrement(szUnit, setup.nUnits).Increment(next);
        return keepStartDay(next);
    }
    const int n = IssuesPerUnit(setup);
    if (setup.cUnit == 'M')
    {
        CDate next = date;
        bool bFound = false;
        // The comparison is strict, so an issue on an arrival day moves to the next one: with days
        // 5 and 20, the 5th gives the 20th, and the 20th finds none.
        for (int k = 0; k < n && !bFound; ++k)
            if (date.GetDay() < setup.aDays[k])
            {
                next = ForwardWithinMonth(date, setup.aDays[k]);
                bFound = true;
            }
        if (!bFound)
        {
            next = FirstOfNextMonth(date);
            // Without this rule the result is the 1st of the next month, which Generate then
            // passes to AlignToArrivalDay.
            if (rules.bStepPastLastToFirstArrivalDay)
                next = ForwardWithinMonth(next, nU1);
        }
        // A month that lacks the arrival day can leave the date where it was. With days 15 and 31,
        // 30 April is below 31 but cannot go past 30, so the next issue is 15 May.
        if (next == date)
            next = FirstOfNextMonth(date) + static_cast<long>(nU1 - 1);
        return keepStartDay(next);
    }
    if (setup.cUnit == 'W')
    {
        const int nWeekday = Weekday(date, rules);
        for (int k = 0; k < n; ++k)
            if (nWeekday < setup.aDays[k])
                return ForwardToWeekday(date, setup.aDays[k], rules, false);
        // At least one day is added, so with a single arrival day the next issue comes seven days
        // later.
        return ForwardToWeekday(date, nU1, rules, true);
    }
    return date;
}

void CIssueSchedule::Generate(const CDate& start, const CDate& upTo, const SIssueSetup& setup, const SRules& rules,
                              SIssueNumbers& numbers, const EmitIssue& fnEmit)
{
    if (start.IsEmpty() || upTo.IsEmpty() || !CanSchedule(setup, rules))
        return;
    CDate date = AlignToArrivalDay(start, setup, rules);
    bool bFirst = true;
    do
    {
        // The first issue carries the numbers as they were passed in; later ones are stepped
        // before they are listed. bFirstAlwaysListed lets the first through even when it falls
        // after upTo.
        if (date <= upTo || (bFirst && rules.bFirstAlwaysListed))
            fnEmit(date, numbers);
        bFirst = false;
        CDate next = AlignToArrivalDay(NextIssueDate(date, setup, start, rules), setup, rules);
        // A step that does not move the date on would list it for ever.
        if (next <= date)
            break;
        date = next;
        // This also runs for the date that ends the loop, so the caller's numbers are then those
        // of the first issue after upTo.
        numbers.Step(date);
    } while (date <= upTo);
}

// ---- the variable table -------------------------------------------------------------

const std::vector<CIssueSchedule::SVariable>& CIssueSchedule::KnownVariables()
{
    static const std::vector<SVariable> aVariables = {
        {"MONA", 3}, {"MONF", 9}, {"YR4 ", 4}, {"YR2 ", 2}, {"DOM ", 2}, {"DOMN", 2}, {"DOME", 2},
        {"MONN", 2}, {"DOW ", 9}, {"SEAN", 6}, {"SEAS", 6}, {"VOL ", 3}, {"FOL ", 3}, {"ISS ", 3},
    };
    return aVariables;
}

bool CIssueSchedule::EnsureVariables(CDBViewOuter& pervar)
{
    // A filled table is answered without taking the lock; the count is taken again once the lock
    // is held.
    if (pervar.RecCount() > 0)
        return true;
    if (!pervar.LogicalLock(1))
        return false;
    // Unlocks on every way out. It is declared before the transaction and the log, so it is
    // destroyed after them and the lock outlasts both.
    struct CUnlock
    {
        CDBViewOuter& view;
        ~CUnlock() { view.LogicalUnlock(); }
    } unlock{pervar};
    // Another desk may have written them while this one waited for the lock.
    if (pervar.RecCount() > 0)
        return true;
    CDBTransaction transaction("write the formula variables");
    CLogFileScope log(pervar, "");
    if (!log.IsOpen())
        return false;
    for (const SVariable& v : KnownVariables())
    {
        if (!pervar.AppendBlank())
            return false; // the transaction's end takes back the rows before
        pervar.Replace("CODE", v.pszCode);
        pervar.Replace("LENGTH", v.nLength);
        pervar.ReplaceRecord();
    }
    log.Close();
    transaction.Commit();
    return true;
}
