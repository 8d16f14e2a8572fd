/*
 * Adds 31 fixed entries in ascending order, whatever the month's length.
 */
#include "KelDlg/DayOfMonthCombo.h"

void CDayOfMonthCombo::FillFixed()
{
    for (int nDay = 1; nDay <= 31; ++nDay)
    {
        CText strDay;
        strDay.FromInt(nDay);
        AddFixedEntry(strDay.c_str(), strDay.c_str());
    }
}
