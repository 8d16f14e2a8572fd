/*
 * Declares the table of written-off copies and its view.
 */
#include "VUMAX32/LWritoff.h"

#include "QORDB32/Tables.h"

const STableDef& CLWritoff::Definition()
{
    static const STableDef def{
        "LWritoff",
        {
            {"DATE", 'D', 8},
            {"LOCATION", 'C', 3},
            {"DEWCLASS", 'C', 40},
            {"DEWSUFFIX", 'C', 5},
            {"DISPOSED", 'N', 1},
        },
        {},
        {},
    };
    return def;
}

// The declaration lists no index, so no order is selected here, unlike in the keyed views of other
// tables.
CLWritoff::CLWritoff() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLWritoff::NewView() { return CopyViewSettings(*this, new CLWritoff); }
