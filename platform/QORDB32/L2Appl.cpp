/*
 * Declares a table of three fields with no index and no link; its views share one definition,
 * built on first use.
 */
#include "QORDB32/L2Appl.h"

#include "QORDB32/Tables.h"

const STableDef& CL2Appl::Definition()
{
    static const STableDef def{
        "L2Appl",
        {
            {"RECEIPTNO", 'C', 10},
            {"SRCHBYBORR", 'C', 80},
            {"FP2", 'L', 1},
        },
        {},
        {},
    };
    return def;
}

CL2Appl::CL2Appl() : CDBViewOuter(Definition()) {}

CDBViewOuter* CL2Appl::NewView() { return CopyViewSettings(*this, new CL2Appl); }
