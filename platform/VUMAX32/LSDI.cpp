/*
 * Declares the LSDI table and its single index, which CSDIBorr selects and a plain CLSDI does not.
 */
#include "VUMAX32/LSDI.h"

#include "QORDB32/Tables.h"

const STableDef& CLSDI::Definition()
{
    static const STableDef def{
        "LSDI",
        {
            {"BORRCODE", 'C', 14},
            {"FILE", 'C', 1},
            {"CODE", 'C', 6},
            {"LEVELFROM", 'C', 2},
            {"LEVELTO", 'C', 2},
        },
        {
            {"BORRCODE+FILE+CODE"},  // 1: CSDIBorr
        },
        {},
    };
    return def;
}

CLSDI::CLSDI() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLSDI::NewView() { return CopyViewSettings(*this, new CLSDI); }

// FILE stands before CODE in the key, so a borrower's entries are grouped by file, then ordered by
// code.
CSDIBorr::CSDIBorr() { SetOrderTo(1); }

CDBViewOuter* CSDIBorr::NewView() { return CopyViewSettings(*this, new CSDIBorr); }
