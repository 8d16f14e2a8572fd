// Inquiry requests: a title (BRLK) asked for by a borrower (BORRCODE, may be
// empty), numbered REQNO; more borrowers of the same request are in LReqborr.
// Data file "LRequest"; fields, indexes and links are declared in LRequest.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLRequest : public CDBViewOuter
{
public:
    CLRequest();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
