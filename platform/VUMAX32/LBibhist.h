// History of titles. Registered so that report layouts can read it.
// Data file "LBibhist"; fields, indexes and links are declared in LBibhist.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBibhist : public CDBViewOuter
{
public:
    CLBibhist();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
