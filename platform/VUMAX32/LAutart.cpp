/*
 * Joins articles to authors, one record per pair, and can be walked from either side through its
 * two indexes. Its links lead on to the author by AUTCODE and to the article by SOURCE+ARTKEY.
 */
#include "VUMAX32/LAutart.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LAuthor.h"

const STableDef& CLAutart::Definition()
{
    // Constructors pick an index by its place in this list, counted from 1, so reordering the
    // entries would change what CAutArtSource and CAutArtCode walk.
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
            {"ArticleKey", "SOURCE+ARTKEY", &NewLinkView<CArticleKey>},
        },
    };
    return def;
}

CLAutart::CLAutart() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLAutart::NewView() { return CopyViewSettings(*this, new CLAutart); }

CAutArtSource::CAutArtSource() { SetOrderTo(1); }

CDBViewOuter* CAutArtSource::NewView() { return CopyViewSettings(*this, new CAutArtSource); }

CAutArtCode::CAutArtCode() { SetOrderTo(2); }

CDBViewOuter* CAutArtCode::NewView() { return CopyViewSettings(*this, new CAutArtCode); }
