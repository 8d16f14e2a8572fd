/*
 * Declares the table that ties keywords to articles. Its one index starts with SOURCE and ARTKEY,
 * so the keywords of an article stand together in alphabetical order.
 */
#include "VUMAX32/LKeyart.h"

#include "QORDB32/Tables.h"

const STableDef& CLKeyart::Definition()
{
    static const STableDef def{
        "LKeyart",
        {
            {"SOURCE", 'C', 1},
            {"ARTKEY", 'C', 7},
            {"KEYWORD", 'C', 25},
            {"FULLPDATE", 'D', 8},
        },
        {
            {"SOURCE+ARTKEY+KEYWORD"},  // 1: CKeyArtSource
        },
        {},
    };
    return def;
}

CLKeyart::CLKeyart() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLKeyart::NewView() { return CopyViewSettings(*this, new CLKeyart); }

CKeyArtSource::CKeyArtSource() { SetOrderTo(1); }

CDBViewOuter* CKeyArtSource::NewView() { return CopyViewSettings(*this, new CKeyArtSource); }
