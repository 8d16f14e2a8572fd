// The due-date cache; see DueDateCache.h.
#include "circulation/DueDateCache.h"

#include "QORDB32/LDueDate.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LCalendr.h"

void LoadDueDateCache(const CDate& base, CLDueDate& rules, CLBorrCat& categories, CLCalendr* pCalendar,
                      CDueDateMap& mapDueDates, const std::function<void(const CText&, const CDate&)>& fnEach)
{
    mapDueDates.clear();
    if (!rules.IsOpen())
        return;
    for (int bOn = rules.GoTop(); bOn; bOn = rules.Skip(1))
    {
        const CText strBorrCat = rules.GetString("BORRCAT").AllTrim();
        const CText strKey = strBorrCat + rules.GetString("LOANTYPE").AllTrim();
        CDate date;
        const CDate fixed = rules.GetDate("DUEDATE");
        // A period wins over a fixed date: a rule with both a DUEDATE and PERIODDAYS 14 is still
        // counted from base.
        if (fixed.IsEmpty() || rules.GetLong("PERIODDAYS") > 0)
        {
            date = base + rules.GetLong("PERIODDAYS_FROM_TODAY");
            date.NextWorkDay(pCalendar);
            if (categories.IsOpen() && categories.Seek(categories.Key(strBorrCat.c_str())))
            {
                // The cap comes after the work-day step and is taken as it stands: a loan due 20
                // June with MASTERDUE 15 June gets 15 June.
                const CDate masterDue = categories.GetDate("MASTERDUE");
                if (!masterDue.IsEmpty() && masterDue < date)
                    date = masterDue;
            }
        }
        else
            date = fixed;
        if (fnEach)
            fnEach(strKey, date);
        // Two rules that trim to the same key leave one entry, the later rule's date, though
        // fnEach has seen both.
        mapDueDates[strKey] = date;
    }
}
