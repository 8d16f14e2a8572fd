// CDisposalListTempView: the class table of the disposal list (LTMP_651.D,
// "DISPLIST"): 22 rows of titles, copies and cost per class letter with
// the shares of copies ("TOTALPCT") and cost (ClassStatistics.h); there is
// no share of titles. UI thread.
#pragma once

#include "ClassStatistics.h"

class CDisposalListTempView : public CClassStatTempView
{
public:
    CDisposalListTempView() : CClassStatTempView("LTMP_651.D", false) {}
    CDBViewOuter* NewView() override;
};
