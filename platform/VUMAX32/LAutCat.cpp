/*
 * Joins titles to authors, one record per pair of BRLK and AUTCODE. The derived views differ in
 * the index they select, so the same records can be walked from a title or from an author. The
 * author's name is not stored here but fetched through the AuthorCode link.
 */
#include "VUMAX32/LAutCat.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LAuthor.h"

#include <strings.h>

const STableDef& CLAutCat::Definition()
{
    static const STableDef def{
        "LAutCat",
        {
            {"BRLK", 'C', 7},
            {"AUTCODE", 'C', 6},
        },
        {
            {"BRLK+AUTCODE"},  // 1: CAutCatBRLK
            {"AUTCODE+BRLK"},  // 2: CAutCatCode
        },
        {
            {"AuthorCode", "AUTCODE", &NewLinkView<CAuthorCode>},
        },
    };
    return def;
}

CLAutCat::CLAutCat() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLAutCat::NewView() { return CopyViewSettings(*this, new CLAutCat); }

CAutCatBRLK::CAutCatBRLK() { SetOrderTo(1); }

CDBViewOuter* CAutCatBRLK::NewView() { return CopyViewSettings(*this, new CAutCatBRLK); }

CAutCatCode::CAutCatCode() { SetOrderTo(2); }

CDBViewOuter* CAutCatCode::NewView() { return CopyViewSettings(*this, new CAutCatCode); }

CText CLAutCat::GetString(const char* pszName, int nTrim)
{
    // The name is read from the linked author record, and nTrim is not passed on for it.
    if (pszName && strcasecmp(pszName, "AUTNAME") == 0)
        return CDBViewOuter::GetString("AuthorCode->AUTNAME");
    return CDBViewOuter::GetString(pszName, nTrim);
}
