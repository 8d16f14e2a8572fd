/*
 * Declares the two translation tables, both keyed by text. The language tables share one
 * definition, and the constructor then points each view at its own data file.
 */
#include "QORDB32/LangTables.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "QORDB32/Tables.h"

const STableDef& CLLangMas::Definition()
{
    static const STableDef def{
        "LLANGMAS",
        {
            {"TEXT", 'C', 254},
        },
        {
            {"TEXT"},  // 1: CLLangMas
        },
        {},
    };
    return def;
}

CLLangMas::CLLangMas() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

const STableDef& CLLangXX::Definition()
{
    static const STableDef def{
        "LANGXX",
        {
            {"TEXT", 'C', 254},
            {"XLAT", 'C', 254},
        },
        {
            {"TEXT"},  // 1: CLLangXX
        },
        {},
    };
    return def;
}

CText CLLangXX::FileName(const char* pszLanguage)
{
    // Blanks and letter case do not matter: " fr " gives LANGFR, and a code of blanks gives
    // LANGXX.
    CText strCode = CText(pszLanguage).AllTrim().Upper();
    if (strCode.IsEmpty())
        strCode = "XX";
    return "LANG" + strCode;
}

CLLangXX::CLLangXX(const char* pszLanguage) : CDBViewOuter(Definition())
{
    // Only null reads the setting; an empty string goes to FileName as it is and gives LANGXX. The
    // name set here replaces the definition's.
    SetName(FileName(pszLanguage ? pszLanguage : CQorControl::m_sParams.GetText("LanguageCode").c_str()));
    SetOrderTo(1);
}

CDBViewOuter* CLLangMas::NewView() { return CopyViewSettings(*this, new CLLangMas); }

// The copy takes this view's file name, whatever language made it.
CDBViewOuter* CLLangXX::NewView() { return CopyViewSettings(*this, new CLLangXX("XX")); }
