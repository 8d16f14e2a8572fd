#include "VUMAX32/LPublish.h"

const STableDef& CLPublish::Definition()
{
    static const STableDef def{
        "LPublish",
        {
            {"PUBCODE", 'C', 6},
            {"PUBNAME_PLACE", 'C', 80},
        },
        {
            {"PUBCODE"},  // 1: CPublishCode
            {"QORORD(PUBNAME_PLACE)"},  // 2: CPublishName
        },
        {},
    };
    return def;
}

CLPublish::CLPublish() : CDBViewOuter(Definition()) {}

CPublishCode::CPublishCode() { SetOrderTo(1); }

CPublishName::CPublishName() { SetOrderTo(2); }
