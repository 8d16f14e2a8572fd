// The language layer's translations: what the string tables give in the
// current language, pairs read from the language table and changed one at
// once, and the master table written from the string tables.
#include "QORDB32/LangTables.h"
#include "QORDB32/Language.h"
#include "QORDB32/StringTable.h"
#include "QORDB32/StringTableRegistry.h"
#include "testing/Library.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

class CLanguageTranslationTest : public CLibraryTest
{
protected:
    CLanguageTranslationTest() { CLanguage::Clear(); }
    ~CLanguageTranslationTest() override { CLanguage::Clear(); }

    static constexpr const char* kSource = "1 Find\n2 Help\n3  Padded \n# a comment\n4 Exit\n";
    const CStringTable m_strings{"LanguageTest", kSource};
    const CStringTableRegistration m_registration{m_strings, kSource};
    CText Text(unsigned nID) const { return CText(nID, true, false, &m_strings); }
};

TEST_F(CLanguageTranslationTest, StringTableTextsShowInTheCurrentLanguageOnceLoaded)
{
    EXPECT_EQ(Text(1), "Find");
    CLanguage::Load("Find", "Chercher");
    CLanguage::Load(" Padded ", "Rembourre");
    CLanguage::Load("Help", "");
    EXPECT_EQ(Text(1), "Chercher");
    // Blanks round a text stay round its translation.
    EXPECT_EQ(Text(3), " Rembourre ");
    // Known but untranslated, and unknown: as they are.
    EXPECT_EQ(Text(2), "Help");
    EXPECT_EQ(Text(4), "Exit");
    EXPECT_TRUE(CLanguage::TranslateExists("Help"));
    EXPECT_TRUE(CLanguage::TranslateExists(" Find"));
    EXPECT_FALSE(CLanguage::TranslateExists("Exit"));
    // A second Load changes the one pair at once.
    CLanguage::Load("Find", "Trouver");
    EXPECT_EQ(Text(1), "Trouver");
}

TEST_F(CLanguageTranslationTest, PairsBelongToTheLibraryTheyWereMadeIn)
{
    CLanguage::Load("Find", "Chercher");
    CTestLibrary other;  // points the home at another library
    EXPECT_EQ(Text(1), "Find");
    EXPECT_FALSE(CLanguage::TranslateExists("Find"));
}

TEST_F(CLanguageTranslationTest, LoadLanguageReadsTheCurrentLanguagesTableAndMakesNone)
{
    CLanguage::Load("Exit", "Sortir");
    CLanguage::LoadLanguage();
    EXPECT_EQ(Text(4), "Exit") << "the pairs held are replaced";
    CLLangXX probe;
    EXPECT_FALSE(CDBViewOuter::TableExists(probe.GetName())) << "reading made the table";

    CLLangXX table;
    CTestLibrary::AddRecord(table, {{"TEXT", "Find"}, {"XLAT", "Chercher"}}, {});
    CTestLibrary::AddRecord(table, {{"TEXT", "Help"}, {"XLAT", ""}}, {});
    table.Close();
    CLanguage::LoadLanguage();
    EXPECT_EQ(Text(1), "Chercher");
    EXPECT_TRUE(CLanguage::TranslateExists("Help"));
    EXPECT_FALSE(CLanguage::TranslateExists("Exit"));
}

TEST_F(CLanguageTranslationTest, MasterTableIsWrittenFromTheStringTablesWhenEmpty)
{
    const std::string strSource = "1 " + std::string(300, 'x') + "\n2 Find\n";
    const CStringTable longText("LanguageTestLong", strSource.c_str());
    const CStringTableRegistration registration(longText, strSource.c_str());
    const std::vector<CText> aTexts = CLanguage::GetStringTableTexts();
    for (const char* psz : {"Find", "Help", "Padded", "Exit"})
        EXPECT_TRUE(std::find(aTexts.begin(), aTexts.end(), CText(psz)) != aTexts.end()) << psz;
    EXPECT_TRUE(std::find(aTexts.begin(), aTexts.end(), CText(std::string(300, 'x'))) == aTexts.end());
    EXPECT_EQ(std::count(aTexts.begin(), aTexts.end(), CText("Find")), 1);

    EXPECT_EQ(CLanguage::WriteMasterTexts(), static_cast<int>(aTexts.size()));
    CLLangMas master;
    ASSERT_TRUE(master.Use(0, 1));
    EXPECT_EQ(master.RecCount(), static_cast<long>(aTexts.size()));
    EXPECT_TRUE(master.Seek(master.Key("Padded")));
    master.Close();
    // Written once: a master that holds texts is left alone.
    EXPECT_EQ(CLanguage::WriteMasterTexts(), 0);
}

} // namespace
