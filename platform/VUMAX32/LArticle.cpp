#include "VUMAX32/LArticle.h"

#include "QORDB32/Tables.h"

const STableDef& CLArticle::Definition()
{
    static const STableDef def{
        "LArticle",
        {
            {"SOURCE", 'C', 1},
            {"ARTKEY", 'C', 7},
            {"ARTNAME", 'C', 127},
            {"AUTHOR", 'C', 60},
            {"PAGE", 'C', 10},
            {"NOTES_MAINTENANCE", 'M', 10},
            {"BRLK", 'C', 7},
            {"FULLPDATE", 'D', 8},
            {"ISSUEDESC", 'C', 50},
        },
        {
            {"SOURCE+ARTKEY"},  // 1: CArticleKey
            {"BRLK+DTOS(FULLPDATE)"},  // 2: CArticleBRLK
        },
        {},
    };
    return def;
}

CLArticle::CLArticle() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLArticle::NewView() { return CopyViewSettings(*this, new CLArticle); }

CArticleKey::CArticleKey() { SetOrderTo(1); }

CDBViewOuter* CArticleKey::NewView() { return CopyViewSettings(*this, new CArticleKey); }

CArticleBRLK::CArticleBRLK() { SetOrderTo(2); }

CDBViewOuter* CArticleBRLK::NewView() { return CopyViewSettings(*this, new CArticleBRLK); }
