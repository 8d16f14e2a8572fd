#include "VUMAX32/LGlimmet.h"

#include "QORDB32/Tables.h"

const STableDef& CLGlimmet::Definition()
{
    static const STableDef def{
        "LGlimmet",
        {
            {"CODE", 'C', 8},
            {"CAPTION", 'C', 40},
            {"PICTURE", 'C', 127},
            {"TOPICCODE", 'C', 7},
            {"USED", 'L', 1},
            {"PARENT", 'C', 8},
        },
        {
            {"CODE"},  // 1: CGlimmetCode
            {"PARENT+CODE"},  // 2: CGlimmetParent
        },
        {},
    };
    return def;
}

CLGlimmet::CLGlimmet() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLGlimmet::NewView() { return CopyViewSettings(*this, new CLGlimmet); }

CGlimmetCode::CGlimmetCode() { SetOrderTo(1); }

CDBViewOuter* CGlimmetCode::NewView() { return CopyViewSettings(*this, new CGlimmetCode); }

CGlimmetParent::CGlimmetParent() { SetOrderTo(2); }

CDBViewOuter* CGlimmetParent::NewView() { return CopyViewSettings(*this, new CGlimmetParent); }
