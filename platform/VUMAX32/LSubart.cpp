#include "VUMAX32/LSubart.h"

const STableDef& CLSubart::Definition()
{
    static const STableDef def{
        "LSubart",
        {
            {"SOURCE", 'C', 1},
            {"ARTKEY", 'C', 7},
            {"SUBCODE", 'C', 6},
            {"FULLPDATE", 'D', 8},
        },
        {
            {"SOURCE+ARTKEY+SUBCODE"},  // 1: CSubArtSource
            {"SUBCODE+SOURCE+ARTKEY"},  // 2: CSubArtCode
        },
        {},
    };
    return def;
}

CLSubart::CLSubart() : CDBViewOuter(Definition()) {}

CSubArtSource::CSubArtSource() { SetOrderTo(1); }

CSubArtCode::CSubArtCode() { SetOrderTo(2); }
