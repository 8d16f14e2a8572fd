/*
 * Keeps author records that may point to another author through SEE, a link from the table back to
 * itself. Reads of the preferred name or code follow that link for one step; other names go
 * straight to the base view. New authors are numbered through a second view in code order.
 */
#include "VUMAX32/LAuthor.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/NumberedAdd.h"

#include <strings.h>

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

CText CLAuthor::GetString(const char* pszName, int nTrim)
{
    const bool bName = pszName && strcasecmp(pszName, "AUTNAME_PREFERRED") == 0;
    const bool bCode = pszName && strcasecmp(pszName, "AUTCODE_PREFERRED") == 0;
    if (!bName && !bCode)
        return CDBViewOuter::GetString(pszName, nTrim);
    const char* pszField = bName ? "AUTNAME" : "AUTCODE";
    if (!CDBViewOuter::GetString("SEE").IsEmpty())
    {
        const CText strPreferred = CDBViewOuter::GetString((CText("SeeCode->") + pszField).c_str(), nTrim);
        // A blank linked AUTCODE means that SEE matched no author, so the record's own field is
        // used. The linked record's own SEE is not followed.
        if (!CDBViewOuter::GetString("SeeCode->AUTCODE").IsEmpty())
            return strPreferred;
    }
    return CDBViewOuter::GetString(pszField, nTrim);
}

CText CLAuthor::AddItem(const char* pszName)
{
    // This view may be in name order, so the numbering gets its own view ordered by AUTCODE.
    CAuthorCode codes;
    return vumax::AppendNumbered(*this, codes, "AUTCODE", "AUTNAME", pszName);
}
