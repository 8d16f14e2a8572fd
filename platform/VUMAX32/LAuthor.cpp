#include "VUMAX32/LAuthor.h"

#include "QORDB32/Tables.h"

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

CDBViewOuter* CLAuthor::NewView() { return CopyViewSettings(*this, new CLAuthor); }

CAuthorCode::CAuthorCode() { SetOrderTo(1); }

CDBViewOuter* CAuthorCode::NewView() { return CopyViewSettings(*this, new CAuthorCode); }

CAuthorName::CAuthorName() { SetOrderTo(2); }

CDBViewOuter* CAuthorName::NewView() { return CopyViewSettings(*this, new CAuthorName); }
