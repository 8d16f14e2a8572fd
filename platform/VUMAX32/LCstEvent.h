// Which cost type each charge type is booked to.
// Data file "LCSTEVENT"; fields, indexes and links are declared in LCstEvent.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLCstEvent : public CDBViewOuter
{
public:
    CLCstEvent();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Charge types of a cost type. Index 1: COSTTYPE+EVENT.
class CCstEventCst : public CLCstEvent
{
public:
    CCstEventCst();
    CDBViewOuter* NewView() override;
};

// The cost type of a charge type. Index 2: EVENT.
class CCstEventEvent : public CLCstEvent
{
public:
    CCstEventEvent();
    CDBViewOuter* NewView() override;
};
