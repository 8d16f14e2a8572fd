/*
 * Declares the loan category table and answers one computed name beside its columns. The
 * constructor sets index 1, so records are sought and read by category letter. GetString tests for
 * the computed name and hands other names to the base view.
 */
#include "VUMAX32/LBorrCat.h"

#include "QORDB32/Tables.h"

#include <strings.h>

const STableDef& CLBorrCat::Definition()
{
    static const STableDef def{
        "LBorrCat",
        {
            {"BORRCAT", 'C', 1},
            {"DESC", 'C', 20},
            {"MASTERDUE", 'D', 8},
            {"FINELIMIT", 'N', 19, 2},
            {"DISABLED", 'L', 1},
            {"MAXRES", 'N', 4},
            {"MAXRESDAYS", 'N', 4},
            {"DEFLIMITS", 'L', 1},
            {"LOANLIMIT1", 'N', 4},
            {"LOANLIMIT2", 'N', 4},
            {"LOANLIMIT3", 'N', 4},
            {"LOANLIMIT4", 'N', 4},
            {"LOANLIMIT5", 'N', 4},
        },
        {
            {"BORRCAT"},  // 1: CLBorrCat
        },
        {},
    };
    return def;
}

CLBorrCat::CLBorrCat() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLBorrCat::NewView() { return CopyViewSettings(*this, new CLBorrCat); }

CText CLBorrCat::GetString(const char* pszName, int nTrim)
{
    // The line ignores nTrim; category A described as Adult gives "A Adult".
    if (pszName && strcasecmp(pszName, "BORRCAT_DESC") == 0)
        return CDBViewOuter::GetString("BORRCAT") + " " + CDBViewOuter::GetString("DESC");
    return CDBViewOuter::GetString(pszName, nTrim);
}
