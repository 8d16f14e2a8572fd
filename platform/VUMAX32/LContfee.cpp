/*
 * Declares the fees and formulas kept per borrower category and CFRC, ordered by the two together,
 * and offers CFRC_DESC as a computed name that joins the code with its description from the linked
 * code table.
 */
#include "VUMAX32/LContfee.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LLucodes.h"

#include <strings.h>

const STableDef& CLContfee::Definition()
{
    static const STableDef def{
        "LContfee",
        {
            {"BORRCAT", 'C', 1},
            {"CFRC", 'C', 6},
            {"MOLOAN", 'N', 19, 2},
            {"MORENEW", 'N', 19, 2},
            {"MODAYOUT", 'N', 19, 2},
            {"MODAYLATE", 'N', 19, 2},
            {"MODAYEARLY", 'N', 19, 2},
            {"USERFORM", 'C', 120},
            {"FORMULA", 'C', 200},
        },
        {
            {"BORRCAT+CFRC"},  // 1: CLContfee
        },
        {
            {"LCfrc", "\"A\"+CFRC", []() -> CDBViewOuter* { return new CALUCodes('A'); }},
        },
    };
    return def;
}

CLContfee::CLContfee() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLContfee::NewView() { return CopyViewSettings(*this, new CLContfee); }

CText CLContfee::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "CFRC_DESC") == 0)
    {
        CText strDesc = CDBViewOuter::GetString("LCfrc->DESC");
        CText strCode = CDBViewOuter::GetString("CFRC");
        // Code "DVD" described as "Video discs" reads "DVD Video discs"; without a description the
        // code stands alone, with no trailing space.
        return strDesc.IsEmpty() ? strCode : strCode + " " + strDesc;
    }
    return CDBViewOuter::GetString(pszName, nTrim);
}
