// CDayOfWeekCombo: the seven weekdays by name, with the codes "0" (Sunday)
// to "6" (Saturday) of CDate::GetWeekdayIndex, so that a stored weekday and
// the date arithmetic agree. Names are the date library's. UI thread.
#pragma once

#include "KelDlg/LookUpCombo.h"

class CDayOfWeekCombo : public CLookUpCombo
{
protected:
    void FillFixed() override;
    CText FormatEntry(const SEntry& entry) const override { return entry.strDesc; }
};
