#include "VUMAX32/LAutart.h"

#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LinkView.h"

const STableDef& CLAutart::Definition()
{
    static const STableDef def{
        "LAutart",
        {
            {"SOURCE", 'C', 1},
            {"ARTKEY", 'C', 7},
            {"AUTCODE", 'C', 6},
            {"FULLPDATE", 'D', 8},
        },
        {
            {"SOURCE+ARTKEY+AUTCODE"},  // 1: CAutArtSource
            {"AUTCODE+SOURCE+ARTKEY"},  // 2: CAutArtCode
        },
        {
            {"AuthorCode", "AUTCODE", &NewLinkView<CAuthorCode>},
        },
    };
    return def;
}

CLAutart::CLAutart() : CDBViewOuter(Definition()) {}

CAutArtSource::CAutArtSource() { SetOrderTo(1); }

CAutArtCode::CAutArtCode() { SetOrderTo(2); }
