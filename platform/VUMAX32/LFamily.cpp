#include "VUMAX32/LFamily.h"

#include "QORDB32/Tables.h"

const STableDef& CLFamily::Definition()
{
    static const STableDef def{
        "LFamily",
        {
            {"FAMCODE", 'C', 10},
            {"TITLE", 'C', 10},
            {"STNUM", 'C', 8},
            {"STNAME", 'C', 30},
            {"ADDR1", 'C', 30},
            {"ADDR2", 'C', 30},
            {"ADDR3", 'C', 30},
            {"POSTCODE", 'C', 10},
            {"PHONE", 'C', 20},
            {"CONTACT", 'C', 40},
            {"FWKPHONE", 'C', 20},
            {"MWKPHONE", 'C', 20},
            {"FGIVENNAME", 'C', 20},
            {"MGIVENNAME", 'C', 20},
            {"V2FCUPDATE", 'C', 1},
            {"OFAMPREFIX", 'C', 3},
        },
        {
            {"FAMCODE"},  // 1: CLFamily
        },
        {},
    };
    return def;
}

CLFamily::CLFamily() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLFamily::NewView() { return CopyViewSettings(*this, new CLFamily); }
