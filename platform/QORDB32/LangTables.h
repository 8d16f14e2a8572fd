// The translation tables of the user interface: the master list of every
// text (LLANGMAS) and the table of one language (LANG + language code),
// which pairs each text with its translation. Keyed by the text.
#pragma once

#include "QORDB32/DBView.h"

// Data file "LLANGMAS", key TEXT.
class CLLangMas : public CDBViewOuter
{
public:
    CLLangMas();
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Data file "LANG" + the language code ("LANGFR"), key TEXT. Constructed
// without a code it is the current language's table: the code comes from
// the library setting "LanguageCode" ("XX" when none is set).
class CLLangXX : public CDBViewOuter
{
public:
    explicit CLLangXX(const char* pszLanguage = nullptr);
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
    // The data file name of a language's table.
    [[nodiscard]] static CText FileName(const char* pszLanguage);
};
