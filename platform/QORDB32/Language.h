// CLanguage: the user-interface language.
//
// Its name is the language folder's suffix: sounds come from ".\Lang" +
// GetActiveLanguage() + "\". The name is a setting of the desk
// (SetActiveLanguage); "English" until one is set.
//
// Translations: the current language of the library (the setting
// "LanguageCode") pairs texts with their translations in its language
// table (CLLangXX, LangTables.h). The layer holds those pairs in memory:
// LoadLanguage reads them (the host at start, the translation dialog when
// marking begins), Load changes one at once. Every text of a string table
// (CText::LoadString) goes through Translate, so a saved translation shows
// wherever the text shows next. A lookup is one hash probe; while no pair
// is held it costs one atomic read. The pairs belong to the library home
// they were read in: another home (a test's next library) sees none.
//
// The master table LLANGMAS lists every text that can be translated:
// WriteMasterTexts fills it from the string tables of the platform and of
// every loaded module when it is missing or empty.
//
// Any thread.
#pragma once

#include "QORDB32/Text.h"

#include <string>
#include <vector>

class CLanguage
{
public:
    static CText GetActiveLanguage();
    // An empty name, or one that could leave the Lang folder ('/', '\\',
    // ".."), is refused and the language stays as it was.
    static bool SetActiveLanguage(const char* pszName);

    // ---- translations --------------------------------------------------
    // Reads the current language's pairs from its table, replacing those
    // held; a library without the table has none. Creates nothing. Throws
    // CQorException when the table cannot be read.
    static void LoadLanguage();
    // Marking is on while the translation dialog is open (counted). Turning
    // it on reads the pairs again (LoadLanguage), so the dialog starts from
    // the table as other desks left it; a table that cannot be read leaves
    // the pairs as they were.
    static void SetMarking(bool bOn);
    [[nodiscard]] static bool IsMarking();
    // Pairs pszSource (compared without surrounding blanks) with pszXlat at
    // once; an empty translation keeps the text known but untranslated.
    static void Load(const char* pszSource, const char* pszXlat);
    // Whether the current language has an entry for the text (translated
    // or not).
    [[nodiscard]] static bool TranslateExists(const char* pszText);
    // The translation of pszText into strOut; false (strOut untouched) when
    // it has none, so the text shows as it is.
    [[nodiscard]] static bool Translate(const char* pszText, std::string& strOut);
    // Forgets every pair (the language changed, or tests).
    static void Clear();

    // ---- the master table ------------------------------------------------
    // Every distinct text of the registered string tables that the master
    // table's TEXT can hold, without surrounding blanks, sorted.
    [[nodiscard]] static std::vector<CText> GetStringTableTexts();
    // Writes those texts to LLANGMAS when it is missing or holds no record,
    // in one transaction (all or none); answers how many were written (0
    // when it held texts already). Throws CQorException when it cannot.
    static int WriteMasterTexts();
};
