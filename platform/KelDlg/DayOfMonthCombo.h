// CDayOfMonthCombo: the days of a month, 1 to 31, the code and the text
// alike. UI thread.
#pragma once

#include "KelDlg/LookUpCombo.h"

class CDayOfMonthCombo : public CLookUpCombo
{
protected:
    void FillFixed() override;
    CText FormatEntry(const SEntry& entry) const override { return entry.strDesc; }
};
