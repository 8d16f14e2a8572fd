#include "KelDlg/DayOfWeekCombo.h"

#include "QORDB32/Date.h"

void CDayOfWeekCombo::FillFixed()
{
    // 2 January 2000 was a Sunday: the week from it gives the names in order.
    for (int nDay = 0; nDay < 7; ++nDay)
    {
        const CDate date(2 + nDay, 1, 2000);
        CText strCode;
        strCode.FromInt(date.GetWeekdayIndex());
        AddFixedEntry(strCode.c_str(), date.GetDayOfWeekStr().c_str());
    }
}
