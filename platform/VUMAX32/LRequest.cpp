/*
 * Declares the requests table; with no index or link listed, the constructor selects no order, and
 * BRLK and BORRCODE lead to no other table.
 */
#include "VUMAX32/LRequest.h"

#include "QORDB32/Tables.h"

const STableDef& CLRequest::Definition()
{
    static const STableDef def{
        "LRequest",
        {
            {"BRLK", 'C', 7},
            {"BORRCODE", 'C', 14},
            {"DATE", 'D', 8},
            {"REQNO", 'N', 10},
        },
        {},
        {},
    };
    return def;
}

CLRequest::CLRequest() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLRequest::NewView() { return CopyViewSettings(*this, new CLRequest); }
