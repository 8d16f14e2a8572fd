// CCollectionStatTempView: the class table of the collection statistics
// (LTMP_653.D, "COLLSTAT"): 22 rows of titles, copies and cost per class
// letter with their shares (ClassStatistics.h). UI thread.
#pragma once

#include "ClassStatistics.h"

class CCollectionStatTempView : public CClassStatTempView
{
public:
    CCollectionStatTempView() : CClassStatTempView("LTMP_653.D", true) {}
    CDBViewOuter* NewView() override;
};
