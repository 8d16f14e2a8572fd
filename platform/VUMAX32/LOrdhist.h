// Order history.
// Data file "LOrdhist"; fields, indexes and links are declared in LOrdhist.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLOrdhist : public CDBViewOuter
{
public:
    CLOrdhist();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Order history by date. Index 1: DTOS(DATE)+BRLK.
class COrdhistDate : public CLOrdhist
{
public:
    COrdhistDate();
    CDBViewOuter* NewView() override;
};
