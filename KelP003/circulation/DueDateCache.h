// The due-date cache shared by the circulation desk and import circulation:
// for each due-date rule, key BORRCAT + LOANTYPE (both trimmed) -> the due
// date a loan of that pair made on a given day receives. Loan worker 2085
// reads the map through the loan detail's context; a pair missing from it
// may not be borrowed. Built on the UI thread before any detail that reads
// it exists; the owner keeps it unchanged while a chain runs.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <functional>
#include <map>

class CLBorrCat;
class CLCalendr;
class CLDueDate;

using CDueDateMap = std::map<CText, CDate>;

// Empties mapDueDates and fills it for loans made on base. A rule with an
// empty DUEDATE or a period of days counts PERIODDAYS_FROM_TODAY days from
// base to the next work day of pCalendar, capped by the borrower category's
// MASTERDUE; any other rule gives its fixed DUEDATE. The views must be open
// (a closed rules view gives an empty map); rules and categories are left
// on no particular record. fnEach, when given, sees every rule's key and
// date in table order.
void LoadDueDateCache(const CDate& base, CLDueDate& rules, CLBorrCat& categories, CLCalendr* pCalendar,
                      CDueDateMap& mapDueDates,
                      const std::function<void(const CText& strKey, const CDate& date)>& fnEach = {});
