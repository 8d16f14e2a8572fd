// The issues of one renewed subscription period.
#include "OrderIssueSchedule.h"

#include "QORDB32/DBView.h"

#include <string>

// Turns a periodical record into the dated, described issues of one subscription period by feeding
// the shared CIssueSchedule with the record's setup, rules and numbers. SetupOf reads the
// frequency and issue days, CanSchedule tests them against Rules, and Schedule runs the generator
// and collects what it reports. StartNumbers fills the counters that Schedule takes by reference,
// so it is called first, and the same object afterwards holds the numbers to store.
SRules COrderIssueSchedule::Rules()
{
    SRules rules;
    rules.bAlignPastLastToNextMonth = false;
    rules.bStepPastLastToFirstArrivalDay = false;
    rules.bFirstAlwaysListed = true;
    rules.nSundayNumber = 0;
    return rules;
}

SIssueSetup COrderIssueSchedule::SetupOf(CDBViewOuter& periodical)
{
    SIssueSetup setup;
    const CText strUnit = periodical.GetString("TIMEUNIT");
    // An empty TIMEUNIT becomes a blank, so cUnit holds a character in either case.
    setup.cUnit = strUnit.IsEmpty() ? ' ' : strUnit.str()[0];
    setup.nUnits = static_cast<int>(periodical.GetLong("UNITS"));
    setup.bPerUnit = periodical.GetString("ISSUES") == "I";
    setup.bDaysSet = !periodical.GetString("UNIT1").IsEmpty();
    // UNIT1 to UNIT5 fill aDays[0] to aDays[4], but UNIT1 alone decides bDaysSet above.
    for (int i = 0; i < 5; ++i)
        setup.aDays[i] = static_cast<int>(periodical.GetString(("UNIT" + std::to_string(i + 1)).c_str()).AsLong());
    return setup;
}

bool COrderIssueSchedule::CanSchedule(CDBViewOuter& periodical)
{
    return CIssueSchedule::CanSchedule(SetupOf(periodical), Rules());
}

SIssueNumbers COrderIssueSchedule::StartNumbers(CDBViewOuter& periodical)
{
    const CText strFormula = periodical.GetString("FORMULA", 0);
    SIssueNumbers numbers;
    numbers.bVolume = CIssueSchedule::FormulaHasVariable(strFormula.c_str(), "VOL");
    numbers.bFolio = CIssueSchedule::FormulaHasVariable(strFormula.c_str(), "FOL");
    numbers.bIssue = CIssueSchedule::FormulaHasVariable(strFormula.c_str(), "ISS");
    numbers.nVolume = static_cast<int>(periodical.GetLong("NEXTVOL"));
    numbers.nFolio = static_cast<int>(periodical.GetLong("NEXTFOLIO"));
    numbers.nIssue = static_cast<int>(periodical.GetLong("NXTISSNUM"));
    // A stored issue number of 0 starts at 1; volume and folio are taken as stored.
    if (numbers.nIssue == 0)
        numbers.nIssue = 1;
    if (numbers.bVolume || numbers.bFolio)
        numbers.changeDate = periodical.GetDate("FOVOLCHG");
    return numbers;
}

bool COrderIssueSchedule::Schedule(CDBViewOuter& periodical, const CDate& start, const CDate& finish,
                                   const CIssueSchedule::FindVariable& fnFind, const SSeasonTexts& seasons,
                                   SIssueNumbers& numbers, std::vector<SIssue>& vecIssues)
{
    // Cleared before the test, so a false result leaves no issues of an earlier call.
    vecIssues.clear();
    const SIssueSetup setup = SetupOf(periodical);
    if (!CIssueSchedule::CanSchedule(setup, Rules()))
        return false;
    const CText strFormula = periodical.GetString("FORMULA", 0).Trim();
    CFormulaTokens aTokens;
    // The formula is split once and its tokens serve every date.
    CIssueSchedule::SplitFormula(strFormula.c_str(), aTokens);
    CIssueSchedule::Generate(start, finish, setup, Rules(), numbers,
                             [&](const CDate& date, const SIssueNumbers& now) {
                                 const CText strText =
                                     strFormula.IsEmpty()
                                         ? date.Export(-2)
                                         : CIssueSchedule::BuildDescription(aTokens, date, now.nVolume, now.nFolio,
                                                                            now.nIssue, fnFind, seasons);
                                 vecIssues.push_back({date, CIssueSchedule::CutUtf8(strText, 50)});
                             });
    return true;
}
