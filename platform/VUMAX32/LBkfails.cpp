/*
 * Declares the LBkfails table once, with its columns and single index, for all its views to share.
 * The base view sets no order of its own, while the borrower view takes index 1 in its
 * constructor.
 */
#include "VUMAX32/LBkfails.h"

#include "QORDB32/Tables.h"

const STableDef& CLBkfails::Definition()
{
    static const STableDef def{
        "LBkfails",
        {
            {"TYPE", 'C', 1},
            {"MASTER", 'C', 14},
            {"BOOKNUM", 'C', 8},
            {"BRLK", 'C', 7},
            {"DESPATCHM", 'C', 1},
            {"DATE", 'D', 8},
        },
        {
            {"MASTER+TYPE"},  // 1: CBkFailsMaster
        },
        {},
    };
    return def;
}

CLBkfails::CLBkfails() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLBkfails::NewView() { return CopyViewSettings(*this, new CLBkfails); }

CBkFailsMaster::CBkFailsMaster() { SetOrderTo(1); }

CDBViewOuter* CBkFailsMaster::NewView() { return CopyViewSettings(*this, new CBkFailsMaster); }
