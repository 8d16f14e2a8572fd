/*
 * Declares the table of levels, indexed by CODE alone. ORDER has no index, so a view by code does
 * not follow it.
 */
#include "VUMAX32/LLevel.h"

#include "QORDB32/Tables.h"

const STableDef& CLLevel::Definition()
{
    static const STableDef def{
        "LLevel",
        {
            {"CODE", 'C', 2},
            {"DESC", 'C', 30},
            {"ORDER", 'N', 4},
        },
        {
            {"CODE"},  // 1: CLevelCode
        },
        {},
    };
    return def;
}

CLLevel::CLLevel() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLLevel::NewView() { return CopyViewSettings(*this, new CLLevel); }

CLevelCode::CLevelCode() { SetOrderTo(1); }

CDBViewOuter* CLevelCode::NewView() { return CopyViewSettings(*this, new CLevelCode); }
