// CIssueSchedule: the expected issues of a periodical, without any dialog:
// the description formula (tokens, descriptions, effective length), the
// schedule of issue dates (aligning a date onto an arrival day, stepping to
// the next issue date) and the running volume, folio and issue numbers.
// The periodical's Setup page generates with it, and so does the processing
// of ordered subscriptions; where the two read a rule differently, SRules
// carries the difference and each caller sets its own.
//
// Plain functions of their arguments: the variable table is reached through
// a lookup the caller gives, texts come from the caller's string table.
// Any thread.
//
// Formula language: literal text with variables written as their name
// between '<' and '>'. A '<' without a closing '>' drops the rest of the
// formula. A token keeps its kind apart from its text, so a literal that
// begins with any byte at all is never taken for a variable.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <functional>
#include <vector>

class CDBViewOuter;

struct SFormulaToken
{
    bool bVariable = false;  // a variable: strText is its name as written
    CText strText;

    friend bool operator==(const SFormulaToken& a, const SFormulaToken& b)
    {
        return a.bVariable == b.bVariable && a.strText == b.strText;
    }
};
using CFormulaTokens = std::vector<SFormulaToken>;

// The four season names of the caller's string table.
struct SSeasonTexts
{
    CText strWinter;
    CText strSpring;
    CText strSummer;
    CText strAutumn;
};

// The issue setup of a periodical, read from its record or its page.
struct SIssueSetup
{
    char cUnit = ' ';          // 'D', 'W', 'M', 'Y' (anything else: unknown)
    int nUnits = 0;            // units between issues, or issues per unit
    bool bPerUnit = false;     // issues per unit ("I"), else units between issues
    bool bDaysSet = false;     // UNIT1 holds a value (not blank)
    int aDays[5] = {};         // UNIT1 to UNIT5 as numbers, blank giving 0
};

// Where the readings of the two callers differ.
struct SRules
{
    // Issues per unit, months: a day after the last arrival day aligns to
    // day U1 of the next month (true) or to the month's last day (false).
    bool bAlignPastLastToNextMonth = true;
    // Issues per unit, months: stepping past the last arrival day goes to
    // day U1 of the next month (true) or to its first day (false).
    bool bStepPastLastToFirstArrivalDay = true;
    // The first aligned date is listed even when it lies after the end.
    bool bFirstAlwaysListed = false;
    // The weekday of Sunday in the stored arrival days (0 or 1).
    int nSundayNumber = 0;
};

// Volume, folio and issue numbers while a schedule runs.
struct SIssueNumbers
{
    bool bVolume = false;  // the formula uses VOL
    bool bFolio = false;   // ... FOL
    bool bIssue = false;   // ... ISS
    int nVolume = 0;
    int nFolio = 0;
    int nIssue = 0;
    CDate changeDate;      // on or after it the volume goes up, the folio restarts

    // After a step to newDate: with VOL or FOL a date on or after the change
    // date raises the volume, restarts the folio and moves the change date
    // on a year (once per step); then FOL raises the folio, ISS the issue.
    void Step(const CDate& newDate);
};

class CIssueSchedule
{
public:
    // The variable table: true when pszCode (blank-filled to four) is a row
    // of it, with its LENGTH in nLength.
    using FindVariable = std::function<bool(const CText& strCode, long& nLength)>;

    // ---- Formula ------------------------------------------------------------
    static void SplitFormula(const char* pszFormula, CFormulaTokens& aTokens);
    // The description of one issue. A variable the table lacks comes out as
    // '<', its blank-filled name and '>'; one the table has but that no rule
    // below knows gives nothing.
    static CText BuildDescription(const CFormulaTokens& aTokens, const CDate& date, int nVolume, int nFolio,
                                  int nIssue, const FindVariable& fnFind, const SSeasonTexts& seasons);
    // Characters of the literals plus the LENGTH of each variable the table has.
    static int EffectiveLength(const char* pszFormula, const FindVariable& fnFind);
    // True when pszFormula contains '<', pszName exactly and '>'.
    static bool FormulaHasVariable(const char* pszFormula, const char* pszName);
    static CText DayOrdinalSuffix(const CDate& date);
    static CText NorthernSeason(const CDate& date, const SSeasonTexts& seasons);
    static CText SouthernSeason(const CDate& date, const SSeasonTexts& seasons);
    // The name blank-filled on the right to four characters.
    static CText VariableCode(const CText& strName);
    // The longest start of strText of at most nBytes bytes that ends on a
    // whole UTF-8 character.
    static CText CutUtf8(const CText& strText, int nBytes);

    // ---- Schedule -----------------------------------------------------------
    // True when stepping this setup always moves the date on: units above 0,
    // a unit the date increment knows, issues per unit only by week or month
    // (1 to 5 of them), weekday arrival days within the week.
    static bool CanSchedule(const SIssueSetup& setup, const SRules& rules);
    // date moved forward onto an arrival day, or unchanged.
    static CDate AlignToArrivalDay(const CDate& date, const SIssueSetup& setup, const SRules& rules);
    // The date that follows date. startDate gives the day of month that
    // monthly and yearly issues without an arrival day return to (date's own
    // when it is empty).
    static CDate NextIssueDate(const CDate& date, const SIssueSetup& setup, const CDate& startDate,
                               const SRules& rules);
    // The issue dates from start (aligned) to upTo, each with the numbers it
    // carries; numbers is left with those of the date after the last one.
    // Ends when a step does not move the date on.
    using EmitIssue = std::function<void(const CDate& date, const SIssueNumbers& numbers)>;
    static void Generate(const CDate& start, const CDate& upTo, const SIssueSetup& setup, const SRules& rules,
                         SIssueNumbers& numbers, const EmitIssue& fnEmit);

    // ---- The variable table ---------------------------------------------------
    // The codes BuildDescription knows, blank-filled, with the LENGTH the
    // starter table gives each.
    struct SVariable
    {
        const char* pszCode;
        long nLength;
    };
    static const std::vector<SVariable>& KnownVariables();
    // Writes the starter rows into an empty variable table (open read-write),
    // once, under its logical lock and change log, in one transaction. True
    // when the table holds rows afterwards.
    static bool EnsureVariables(CDBViewOuter& pervar);
};
