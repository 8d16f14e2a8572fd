// COrderIssueSchedule: the issues of one renewed subscription period, as the
// processing after the order forms writes them: the dates from the
// periodical's frequency and issue days between the subscription's start
// and finish, each with its description from the periodical's formula, and
// the volume, folio and issue numbers left for the issue after the last.
// Built on the shared schedule (IssueSchedule.h) with the readings of the
// ordering: the first aligned date is always an issue, a day past the last
// issue day of a month aligns to that month's last day, and weekdays are
// numbered from 0 (Sunday) as the periodical's Setup page stores them.
// Any thread; reads the periodical record it is given and the variables
// table through the lookup.
#pragma once

#include "IssueSchedule.h"

#include <vector>

class CDBViewOuter;

class COrderIssueSchedule
{
public:
    struct SIssue
    {
        CDate date;
        CText strDescription;  // its first 50 characters
    };

    // The rules of the ordering where the two readings differ.
    static SRules Rules();
    // The issue setup of the periodical the view stands on.
    static SIssueSetup SetupOf(CDBViewOuter& periodical);
    // True when the periodical's schedule always moves on (else it would
    // never end: issues per unit by a unit other than weeks or months, a
    // unit the date increment does not know, units below 1, a weekday
    // outside 0 to 6).
    static bool CanSchedule(CDBViewOuter& periodical);
    // The numbers the periodical's next issue carries, for its formula.
    static SIssueNumbers StartNumbers(CDBViewOuter& periodical);
    // The issues from start to finish; numbers are moved on past the last.
    // False, with no issues, when the periodical cannot be scheduled.
    static bool Schedule(CDBViewOuter& periodical, const CDate& start, const CDate& finish,
                         const CIssueSchedule::FindVariable& fnFind, const SSeasonTexts& seasons,
                         SIssueNumbers& numbers, std::vector<SIssue>& vecIssues);
};
