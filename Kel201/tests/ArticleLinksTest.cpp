// The links of an article: names, subjects and keywords added through their
// dialogs and from the title, the refusals, a lock held at another
// workstation, and deleting a link.
#include "ArticleFixture.h"

#include "NewSubjectDlg.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"

using namespace kel201test;

namespace
{

// The tests drive the All Articles page in edit mode and compare the stored links and keyword
// master after each action. Dialog handlers and expected message boxes are queued first, then the
// page is told to add or delete. The constructor's records cover the cases that need care: a name
// and a subject that refer to another, and a keyword in the master that no article uses yet.
class CArticleLinksTest : public CArticleTest
{
protected:
    CArticleLinksTest()
    {
        AddArticle("0000001", "Tides of the moon");
        // Clemens refers to Twain by the SEE code "000002"; Vulcanology refers to Volcanoes
        // through a separate see record. The two kinds of reference are followed from different
        // places.
        m_nClemens = AddAuthor("000001", "Clemens, Samuel", "000002");
        AddAuthor("000002", "Twain, Mark");
        m_nVolcanoes = AddSubject("000005", "Volcanoes");
        m_nVulcanology = AddSubject("000006", "Vulcanology");
        AddSee("000006", "000005");
        AddMasterKeyword("OCEAN", "S");
        // This is the article's one link at the start, so "A:000002" is in every expected list
        // until a test deletes it.
        AddLink<CLAutart>("0000001", "AUTCODE", "000002");
    }
    CAllArticlesPage& EditAll()
    {
        CAllArticlesPage& page = OpenAll();
        Edit();
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateEdit);
        return page;
    }
    void ExpectRefusal(const char* pszWhat)
    {
        // The box must be queued before the add that raises it. "Name" gives the text "Unable to
        // add", a line break and "Name already exists".
        m_user.ExpectMessageBox(std::string("Unable to add\r\n") + pszWhat + " already exists", IDOK, "Add",
                                MB_OK | MB_ICONEXCLAMATION);
    }
    // These are the record numbers that ChooseInFind selects by, not the codes in the AUTCODE and
    // SUBCODE fields.
    long m_nClemens = 0;
    long m_nVolcanoes = 0;
    long m_nVulcanology = 0;
};

TEST_F(CArticleLinksTest, EachAddLeavesTheLinksAndMasterRecordsItShould)
{
    CAllArticlesPage& page = EditAll();
    struct SStep
    {
        const char* pszWhat;
        std::function<void()> fnAct;
        // Both vectors hold the complete state after the step, so an extra record fails the step
        // just as a missing one does.
        std::vector<std::string> aLinks;
        std::vector<std::string> aMaster;
    };
    const std::vector<std::string> aOcean = {"OCEAN|S"};
    // The steps run in this order on one open page and build on each other. Moving or removing one
    // changes what the later ones must expect.
    const SStep aSteps[] = {
        {"a name whose preferred form is linked already",
         [&] {
             // Choosing Clemens (000001) leads to the preferred form Twain (000002), which is
             // linked already, so the add is refused and no link to 000001 appears.
             ChooseInFind(IDD_ADD_NAMES, m_nClemens);
             ExpectRefusal("Name");
             page.OnAddName();
         },
         {"A:000002"}, aOcean},
        {"a new author through New",
         [&] {
             m_user.OnModal(IDD_ADD_NAMES, [&](CWnd* pWnd) -> INT_PTR {
                 auto* pFind = static_cast<CFindDlg*>(pWnd);
                 pFind->SetDlgItemText(IDC_LINK_SEARCH_EDIT, "Austen, Jane");
                 // The inner handler is queued while the find list is up, because the author
                 // dialog opens from its New button. After that the find list ends with a result
                 // of its own, and the new author is linked as 000003.
                 m_user.OnModal(IDD_ADD_AUTHOR, [](CWnd* pEntry) -> INT_PTR {
                     auto* pAdd = static_cast<CSimpleAddDlg*>(pEntry);
                     EXPECT_EQ(pAdd->GetDlgItemText(IDC_LINK_NAME), "Austen, Jane") << "preset with the search";
                     GetDlgItemAs<CButton>(pAdd, IDOK)->Click();
                     return pAdd->GetResult();
                 });
                 GetDlgItemAs<CButton>(pFind, IDC_LINK_NEW)->Click();
                 return pFind->GetResult();
             });
             page.OnAddName();
         },
         {"A:000002", "A:000003"}, aOcean},
        {"a subject that is a see reference",
         [&] {
             // Vulcanology (000006) is chosen but its see reference is what gets linked: the
             // result is S:000005.
             ChooseInFind(IDD_ADD_SUBJECT, m_nVulcanology);
             page.OnAddSubject();
         },
         {"A:000002", "A:000003", "S:000005"}, aOcean},
        {"the same subject again",
         [&] {
             // Volcanoes is chosen directly this time and meets the link that the reference made
             // in the previous step.
             ChooseInFind(IDD_ADD_SUBJECT, m_nVolcanoes);
             ExpectRefusal("Subject");
             page.OnAddSubject();
         },
         {"A:000002", "A:000003", "S:000005"}, aOcean},
        {"a new keyword",
         [&] {
             // A word typed in lower case is stored in upper case, and a word new to the master is
             // added there with type "T".
             TypeKeyword("moon");
             page.OnAddKeyword();
         },
         {"A:000002", "A:000003", "S:000005", "K:MOON"}, {"MOON|T", "OCEAN|S"}},
        {"a keyword in the master already",
         [&] {
             // The word is in the master, so only a link is added. Its master entry keeps type "S"
             // and is not replaced by one of type "T".
             TypeKeyword("OCEAN");
             page.OnAddKeyword();
         },
         {"A:000002", "A:000003", "S:000005", "K:MOON", "K:OCEAN"}, {"MOON|T", "OCEAN|S"}},
        {"the same keyword from the dialog",
         [&] {
             // A repeated keyword typed in the dialog is refused with a message, unlike the same
             // word taken from the title in the next step.
             TypeKeyword("MOON");
             ExpectRefusal("Keyword");
             page.OnAddKeyword();
         },
         {"A:000002", "A:000003", "S:000005", "K:MOON", "K:OCEAN"}, {"MOON|T", "OCEAN|S"}},
        {"the same keyword from the title, then a new one",
         [&] {
             // "Tides of the moon": "moon" is linked already and passes silently.
             auto& title = *GetDlgItemAs<CKeywordEdit>(&page, IDC_ART_TITLE);
             // Counting from 0, position 15 lies in "moon" (13 to 16) and position 2 in "Tides" (0
             // to 4). No message box is queued, since the repeated word must raise none.
             title.DoubleClickAt(15);
             title.DoubleClickAt(2);
         },
         {"A:000002", "A:000003", "S:000005", "K:MOON", "K:OCEAN", "K:TIDES"},
         {"MOON|T", "OCEAN|S", "TIDES|T"}},
    };
    for (const SStep& step : aSteps)
    {
        SCOPED_TRACE(step.pszWhat);
        step.fnAct();
        EXPECT_EQ(Links("0000001"), step.aLinks);
        EXPECT_EQ(Master(), step.aMaster);
    }
    // The page's lists are checked as well as the tables. Names follow their codes, so Twain
    // (000002) stands before Austen (000003), and the subject shown is the preferred form.
    EXPECT_EQ(ListLines(page.GetNamesList()), (std::vector<std::string>{"Twain, Mark", "Austen, Jane"}));
    EXPECT_EQ(ListLines(page.GetSubjectsList()), std::vector<std::string>{"Volcanoes"});
    EXPECT_EQ(ListLines(page.GetKeywordsList()), (std::vector<std::string>{"MOON", "OCEAN", "TIDES"}));
}

TEST_F(CArticleLinksTest, ANewSubjectsSeeReferenceBoxFollowsTheLibrarysSetting)
{
    for (const char* pszSetting : {"T", "F"})
    {
        SCOPED_TRACE(pszSetting);
        m_library.SetParameter("AutSeeSub", pszSetting);
        // The parameters are reset after the change so that the new setting is read in place of
        // values kept from before.
        CQorControl::m_sParams.Reset();
        CAllArticlesPage& page = EditAll();
        // Each round needs its own name, "Geysers T" and "Geysers F", so that the second is new as
        // well and Seek finds the subject made in this round.
        const std::string strName = std::string("Geysers ") + pszSetting;
        m_user.OnModal(IDD_ADD_SUBJECT, [&](CWnd* pWnd) -> INT_PTR {
            auto* pFind = static_cast<CFindDlg*>(pWnd);
            pFind->SetDlgItemText(IDC_LINK_SEARCH_EDIT, strName.c_str());
            m_user.OnModal(IDD_NEW_SUBJECT, [&](CWnd* pEntry) -> INT_PTR {
                auto* pNew = dynamic_cast<CNewSubjectDlg*>(pEntry);
                EXPECT_NE(pNew, nullptr);
                if (!pNew)
                    return IDCANCEL;
                EXPECT_EQ(pNew->IsDlgButtonChecked(IDC_NEW_SUBJECT_SEE) == BST_CHECKED, *pszSetting == 'T');
                GetDlgItemAs<CButton>(pNew, IDOK)->Click();
                // The dialog returns the name with the box's state appended, as in "Geysers T|Y"
                // or "Geysers F|N". The caller has to take the flag off again before the name is
                // stored.
                EXPECT_EQ(pNew->GetText().str(), strName + (*pszSetting == 'T' ? "|Y" : "|N"));
                return pNew->GetResult();
            });
            GetDlgItemAs<CButton>(pFind, IDC_LINK_NEW)->Click();
            return pFind->GetResult();
        });
        page.OnAddSubject();
        CSubjectName subjects;
        ASSERT_TRUE(subjects.Use(0, 1));
        ASSERT_TRUE(subjects.Seek(subjects.Key(strName.c_str())));
        EXPECT_EQ(subjects.GetString("SUBNAME").str(), strName) << "the name never keeps the flag";
        const std::vector<std::string> aLinks = Links("0000001");
        // The new subject is last because subjects follow names, this article has no keywords
        // here, and the second round's code sorts after the first's.
        EXPECT_EQ(aLinks.back(), "S:" + subjects.GetString("SUBCODE").str());
        // The dialog is closed so that the next round opens a fresh one under the other setting.
        Close();
    }
}

TEST_F(CArticleLinksTest, AKeywordTypedIsSoughtWholeNotAsTheStartOfALongerOne)
{
    // The article has "CATS"; the master holds "CATALOGUE" and "CATS".
    AddLink<CLKeyart>("0000001", "KEYWORD", "CATS");
    AddMasterKeyword("CATALOGUE", "T");
    AddMasterKeyword("CATS", "T");
    CAllArticlesPage& page = EditAll();
    // "CAT" begins both "CATALOGUE" and "CATS". A search by beginning would take the link to CATS
    // for a duplicate and the master entry for a match, and add nothing.
    TypeKeyword("CAT");
    page.OnAddKeyword();
    // The log keeps the word as typed; the record is padded.
    EXPECT_EQ(LogTitles("LKEYART"), std::vector<std::string>{"CAT"});
    EXPECT_EQ(LogTitles("LKEYMAST"), std::vector<std::string>{"CAT"});
    EXPECT_EQ(Links("0000001"), (std::vector<std::string>{"A:000002", "K:CAT", "K:CATS"}));
    EXPECT_EQ(Master(), (std::vector<std::string>{"CAT|T", "CATALOGUE|T", "CATS|T", "OCEAN|S"}));
}

TEST_F(CArticleLinksTest, ALinkViewLockedElsewhereAddsNothing)
{
    CAllArticlesPage& page = EditAll();
    CKeyArtSource other;
    ASSERT_TRUE(other.Use(1, 1));
    // The lock is held through a second view of the keyword links, the way another workstation
    // would hold it.
    ASSERT_TRUE(other.LogicalLock(1));
    const char* pszBusy = "The links of this article are being changed at another workstation.  Nothing was added; try "
                          "again.";
    // MOON is missing from the master as well, so the check at the end also shows that no master
    // entry was made when the links were locked.
    TypeKeyword("MOON");
    m_user.ExpectMessageBox(pszBusy, IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    page.OnAddKeyword();
    // The keyword master locked elsewhere stops a word of the title too.
    other.LogicalUnlock();
    // The link lock is gone by now, so the second refusal can come only from the master. TIDES
    // must then gain no link either, although the links are free.
    CKeyword master;
    ASSERT_TRUE(master.Use(1, 1));
    ASSERT_TRUE(master.LogicalLock(1));
    m_user.ExpectMessageBox(pszBusy, IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    GetDlgItemAs<CKeywordEdit>(&page, IDC_ART_TITLE)->DoubleClickAt(2);
    master.LogicalUnlock();
    EXPECT_EQ(Links("0000001"), std::vector<std::string>{"A:000002"});
    EXPECT_EQ(Master(), std::vector<std::string>{"OCEAN|S"});
}

TEST_F(CArticleLinksTest, DeletingALinkStandsOnTheNextLineAndLeavesTheMaster)
{
    AddSubject("000007", "Geysers");
    // Vulcanology is linked directly here, bypassing the page, so its code 000006 stays as it is
    // and is not exchanged for 000005.
    for (const char* pszCode : {"000005", "000006", "000007"})
        AddLink<CLSubart>("0000001", "SUBCODE", pszCode);
    AddLink<CLKeyart>("0000001", "KEYWORD", "OCEAN");
    CAllArticlesPage& page = EditAll();
    CViewBox& subjects = page.GetSubjectsList();
    ASSERT_EQ(subjects.GetCount(), 3);
    EXPECT_FALSE(page.GetDlgItem(IDC_ART_DELETE_SUBJECT)->IsWindowEnabled()) << "no line selected";
    struct SCase
    {
        CViewBox* pList;
        int nLine;
        int nButton;
        const char* pszCaption;
        std::vector<std::string> aLeft;
        int nStandsOn; // the line selected afterwards
    };
    const SCase aCases[] = {
        {&subjects, 0, IDC_ART_DELETE_SUBJECT, "Delete Subject", {"Vulcanology", "Geysers"}, 0},
        {&subjects, 1, IDC_ART_DELETE_SUBJECT, "Delete Subject", {"Vulcanology"}, 0}, // the last line
        {&page.GetNamesList(), 0, IDC_ART_DELETE_NAME, "Delete Name", {}, -1},
        {&page.GetKeywordsList(), 0, IDC_ART_DELETE_KEYWORD, "Delete Keyword", {}, -1},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszCaption);
        c.pList->SetCurSel(c.nLine);
        // Setting the selection from code sends no notification, so it is sent by hand; the page
        // enables the delete button in response.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(c.pList->GetDlgCtrlID(), LBN_SELCHANGE), 0);
        ASSERT_TRUE(page.GetDlgItem(c.nButton)->IsWindowEnabled());
        m_user.ExpectMessageBox("Are you sure?", IDYES, c.pszCaption, MB_YESNO | MB_ICONQUESTION);
        Click(page, c.nButton);
        EXPECT_EQ(ListLines(*c.pList), c.aLeft);
        EXPECT_EQ(c.pList->GetCurSel(), c.nStandsOn);
    }
    // The subject that was not deleted is the only link left, and OCEAN stays in the master
    // although its last link is gone.
    EXPECT_EQ(Links("0000001"), std::vector<std::string>{"S:000006"});
    EXPECT_EQ(Master(), std::vector<std::string>{"OCEAN|S"});
    // A deletion's title joins source, article key and code: "L", "0000001", a blank and "000005".
    // The two subjects appear in the order they were deleted.
    EXPECT_EQ(LogTitles("LSUBART"), (std::vector<std::string>{"L0000001 000005", "L0000001 000007"}));
    EXPECT_EQ(LogTitles("LAUTART"), std::vector<std::string>{"L0000001 000002"});
    EXPECT_EQ(LogTitles("LKEYART"), std::vector<std::string>{"L0000001 OCEAN"});
}

} // namespace
