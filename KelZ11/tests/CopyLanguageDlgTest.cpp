// Copying a language table: the choices and the suffix, the question
// before overwriting, clearing the translations, the refusal of the same
// name in any case, and a failure while clearing that leaves the
// destination as it was.
#include "Z11Fixture.h"

#include "QORDB32/DBView.h"
#include "QORDB32/QorException.h"

namespace
{

constexpr long kUnicode = -1;
constexpr long kEnglishUS = 0x409;
constexpr long kEnglishUK = 0x809;

class CCopyLanguageDlgTest : public CZ11Test
{
protected:
    // Exit stands only in LANGENU, not in the master, so a copy's rows tell which of the two
    // sources it was made from.
    CCopyLanguageDlgTest()
    {
        AddMaster({"Find", "Help"});
        AddText("Find", "Chercher", "ENU");
        AddText("Help", "Aide", "ENU");
        AddText("Exit", "", "ENU");
    }

    // Chooses the source entry and the locale as the user does.
    static void Choose(CCopyLanguageDlg& dlg, const char* pszFrom, long nLocale, const char* pszSuffix = "")
    {
        // A failed ASSERT leaves only this helper, not the test that called it. Selecting from
        // code sends no CBN_SELCHANGE, so each choice is followed by the notification that a
        // user's click would send.
        ASSERT_TRUE(dlg.GetLanguageList().SelectText(pszFrom)) << pszFrom;
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_Z11_FROM, CBN_SELCHANGE), 0);
        ASSERT_TRUE(dlg.GetLocaleList().SelectValue(nLocale));
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_Z11_TO, CBN_SELCHANGE), 0);
        dlg.SetDlgItemText(IDC_Z11_SUFFIX, pszSuffix);
    }
};

TEST_F(CCopyLanguageDlgTest, ListsTheLanguageTablesAndMasterAndWantsBothChoices)
{
    CCopyLanguageDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create());
    CLanguageCombo& from = dlg.GetLanguageList();
    ASSERT_EQ(from.GetEntryCount(), 2);
    EXPECT_EQ(from.GetEntryCode(0), "LANGENU");
    EXPECT_EQ(from.GetEntryCode(1), "Master");
    EXPECT_TRUE(dlg.GetLocaleList().GetCode() == CText().FromLong(kUnicode)) << "the first locale is chosen";
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled()) << "no source chosen yet";
    Choose(dlg, "LANGENU", kEnglishUK);
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    dlg.DestroyWindow();
}

TEST_F(CCopyLanguageDlgTest, MasterOntoAnExistingTableAsksFirstAndLeavesItAloneOnNo)
{
    CCopyLanguageDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create());
    Choose(dlg, "Master", kEnglishUS);
    // The answer is laid down before the click, because the click runs the whole command, message
    // box included, before it returns.
    m_user.ExpectMessageBox("LANGENU\nalready exists. Do you wish to overwrite this file?", IDNO,
                            "File already exists", MB_YESNO | MB_ICONQUESTION);
    Click(dlg, IDOK);
    EXPECT_TRUE(dlg.IsOpen());
    EXPECT_EQ(Language("ENU"), (std::vector<std::string>{"Find=Chercher", "Help=Aide", "Exit="}));

    m_user.ExpectMessageBox("LANGENU\nalready exists. Do you wish to overwrite this file?", IDYES,
                            "File already exists", MB_YESNO | MB_ICONQUESTION);
    m_user.ExpectMessageBox("LANGENU\nhas been copied successfully", IDOK, "File copy successful", MB_OK);
    Click(dlg, IDOK);
    // The overwrite replaces the table instead of merging into it: Exit, which the master lacks,
    // is gone, and so are Chercher and Aide.
    EXPECT_EQ(dlg.GetResult(), IDOK);
    // The master's texts, ready to translate.
    EXPECT_EQ(Language("ENU"), (std::vector<std::string>{"Find=", "Help="}));
}

TEST_F(CCopyLanguageDlgTest, ClearTranslationsKeepsEveryTextAndEmptiesEveryTranslation)
{
    CCopyLanguageDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create());
    // Locale 0x809 names the table LANGENG, which does not exist yet, so no question about
    // overwriting is expected here, only the final report.
    Choose(dlg, "LANGENU", kEnglishUK);
    dlg.CheckDlgButton(IDC_Z11_CLEAR, 1);
    m_user.ExpectMessageBox("LANGENG\nhas been copied successfully", IDOK, "File copy successful");
    Click(dlg, IDOK);
    EXPECT_EQ(Language("ENG"), (std::vector<std::string>{"Find=", "Help=", "Exit="}));
    // Clearing touches the copy alone; the source keeps its translations.
    EXPECT_EQ(Language("ENU"), (std::vector<std::string>{"Find=Chercher", "Help=Aide", "Exit="}));
}

// Fails after clearing, as a failing store would.
class CFailingCopyDlg : public CCopyLanguageDlg
{
public:
    using CCopyLanguageDlg::CCopyLanguageDlg;

protected:
    void ClearTranslations(const char* pszTable) override
    {
        // The base runs first, so the translations are already emptied when the exception comes,
        // and the test sees whether that work is undone as well.
        CCopyLanguageDlg::ClearTranslations(pszTable);
        throw CQorException(4, "Table LANGENG: the disk is full", "Database");
    }
};

TEST_F(CCopyLanguageDlgTest, AFailureWhileClearingLeavesTheDestinationAsItWas)
{
    // The order matters: the pass without a table must come first, since the second one creates
    // LANGENG by adding a text to it.
    for (const bool bExists : {false, true})
    {
        SCOPED_TRACE(bExists ? "over an existing table" : "a new table");
        if (bExists)
            AddText("Old", "Alt", "ENG");
        // Empty for a missing table as well as for one without records, hence the separate
        // TableExists check below.
        const std::vector<std::string> aBefore = Language("ENG");
        CFailingCopyDlg dlg(nullptr);
        ASSERT_TRUE(dlg.Create());
        Choose(dlg, "LANGENU", kEnglishUK);
        dlg.CheckDlgButton(IDC_Z11_CLEAR, 1);
        // The answers are used up in the order of the boxes: the overwrite question, asked only
        // when the table exists, then the failure's report, then the dialog's own message.
        if (bExists)
            m_user.AnswerMessageBox(IDYES);
        m_user.AnswerMessageBox(IDOK);  // the failure's own report
        m_user.ExpectMessageBox("LANGENG\nwas not copied", IDOK, "File copy failed");
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.IsOpen());
        EXPECT_EQ(CDBViewOuter::TableExists("LANGENG"), bExists);
        EXPECT_EQ(Language("ENG"), aBefore);
        EXPECT_EQ(m_user.MessageBoxes().back().strText, "LANGENG\nwas not copied");
        dlg.DestroyWindow();
    }
}

TEST_F(CCopyLanguageDlgTest, TheSameSourceAndDestinationAreRefusedInAnyCase)
{
    // LANGENUA must exist, or the second case could not choose it as its source.
    AddText("Find", "Trouver", "ENUA");
    struct SCase
    {
        const char* pszFrom;
        const char* pszSuffix;
    } aCases[] = {
        {"LANGENU", ""},
        {"LANGENUA", "a"},  // the suffix typed in lower case
    };
    // In the second case ENU and the suffix "a" make LANGENUa, which differs from the source
    // LANGENUA only in case and must still count as the same table.
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszFrom);
        CCopyLanguageDlg dlg(nullptr);
        ASSERT_TRUE(dlg.Create());
        Choose(dlg, c.pszFrom, kEnglishUS, c.pszSuffix);
        m_user.ExpectMessageBox(std::string("The source and destination files are the same name\n") + c.pszFrom, IDOK,
                                "File copy error");
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.IsOpen());
        dlg.DestroyWindow();
    }
    // The refusal came before anything was written: the table still has its translation.
    EXPECT_EQ(Language("ENUA"), (std::vector<std::string>{"Find=Trouver"}));
}

TEST_F(CCopyLanguageDlgTest, ALongLocaleCodeTakesNoSuffix)
{
    CCopyLanguageDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create());
    // The three-letter code ENU leaves the suffix box enabled; the second choice, whose code is
    // UNICODE, disables it.
    Choose(dlg, "Master", kEnglishUS, "Z");
    EXPECT_TRUE(dlg.GetDlgItem(IDC_Z11_SUFFIX)->IsWindowEnabled());
    Choose(dlg, "Master", kUnicode, "Z");
    EXPECT_FALSE(dlg.GetDlgItem(IDC_Z11_SUFFIX)->IsWindowEnabled());
    // Choose sets the suffix after the locale, so Z was written to a box already disabled. The
    // name without Z shows that the dialog itself leaves the suffix out.
    m_user.ExpectMessageBox("LANGUNICODE\nhas been copied successfully", IDOK, "File copy successful");
    Click(dlg, IDOK);
    EXPECT_TRUE(CDBViewOuter::TableExists("LANGUNICODE"));
    EXPECT_FALSE(CDBViewOuter::TableExists("LANGUNICODEZ"));
}

} // namespace
