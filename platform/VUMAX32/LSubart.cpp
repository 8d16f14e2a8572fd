#include "VUMAX32/LSubart.h"

#include "QORDB32/Tables.h"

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

CDBViewOuter* CLSubart::NewView() { return CopyViewSettings(*this, new CLSubart); }

CSubArtSource::CSubArtSource() { SetOrderTo(1); }

CDBViewOuter* CSubArtSource::NewView() { return CopyViewSettings(*this, new CSubArtSource); }

CSubArtCode::CSubArtCode() { SetOrderTo(2); }

CDBViewOuter* CSubArtCode::NewView() { return CopyViewSettings(*this, new CSubArtCode); }
