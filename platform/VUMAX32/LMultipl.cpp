/*
 * Describes the LMultipl table of title pairs and offers it from both sides: CMulOwner and
 * CMulOwned differ only in the index they select. The one link runs from OWNED to the title table,
 * and GetString uses it to answer OWNED_TITLE.
 */
#include "VUMAX32/LMultipl.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBibres.h"

#include <strings.h>

const STableDef& CLMultipl::Definition()
{
    static const STableDef def{
        "LMultipl",
        {
            {"OWNER", 'C', 7},
            {"OWNED", 'C', 7},
        },
        {
            {"OWNER+OWNED"},  // 1: CMulOwner
            {"OWNED+OWNER"},  // 2: CMulOwned
        },
        {
            {"OwnedBRLK", "OWNED", &NewLinkView<CResBRLK>},
        },
    };
    return def;
}

CLMultipl::CLMultipl() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLMultipl::NewView() { return CopyViewSettings(*this, new CLMultipl); }

CMulOwner::CMulOwner() { SetOrderTo(1); }

CDBViewOuter* CMulOwner::NewView() { return CopyViewSettings(*this, new CMulOwner); }

CMulOwned::CMulOwned() { SetOrderTo(2); }

CDBViewOuter* CMulOwned::NewView() { return CopyViewSettings(*this, new CMulOwned); }

CText CLMultipl::GetString(const char* pszName, int nTrim)
{
    // The base call follows the OwnedBRLK link from the current pair to that title's own record.
    if (pszName && strcasecmp(pszName, "OWNED_TITLE") == 0)
        return CDBViewOuter::GetString("OwnedBRLK->TITLE", nTrim);
    return CDBViewOuter::GetString(pszName, nTrim);
}
