/*
 * Declares a table of three fields without index or link; REQNO is therefore a plain value here,
 * not a key to seek by.
 */
#include "VUMAX32/LReqborr.h"

#include "QORDB32/Tables.h"

const STableDef& CLReqborr::Definition()
{
    static const STableDef def{
        "LReqborr",
        {
            {"BORRCODE", 'C', 14},
            {"DATE", 'D', 8},
            {"REQNO", 'N', 10},
        },
        {},
        {},
    };
    return def;
}

CLReqborr::CLReqborr() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLReqborr::NewView() { return CopyViewSettings(*this, new CLReqborr); }
