/*
 * Stores pairs of copy barcodes, an owning and an owned one, indexed from either side. GetString
 * adds display lines that start from one side's barcode and follow the matching link to the copy's
 * title and, on request, its comment. Other names go to the base class.
 */
#include "VUMAX32/LGroupl.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBaritem.h"

#include <strings.h>

const STableDef& CLGroupl::Definition()
{
    static const STableDef def{
        "LGROUPL",
        {
            {"OWNING", 'C', 14},
            {"OWNED", 'C', 14},
            {"STATUS", 'C', 1},
        },
        {
            {"OWNED+OWNING"},  // 1: CGrOwned
            {"OWNING+OWNED"},  // 2: CGrOwning
        },
        {
            {"OwningCopyBarcode", "OWNING", &NewLinkView<CCopyBarcode>},
            {"OwnedCopyBarcode", "OWNED", &NewLinkView<CCopyBarcode>},
        },
    };
    return def;
}

CLGroupl::CLGroupl() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLGroupl::NewView() { return CopyViewSettings(*this, new CLGroupl); }

CGrOwned::CGrOwned() { SetOrderTo(1); }

CDBViewOuter* CGrOwned::NewView() { return CopyViewSettings(*this, new CGrOwned); }

CGrOwning::CGrOwning() { SetOrderTo(2); }

CDBViewOuter* CGrOwning::NewView() { return CopyViewSettings(*this, new CGrOwning); }

CText CLGroupl::GetString(const char* pszName, int nTrim)
{
    if (pszName && strncasecmp(pszName, "OWN", 3) == 0)
    {
        const bool bOwning = strncasecmp(pszName, "OWNING_DESC", 11) == 0;
        const bool bOwned = strncasecmp(pszName, "OWNED_DESC", 10) == 0;
        // Skips the matched stem, 11 characters for "OWNING_DESC" and 10 for "OWNED_DESC".
        // "OWNED_DESC_COMMENT" leaves "_COMMENT", and any ending but that or none is treated as an
        // ordinary name.
        const char* pszRest = pszName + (bOwning ? 11 : 10);
        if ((bOwning || bOwned) && (*pszRest == '\0' || strcasecmp(pszRest, "_COMMENT") == 0))
        {
            const CText strLink = bOwning ? "OwningCopyBarcode->" : "OwnedCopyBarcode->";
            CText strLine = CDBViewOuter::GetString(bOwning ? "OWNING" : "OWNED") + "\t"
                            + CDBViewOuter::GetString((strLink + "ResBRLK->TITLE").c_str());
            // A blank comment adds no tab, so even the long form may have only two parts.
            if (*pszRest)
            {
                CText strComment = CDBViewOuter::GetString((strLink + "COMMENT").c_str());
                if (!strComment.IsEmpty())
                    strLine += "\t" + strComment;
            }
            return strLine;
        }
    }
    return CDBViewOuter::GetString(pszName, nTrim);
}
