/*
 * Declares one table with two indexes and gives each index a view class whose constructor selects
 * it; the plain CLPublish constructor selects none.
 */
#include "VUMAX32/LPublish.h"

#include "QORDB32/Tables.h"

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

CDBViewOuter* CLPublish::NewView() { return CopyViewSettings(*this, new CLPublish); }

// The order number is the index's place in the declaration, counted from 1, so rearranging that
// list changes what these classes read.
CPublishCode::CPublishCode() { SetOrderTo(1); }

CDBViewOuter* CPublishCode::NewView() { return CopyViewSettings(*this, new CPublishCode); }

CPublishName::CPublishName() { SetOrderTo(2); }

CDBViewOuter* CPublishName::NewView() { return CopyViewSettings(*this, new CPublishName); }
