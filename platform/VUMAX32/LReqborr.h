// Further borrowers of inquiry requests, by the request's REQNO.
// Data file "LReqborr"; fields, indexes and links are declared in LReqborr.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLReqborr : public CDBViewOuter
{
public:
    CLReqborr();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
