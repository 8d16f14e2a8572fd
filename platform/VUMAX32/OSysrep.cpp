/*
 * Declares a table of text lines and its view, with no index and so no order to select.
 */
#include "VUMAX32/OSysrep.h"

#include "QORDB32/Tables.h"

const STableDef& COSysrep::Definition()
{
    static const STableDef def{
        "OSysrep",
        {
            {"LINE", 'C', 128},
        },
        {},
        {},
    };
    return def;
}

COSysrep::COSysrep() : CDBViewOuter(Definition()) {}

CDBViewOuter* COSysrep::NewView() { return CopyViewSettings(*this, new COSysrep); }
