/*
 * Declares the LPervar table and turns its rows into find-list lines. GetString builds the one
 * computed name from the stored CODE and Translate's text, and passes other names to the base
 * view. Translate is static and reads no record, so it can be called without a view.
 */
#include "VUMAX32/LPervar.h"

#include "KelDlg/KelDlgTexts.h"
#include "QORDB32/Tables.h"

#include <cstring>
#include <strings.h>

const STableDef& CLPervar::Definition()
{
    static const STableDef def{
        "LPervar",
        {
            {"CODE", 'C', 4},
            {"LENGTH", 'N', 10},
        },
        {
            {"CODE"},  // 1: CLPervar
        },
        {},
    };
    return def;
}

CLPervar::CLPervar() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLPervar::NewView() { return CopyViewSettings(*this, new CLPervar); }

namespace
{
struct SVariableText
{
    const char* pszCode;
    UINT nTextID;
};
// A code that is in the table but not in this list still gets a list line, with nothing after the
// TAB.
constexpr SVariableText s_aVariables[] = {
    {"MONA", 9200}, {"MONF", 9201}, {"YR4", 9202}, {"YR2", 9203}, {"DOM", 9204}, {"DOMN", 9205}, {"DOME", 9206},
    {"MONN", 9207}, {"DOW", 9208}, {"SEAN", 9209}, {"SEAS", 9210}, {"VOL", 9211}, {"FOL", 9212}, {"ISS", 9213},
};
} // namespace

CText CLPervar::Translate(const char* pszCode)
{
    // CODE is four wide, so a padded "YR4 " must lose its blank to equal "YR4".
    const CText strCode = CText(pszCode ? pszCode : "").AllTrim();
    for (const SVariableText& v : s_aVariables)
        if (strCode == v.pszCode)
            return KelDlgText(v.nTextID);
    return {};
}

CText CLPervar::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "CODE_VARIABLE_TRANSLATE") == 0)
    {
        const CText strCode = CDBViewOuter::GetString("CODE");
        return strCode + "\t" + Translate(strCode.c_str());
    }
    return CDBViewOuter::GetString(pszName, nTrim);
}
