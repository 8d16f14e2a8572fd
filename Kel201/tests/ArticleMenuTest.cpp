// Component 201 opened through its menu entry on a library with a received
// issue, and the article index used as a new user would: articles added to
// the held issue with a name, a subject, a keyword and an image, listed and
// edited on All Articles, one moved to no issue and purged as unheld.
#include "ArticleIds.h"
#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/FindDlg.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LAutart.h"
#include "VUMAX32/LImage.h"
#include "VUMAX32/LKeyart.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LSubart.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScriptedUser.h"
#include "win/FileDialog.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

namespace
{

// Drives component 201 from its menu entry until its dialog closes, then reads the tables back to
// see what was stored. The visit runs inside one handler for the periodical details dialog, and
// handlers for inner dialogs are nested in it. A reply has to be registered with the scripted user
// before the press that opens its dialog. Small helpers press a button, fill a control, queue a
// simple answer and turn a view into a list of strings.
void Press(CWnd& dlg, int nID)
{
    // ASSERT leaves only this helper: a missing or disabled button is reported, and the caller
    // goes on without the click.
    CButton* pButton = GetDlgItemAs<CButton>(&dlg, nID);
    ASSERT_NE(pButton, nullptr) << nID;
    ASSERT_TRUE(pButton->IsWindowEnabled()) << nID;
    pButton->Click();
}

void Type(CWnd& dlg, int nID, const char* pszText)
{
    CWnd* pControl = dlg.GetDlgItem(nID);
    ASSERT_NE(pControl, nullptr) << nID;
    pControl->SetWindowText(pszText);
}

// The next dialog of template nID gets pszText in control nEdit and OK,
// or New (nButton) when given.
void Answer(CScriptedUser& user, UINT nTemplate, int nEdit, const char* pszText, int nButton = IDOK)
{
    // The captures are copies because the handler runs after Answer has returned. Of the text only
    // the pointer is copied, so it must still exist when the dialog opens; the callers pass
    // literals.
    user.OnModal(nTemplate, [=](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        Type(*pDlg, nEdit, pszText);
        Press(*pDlg, nButton);
        return pDlg->GetResult();
    });
}

// Takes a temporary view, opens it and collects one field from each record in the view's order. An
// empty view gives an empty list. The field may reach through a link, as AuthorCode->AUTNAME does
// below.
std::vector<std::string> Column(CDBViewOuter&& view, const char* pszField)
{
    std::vector<std::string> aValues;
    EXPECT_TRUE(view.Use(0, 1));
    for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
        aValues.push_back(view.GetString(pszField).str());
    return aValues;
}

} // namespace

TEST(CArticleMenuTest, ANewUserIndexesArticlesOfAReceivedIssue)
{
    CTestLibrary library;
    // A fixed day keeps the result independent of the machine's clock.
    library.SetToday(14, 12, 2026);
    library.SetParameter("SchoolNum", "1");
    library.AddTitle("0000123", "Science today");
    CLPeriod periods;
    // BRLK ties the periodical to the title added above and to the copy below: all three carry
    // 0000123.
    CLibraryBuilder::AddRecord(periods, {{"PERCODE", "SCI"}, {"TITLE", "Science today"}, {"BRLK", "0000123"}}, {});
    // The date is stored year first, 20261201, and shown as 01/12/2026. SCHOOL matches the
    // SchoolNum parameter, which makes this an issue held here.
    library.AddCopy("P202612", "0000123", {{"FULLPDATE", "20261201"}, {"COMMENT", "December 2026"}, {"SCHOOL", "1"}});

    CScriptedUser user;
    CMenuEntryRunner runner(KEL201_BIN_DIR, "Kel201", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    // Set at the end of the handler. If the dialog never opened, none of the checks in it would
    // run, and this flag is what makes the test fail then.
    bool bDone = false;
    user.OnModal(IDD_PERIODICAL_DETAILS, [&](CWnd* pWnd) -> INT_PTR {
        auto& frame = *static_cast<CPeriodicalDetailsDlg*>(pWnd);

        // Articles Held opens on the received issue.
        Press(frame, IDC_TAB_ARTICLES_HELD);
        auto& held = *static_cast<CFileMainDlg*>(frame.GetPage(IDC_TAB_ARTICLES_HELD));
        EXPECT_EQ(held.GetDlgItemText(IDC_ART_ISSUE), "01/12/2026");
        EXPECT_EQ(held.GetDlgItemText(IDC_ART_ISSUE_DESC), "December 2026");

        Answer(user, IDD_ADD_ARTICLE, IDC_ADD_ARTICLE_TITLE, "The deep ocean");
        Press(frame, IDC_FM_ADD);
        EXPECT_EQ(held.GetState(), CFileMainDlg::StateEdit);
        Type(held, IDC_ART_PAGE, "12");
        Type(held, IDC_ART_AUTHOR, "by R. Carson");

        // A new author and a new subject, each made from its list's New.
        user.OnModal(IDD_ADD_NAMES, [&](CWnd* pFind) -> INT_PTR {
            // This text ends up as the author's name: the entry dialog that New opens is only
            // confirmed, yet AUTNAME is checked as "Carson, Rachel" at the end.
            Type(*pFind, IDC_LINK_SEARCH_EDIT, "Carson, Rachel");
            // Registered from inside the search dialog's handler, as New opens the entry dialog
            // while the search dialog is still up.
            user.OnModal(IDD_ADD_AUTHOR, [](CWnd* pEntry) -> INT_PTR {
                Press(*pEntry, IDOK);
                return static_cast<CQorDlg*>(pEntry)->GetResult();
            });
            Press(*pFind, IDC_LINK_NEW);
            return static_cast<CQorDlg*>(pFind)->GetResult();
        });
        Press(held, IDC_ART_ADD_NAME);
        user.OnModal(IDD_ADD_SUBJECT, [&](CWnd* pFind) -> INT_PTR {
            Type(*pFind, IDC_LINK_SEARCH_EDIT, "Oceanography");
            user.OnModal(IDD_NEW_SUBJECT, [](CWnd* pEntry) -> INT_PTR {
                Press(*pEntry, IDOK);
                return static_cast<CQorDlg*>(pEntry)->GetResult();
            });
            Press(*pFind, IDC_LINK_NEW);
            return static_cast<CQorDlg*>(pFind)->GetResult();
        });
        Press(held, IDC_ART_ADD_SUBJECT);
        Answer(user, IDD_ADD_KEYWORD, IDC_KEYWORD_WORD, "abyss");
        Press(held, IDC_ART_ADD_KEYWORD);

        // An image reference, its file chosen.
        user.OnModal(IDD_ARTICLE_IMAGES, [&](CWnd* pImages) -> INT_PTR {
            Press(*pImages, IDC_FM_ADD);
            Type(*pImages, IDC_IMG_DESC, "Chart of the trench");
            user.OnModal(CFileDialog::IDD_FILE_OPEN, [](CWnd* pChooser) -> INT_PTR {
                static_cast<CFileDialog*>(pChooser)->SetPathName("/srv/pictures/trench.png");
                return IDOK;
            });
            Press(*pImages, IDC_IMG_BROWSE);
            // The image is saved here, so leaving the dialog with IDCANCEL does not lose it.
            Press(*pImages, IDC_FM_EDITSAVE);
            return IDCANCEL;
        });
        Press(held, IDC_ART_IMAGES);
        Press(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(held.GetState(), CFileMainDlg::StateBrowse);

        Answer(user, IDD_ADD_ARTICLE, IDC_ADD_ARTICLE_TITLE, "Letters");
        Press(frame, IDC_FM_ADD);
        Press(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(held.GetFindDlg()->GetLineCount(), 2);

        // All Articles: both listed; Letters belongs to no issue after all.
        Press(frame, IDC_TAB_ALL_ARTICLES);
        auto& all = *static_cast<CFileMainDlg*>(frame.GetPage(IDC_TAB_ALL_ARTICLES));
        CFindDlg& list = *all.GetFindDlg();
        EXPECT_EQ(list.GetLineCount(), 2);
        EXPECT_EQ(list.GetLineText(0), "01/12/2026\tThe deep ocean / by R. Carson");
        // Record 2 is Letters, the second article added.
        EXPECT_TRUE(all.GoTo(2));
        // The same button starts an edit and, pressed again below, saves it.
        Press(frame, IDC_FM_EDITSAVE);
        Type(all, IDC_ART_ISSUE, "");
        Type(all, IDC_ART_TITLE, "Letters to the editor");
        Press(frame, IDC_FM_EDITSAVE);
        // Without an issue the line starts with an empty date, which sorts before 01/12/2026, so
        // the article moves from the second row to the first.
        EXPECT_EQ(list.GetLineText(0), "\tLetters to the editor");

        user.ExpectMessageBox("This will delete all unheld articles up to and including the selected article.\n"
                              "Are you sure you wish to proceed?",
                              IDYES, "Delete");
        Press(all, IDC_ART_DELETE_UNHELD);
        // Two articles less the unheld one leaves one. The deep ocean stays, as its issue is held.
        EXPECT_EQ(list.GetLineCount(), 1);
        bDone = true;
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Periodicals", "Periodicals", ""));
    EXPECT_TRUE(bDone);

    EXPECT_EQ(Column(CArticleKey(), "ARTNAME"), std::vector<std::string>{"The deep ocean"});
    // The description comes from the COMMENT of the received copy; no step typed it into the
    // article.
    EXPECT_EQ(Column(CArticleKey(), "ISSUEDESC"), std::vector<std::string>{"December 2026"});
    EXPECT_EQ(Column(CAutArtSource(), "AuthorCode->AUTNAME"), std::vector<std::string>{"Carson, Rachel"});
    EXPECT_EQ(Column(CSubArtSource(), "SUBNAME"), std::vector<std::string>{"Oceanography"});
    // Typed as "abyss", stored in upper case.
    EXPECT_EQ(Column(CKeyArtSource(), "KEYWORD"), std::vector<std::string>{"ABYSS"});
    EXPECT_EQ(Column(CImage(), "FILE"), std::vector<std::string>{"/srv/pictures/trench.png"});
    // The format follows from the extension of the chosen path, trench.png; nothing above enters
    // it.
    EXPECT_EQ(Column(CImage(), "FORMAT"), std::vector<std::string>{"PNG"});
}
