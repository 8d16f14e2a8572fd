/*
 * Declares the table that ties articles to subject codes, with an index for each direction and
 * links to both sides. GetString adds the subject's name as if it were a field of this table.
 */
#include "VUMAX32/LSubart.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LSubhead.h"

#include <strings.h>

// The subject link's key starts with a constant "S" because LSubhead is indexed by
// SUBTYPE+SUBCODE; without it a bare code would not match that key.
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
        {
            {"SubjectCode", "\"S\"+SUBCODE", &NewLinkView<CSubjectCode>},
            {"ArticleKey", "SOURCE+ARTKEY", &NewLinkView<CArticleKey>},
        },
    };
    return def;
}

CLSubart::CLSubart() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLSubart::NewView() { return CopyViewSettings(*this, new CLSubart); }

CSubArtSource::CSubArtSource() { SetOrderTo(1); }

CDBViewOuter* CSubArtSource::NewView() { return CopyViewSettings(*this, new CSubArtSource); }

// SUBCODE leads this key, so all articles of one subject lie together.
CSubArtCode::CSubArtCode() { SetOrderTo(2); }

CDBViewOuter* CSubArtCode::NewView() { return CopyViewSettings(*this, new CSubArtCode); }

CText CLSubart::GetString(const char* pszName, int nTrim)
{
    // SUBNAME is not stored here; it is read through the link, with the caller's nTrim passed
    // along.
    if (pszName && strcasecmp(pszName, "SUBNAME") == 0)
        return CDBViewOuter::GetString("SubjectCode->SUBNAME", nTrim);
    return CDBViewOuter::GetString(pszName, nTrim);
}
