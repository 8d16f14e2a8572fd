// The translation dialog: listing new and all texts, editing a translation
// in place (begun from the source text, cancelled, saved under a change log
// and shown at once), searching down either column, and Import in batches
// that a failure or a killed process leaves whole.
#include "Z11Fixture.h"

#include "QORDB32/DBView.h"
#include "QORDB32/QorException.h"
#include "testing/ChildProcess.h"
#include "win/Path.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace
{

class CTranslateDlgTest : public CZ11Test
{
protected:
    // An ASSERT cannot be used in a constructor, hence EXPECT. The base class has already granted
    // all rights to m_permission, which also outlives m_dlg.
    CTranslateDlgTest() { EXPECT_TRUE(m_dlg.Create()); }
    ~CTranslateDlgTest() override { m_dlg.DestroyWindow(); }

    // Edits row nItem's translation to pszText as the user does (Enter).
    void EditTo(int nItem, const char* pszText)
    {
        CListLabelEdit* pEdit = m_dlg.GetList().EditLabel(nItem);
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetWindowText(pszText);
        // The text is set from code and not typed, so the edit is marked as modified explicitly.
        pEdit->SetModify(TRUE);
        // The list's own update of the label is refused: the row shows
        // what the dialog saved.
        EXPECT_FALSE(m_dlg.GetList().EndLabelEdit(false));
    }

    CTranslateDlg m_dlg{nullptr, &m_permission};
};

TEST_F(CTranslateDlgTest, LoadNewListsOnlyUntranslatedTextsAndLoadAllEveryOne)
{
    const long nFind = AddText("Find", "Chercher");
    const long nHelp = AddText("Help", "Aide");
    CQorListCtrl& list = m_dlg.GetList();
    EXPECT_EQ(list.GetColumnCount(), 2);
    Click(m_dlg, ID_Z11_LOAD_NEW);
    EXPECT_EQ(list.GetItemCount(), 0) << "everything is translated";
    Click(m_dlg, ID_Z11_LOAD_ALL);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Chercher|Find", "Aide|Help"}));
    // Each row carries its record number, which is how a later save finds the record again.
    EXPECT_EQ(list.GetItemData(0), static_cast<DWORD_PTR>(nFind));
    EXPECT_EQ(list.GetItemData(1), static_cast<DWORD_PTR>(nHelp));
    AddText("Exit", "");
    Click(m_dlg, ID_Z11_LOAD_NEW);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"|Exit"}));
}

TEST_F(CTranslateDlgTest, EditingBeginsFromTheSourceTextAndACancelledEditKeepsTheStoredOne)
{
    AddText("Find", "");
    AddText("Help", "Aide");
    Click(m_dlg, ID_Z11_LOAD_ALL);
    CQorListCtrl& list = m_dlg.GetList();
    // An untranslated text starts the edit with its original, already marked as modified although
    // nothing was typed. Help, which has a translation, starts with that and unmodified.
    CListLabelEdit* pEdit = list.EditLabel(RowOf(list, "Find"));
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->GetWindowTextString(), "Find");
    EXPECT_TRUE(pEdit->GetModify());
    EXPECT_EQ(list.GetItemText(RowOf(list, "Find"), 0), "Find");
    list.EndLabelEdit(true);

    pEdit = list.EditLabel(RowOf(list, "Help"));
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->GetWindowTextString(), "Aide");
    EXPECT_FALSE(pEdit->GetModify());
    pEdit->SetWindowText("Secours");
    pEdit->SetModify(TRUE);
    list.EndLabelEdit(true);
    EXPECT_EQ(list.GetItemText(RowOf(list, "Help"), 0), "Aide");
    // Neither cancelled edit reached the table, not even the original text that Find's edit began
    // with.
    EXPECT_EQ(Language(), (std::vector<std::string>{"Find=", "Help=Aide"}));
    EXPECT_TRUE(m_user.MessageBoxes().empty());
}

TEST_F(CTranslateDlgTest, SavedTranslationIsLoggedAndShowsWhereverItsTextShows)
{
    AddText("Find", "");
    // This is the message the dialog itself shows when a search fails, so its translation can be
    // seen in use at the end of the test.
    AddText("No more matching entries found", "");
    Click(m_dlg, ID_Z11_LOAD_NEW);
    CQorListCtrl& list = m_dlg.GetList();
    EditTo(RowOf(list, "Find"), "Chercher");
    EditTo(RowOf(list, "No more matching entries found"), "Plus rien");
    EXPECT_EQ(list.GetItemText(RowOf(list, "Find"), 0), "Chercher");
    EXPECT_EQ(Language(), (std::vector<std::string>{"Find=Chercher", "No more matching entries found=Plus rien"}));

    // Under the change log: the edit of XLAT on LANGXX.
    CDBViewOuter log;
    log.SetName("LCHGLOG");
    ASSERT_TRUE(log.Use(0, 1));
    int nEdits = 0;
    // GoTop and Skip return zero when there is no further record. Two saved translations must
    // leave two edit entries, one for each.
    for (int bOn = log.GoTop(); bOn; bOn = log.Skip(1))
        if (log.GetString("TYPE") == "E" && log.GetString("FNAME") == "LANGXX" && log.GetString("FLDNAME") == "XLAT")
            ++nEdits;
    EXPECT_EQ(nEdits, 2);
    log.Close();

    // Shown afterwards, in the new language.
    EXPECT_EQ(CText(IDS_Z11_FIND, true), "Chercher");
    m_dlg.SetDlgItemText(IDC_Z11_FIND_ORIGINAL_TEXT, "NOWHERE");
    // No row holds NOWHERE, so the search fails; both the message and its title, the translated
    // Find, must come in the new language without the dialog being reopened.
    m_user.ExpectMessageBox("Plus rien", IDOK, "Chercher", MB_OK | MB_ICONINFORMATION);
    Click(m_dlg, IDC_Z11_FIND_ORIGINAL);
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
}

TEST_F(CTranslateDlgTest, ARecordLockedOrGoneIsNotWrittenAndTheRowKeepsItsText)
{
    const long nHelp = AddText("Help", "Aide");
    const long nExit = AddText("Exit", "Sortir");
    Click(m_dlg, ID_Z11_LOAD_ALL);
    CQorListCtrl& list = m_dlg.GetList();

    CLLangXX other;  // another desk edits Help
    // A second view of the same table plays the other user. Its lock covers Help during the first
    // edit; Exit is deleted after the list was filled and before its row is edited.
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.GoTo(nHelp));
    ASSERT_TRUE(other.Lock(0, -1));
    EditTo(RowOf(list, "Help"), "Secours");
    other.Unlock(-1);
    ASSERT_TRUE(other.GoTo(nExit));
    other.Delete();
    other.Close();
    m_user.ExpectMessageBox("Could not find record", IDOK, "", MB_OK);
    EditTo(RowOf(list, "Exit"), "Quitter");

    // The rows stand in the order of their texts, not of their records. Exit still shows Sortir
    // although its record is gone, because the list holds copies.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Sortir|Exit", "Aide|Help"}));
    EXPECT_EQ(Language(), (std::vector<std::string>{"Help=Aide"}));
    // Only the missing record brought a message; the locked one was left unwritten without any.
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
}

TEST_F(CTranslateDlgTest, FindSearchesDownFromTheSelectedRowWithoutWrapping)
{
    // Listed in the order of the texts.
    for (const char* psz : {"Alpha", "Beta", "Gamma", "Zalpha"})
        AddText(psz, psz[0] == 'B' ? "Zweite" : "");
    // This gives rows 0 Alpha, 1 Beta, 2 Gamma and 3 Zalpha. ALPHA matches rows 0 and 3 of the
    // originals, and "weit" only row 1 of the translations, Zweite.
    Click(m_dlg, ID_Z11_LOAD_ALL);
    CQorListCtrl& list = m_dlg.GetList();

    // Typing in a search box makes its button the default.
    m_dlg.SetDlgItemText(IDC_Z11_FIND_ORIGINAL_TEXT, "ALPHA");
    EXPECT_EQ(m_dlg.GetDefID(), IDC_Z11_FIND_ORIGINAL);
    EXPECT_TRUE(m_dlg.FindNext(1));
    EXPECT_EQ(list.GetSelectionMark(), 0) << "nothing selected: from the first row";
    // Moving the selection to Gamma, row 2, makes the next search begin at row 3, where Zalpha
    // holds the text.
    list.SetSelected(0, false);
    list.SetSelected(2, true);
    EXPECT_TRUE(m_dlg.FindNext(1));
    EXPECT_EQ(list.GetSelectionMark(), 3);
    // The found row replaces the earlier selection instead of adding to it.
    EXPECT_EQ(list.GetSelectedCount(), 1);
    // Only above now: not found, and the selection stays.
    m_user.ExpectMessageBox("No more matching entries found", IDOK, "Find", MB_OK | MB_ICONINFORMATION);
    EXPECT_FALSE(m_dlg.FindNext(1));
    EXPECT_EQ(list.GetSelectionMark(), 3);

    m_dlg.SetDlgItemText(IDC_Z11_FIND_TRANSLATION_TEXT, "weit");
    EXPECT_EQ(m_dlg.GetDefID(), IDC_Z11_FIND_TRANSLATION);
    // With row 3 selected nothing would be left below to search; without a selection the search
    // starts at the top and reaches row 1.
    list.SetSelected(3, false);
    EXPECT_TRUE(m_dlg.FindNext(0)) << "case ignored";
    EXPECT_EQ(list.GetSelectionMark(), 1);
}

TEST_F(CTranslateDlgTest, ImportAddsEachMissingMasterTextOnceThenListsTheUntranslated)
{
    AddMaster({"Find", "Help", "Exit", "Help"});
    AddText("Help", "Aide");
    // m_dlg was created before Help was added, so it gives way to a dialog created with that text
    // in the table.
    m_dlg.DestroyWindow();
    CTranslateDlg dlg(nullptr, &m_permission);  // knows Help from the table
    ASSERT_TRUE(dlg.Create());
    Click(dlg, ID_Z11_IMPORT);
    // The master's two Help entries add nothing, since the table has that text. The others are
    // appended in text order, Exit before Find, not in the master's order.
    EXPECT_EQ(Language(), (std::vector<std::string>{"Help=Aide", "Exit=", "Find="}));
    EXPECT_EQ(Rows(dlg.GetList()), (std::vector<std::string>{"|Exit", "|Find"}));
    Click(dlg, ID_Z11_IMPORT);
    EXPECT_EQ(Language(), (std::vector<std::string>{"Help=Aide", "Exit=", "Find="}));
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    dlg.DestroyWindow();
}

TEST_F(CTranslateDlgTest, ImportWritesTheMasterTableFromTheStringTablesWhenItIsEmpty)
{
    // No AddMaster here: the master table starts without texts, and Import has to fill it first.
    Click(m_dlg, ID_Z11_IMPORT);
    const std::vector<std::string> aTexts = Language();
    EXPECT_EQ(aTexts.size(), CLanguage::GetStringTableTexts().size());
    EXPECT_NE(std::find(aTexts.begin(), aTexts.end(), "No more matching entries found="), aTexts.end());
    EXPECT_EQ(m_dlg.GetList().GetItemCount(), static_cast<int>(aTexts.size()));
}

// The two digits, as in "Text 07", make text order equal to number order up to 100 texts, so the
// expected rows can be listed by counting.
std::vector<const char*> Texts(int nCount)
{
    // Static, so that the returned pointers stay valid after the return. The next call clears the
    // names, so a result must be used up before Texts is called again.
    static std::vector<std::string> aNames;
    aNames.clear();
    for (int i = 0; i < nCount; ++i)
        aNames.push_back("Text " + std::string(i < 10 ? "0" : "") + std::to_string(i));
    // The pointers are taken only once all names are in: a growing vector moves its strings, which
    // would leave earlier pointers dangling.
    std::vector<const char*> a;
    for (const std::string& s : aNames)
        a.push_back(s.c_str());
    return a;
}

TEST_F(CTranslateDlgTest, ImportStoppedByAFailingAppendKeepsEarlierBatchesAndRunsOnLater)
{
    AddMaster(Texts(12));
    CTranslateDlg::SetImportBatchForTest(5);
    // The eighth append fails inside the second batch.
    CDBView::ThrowOnAppendForTest("LANGXX", 7);
    m_user.AnswerMessageBox(IDOK);
    Click(m_dlg, ID_Z11_IMPORT);
    CDBView::ThrowOnAppendForTest("LANGXX", -1);
    // Appends 1 to 5 were committed as the first batch; 6 and 7 were undone together with the
    // failing eighth.
    EXPECT_EQ(Language().size(), 5u);
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);

    // An append refused: stopped, with the table named; nothing of the batch.
    CDBView::FailAppendsForTest("LANGXX", 1);
    m_user.ExpectMessageBox("Import stopped: no more texts could be added to table LANGXX", IDOK, std::nullopt,
                            MB_OK | MB_ICONEXCLAMATION);
    Click(m_dlg, ID_Z11_IMPORT);
    CDBView::FailAppendsForTest("LANGXX", 0);
    EXPECT_EQ(Language().size(), 5u);

    // With the failures switched off, the run adds the seven texts still missing, and the five
    // from the first run are not repeated.
    Click(m_dlg, ID_Z11_IMPORT);
    std::vector<std::string> aExpected;
    for (const char* psz : Texts(12))
        aExpected.push_back(std::string(psz) + "=");
    EXPECT_EQ(Language(), aExpected);
}

constexpr const char* kEnvHome = "KEL_Z11_IMPORT_HOME";
constexpr const char* kEnvSignal = "KEL_Z11_IMPORT_SIGNAL";

// An Import in a child process, frozen inside its second batch of five so
// that the test can kill it there.
TEST(CZ11ImportChild, Run)
{
    // In an ordinary run of all tests the variable is not set and the test skips itself; only the
    // parent test sets it.
    const char* pszHome = std::getenv(kEnvHome);
    if (!pszHome)
        GTEST_SKIP() << "run only as the child of another test";
    // A plain TEST without the fixture, so that the child works on the parent's library and not on
    // one of its own.
    CPath::SetHome(pszHome);
    CTranslateDlg::SetImportBatchForTest(5);
    CTranslateDlg::SetImportHookForTest([](int nAppended) {
        // The eighth text is the third of the second batch, so one batch is committed and another
        // half done when the child stops.
        if (nAppended < 8)
            return;
        CChildSignal::Raise(std::getenv(kEnvSignal));
        char c;
        // Blocks with the batch still open. If the parent goes away, its end of the pipe closes,
        // read returns 0 and the child ends instead of hanging.
        while (::read(STDIN_FILENO, &c, 1) > 0)
        {
        }
        // _Exit runs no destructors, so nothing here closes the dialog or the tables in an orderly
        // way.
        std::_Exit(3);
    });
    CPermission permission;
    permission.SetRights(CPermission::RightAll);
    CTranslateDlg dlg(nullptr, &permission);
    ASSERT_TRUE(dlg.Create());
    dlg.Import();
    std::_Exit(0);
}

TEST_F(CTranslateDlgTest, ImportKilledHalfWayAndRunAgainAddsEveryTextOnce)
{
    AddMaster(Texts(20));
    {
        // The inner block ends the child and the signal before the parent runs its own Import on
        // the same tables.
        CChildSignal frozen(Library().GetHome() + "/frozen.fifo");
        ASSERT_TRUE(frozen.IsReady());
        CChildProcess child;
        ASSERT_TRUE(child.Start(CChildProcess::Self(), {CChildProcess::Self(), "--gtest_filter=CZ11ImportChild.Run"},
                                {{kEnvHome, Library().GetHome()}, {kEnvSignal, frozen.GetPath()}}, true));
        // The kill waits for the signal, so it strikes at the eighth append and not at some chance
        // moment.
        ASSERT_TRUE(frozen.Wait(60000));
        child.Kill();
    }
    EXPECT_EQ(Language().size(), 5u) << "the first batch, whole";
    // The parent's run must cope with what the dead child left behind and add the remaining 15
    // texts, each once and in order.
    Click(m_dlg, ID_Z11_IMPORT);
    std::vector<std::string> aExpected;
    for (const char* psz : Texts(20))
        aExpected.push_back(std::string(psz) + "=");
    EXPECT_EQ(Language(), aExpected);
}

} // namespace
