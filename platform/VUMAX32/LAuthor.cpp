#include "VUMAX32/LAuthor.h"

#include "VUMAX32/LinkView.h"

const STableDef& CLAuthor::Definition()
{
    static const STableDef def{
        "LAuthor",
        {
            {"AUTCODE", 'C', 6},
            {"AUTNAME", 'C', 60},
            {"SEE", 'C', 6},
        },
        {
            {"AUTCODE"},  // 1: CAuthorCode
            {"QORORD(AUTNAME)"},  // 2: CAuthorName
        },
        {
            {"SeeCode", "SEE", &NewLinkView<CAuthorCode>},
        },
    };
    return def;
}

CLAuthor::CLAuthor() : CDBViewOuter(Definition()) {}

CAuthorCode::CAuthorCode() { SetOrderTo(1); }

CAuthorName::CAuthorName() { SetOrderTo(2); }
