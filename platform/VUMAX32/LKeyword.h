// Keywords of titles.
// Data file "LKeyword", key BRLK+KEYWORD; fields, indexes and links are declared in LKeyword.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLKeyword : public CDBViewOuter
{
public:
    CLKeyword();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
