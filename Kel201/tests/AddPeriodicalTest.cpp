// Adding a periodical: the title search, Go to, New with its title entry
// and the new record's defaults, Cancel, a refused append, and the codes
// that two desks get.
#include "PeriodicalFixture.h"

#include "AddPeriodicalDlg.h"
#include "PeriodicalPage.h"

#include "KelDlg/FindDlg.h"
#include "KelDlg/SimpleAddDlg.h"

using namespace kel201test;

namespace
{

// Drives the Add dialog and the title entry nested in it. Both are modal, so each answer is
// registered before the click that opens its dialog; the click returns only after the answer has
// run.
class CAddPeriodicalTest : public CPeriodicalTest
{
protected:
    // The Add dialog gets fnAdd; its result ends it.
    void Add(const std::function<INT_PTR(CAddPeriodicalDlg&)>& fnAdd)
    {
        m_user.OnModal(IDD_ADD_PERIODICAL, [&](CWnd* pWnd) -> INT_PTR {
            auto* pAdd = dynamic_cast<CAddPeriodicalDlg*>(pWnd);
            EXPECT_NE(pAdd, nullptr);
            return pAdd ? fnAdd(*pAdd) : IDCANCEL;
        });
        Click(*m_pDlg, IDC_FM_ADD);
    }
    // New with the search text typed; the title entry answers nTitleResult
    // and reports the title it was preset with.
    INT_PTR NewTitle(CAddPeriodicalDlg& add, const char* pszSearch, INT_PTR nTitleResult, std::string* pPreset)
    {
        // Typed before New is clicked, because the title entry takes its preset from this box.
        add.SetDlgItemText(IDC_ADD_SEARCH_EDIT, pszSearch);
        m_user.OnModal(IDD_PERIODICAL_TITLE, [&](CWnd* pWnd) -> INT_PTR {
            auto* pTitle = dynamic_cast<CSimpleAddDlg*>(pWnd);
            EXPECT_NE(pTitle, nullptr);
            if (!pTitle)
                return IDCANCEL;
            if (pPreset)
                *pPreset = pTitle->GetDlgItemText(IDC_TITLE_EDIT).str();
            // Any result but OK ends the title entry at once; for OK the real button is clicked,
            // so the dialog's own handling runs and may still refuse.
            if (nTitleResult != IDOK)
                return nTitleResult;
            GetDlgItemAs<CButton>(pTitle, IDOK)->Click();
            return pTitle->GetResult();
        });
        Click(add, IDC_ADD_NEW);
        // This is the Add dialog's result, not the title entry's: after a refused append it is
        // IDCANCEL although OK was clicked on the title.
        return add.GetResult();
    }
    // Counts through a view of its own, so the dialog's current record is not moved. The walk ends
    // when Skip returns 0, and an empty table gives 0 because GoTop already fails.
    static int Count()
    {
        CLPeriod table;
        EXPECT_TRUE(table.Use(0, 1));
        int n = 0;
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            ++n;
        return n;
    }
};

} // namespace

TEST_F(CAddPeriodicalTest, GoToAnExistingTitleAddsNothingAndShowsIt)
{
    AddPeriodical("P1", "Alpha");
    AddPeriodical("P2", "Beta");
    Open();
    // Codes are compared at their full width of six, so P1 carries four blanks.
    ASSERT_EQ(m_pDlg->GetPerCode(), CText("P1    "));
    std::string strCaption;
    Add([&](CAddPeriodicalDlg& add) {
        strCaption = add.GetCaption().str();
        add.SetDlgItemText(IDC_ADD_SEARCH_EDIT, "Beta");
        Click(add, IDC_ADD_SEARCH);
        // Beta was appended second, hence record 2.
        EXPECT_EQ(add.GetSelectedRecNo(), 2);
        Click(add, IDC_ADD_GOTO);
        return add.GetResult();
    });
    EXPECT_EQ(strCaption, "Add: Periodical: Periodicals: Kel");
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(m_pDlg->GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(m_pDlg->GetPerCode(), CText("P2    "));
    EXPECT_EQ(m_pDlg->GetPeriodicalPage()->GetDlgItemText(IDC_PER_TITLE), "Beta");
}

TEST_F(CAddPeriodicalTest, NewTakesTheSearchTextAndWritesTheDefaults)
{
    // Today is fixed because the renewal date depends on it: 14 December 2026 gives 20271214, one
    // year on.
    m_library.SetToday(14, 12, 2026);
    Open(true);
    std::string strPreset;
    Add([&](CAddPeriodicalDlg& add) { return NewTitle(add, "Science today", IDOK, &strPreset); });
    EXPECT_EQ(strPreset, "Science today");
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(m_pDlg->GetState(), CFileMainDlg::StateEdit);
    EXPECT_EQ(m_pDlg->GetPerCode().AllTrim(), "000001");
    EXPECT_EQ(PeriodicalField("000001", "TITLE"), "Science today");
    // Seven zeros mark a record that has no resource yet. The page shows them as an empty box, and
    // the first save below clears the field.
    EXPECT_EQ(PeriodicalField("000001", "BRLK"), "0000000");
    EXPECT_EQ(PeriodicalField("000001", "SUBCOPIES"), "1");
    EXPECT_EQ(PeriodicalField("000001", "ISSUES"), "U");
    EXPECT_EQ(PeriodicalField("000001", "RENEWAL"), "20271214");
    CPeriodicalPage& page = *m_pDlg->GetPeriodicalPage();
    EXPECT_EQ(page.GetDlgItemText(IDC_PER_TITLE), "Science today");
    EXPECT_EQ(page.GetDlgItemText(IDC_PER_RESOURCE), "") << "no resource yet";

    // The user completes it and saves: the placeholder goes, no resource is linked.
    page.SetDlgItemText(IDC_PER_ORDERBY, "Annual order");
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(m_pDlg->GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(PeriodicalField("000001", "BRLK"), "");
    EXPECT_EQ(PeriodicalField("000001", "ORDERBY"), "Annual order");
    EXPECT_TRUE(Enabled(page, IDC_PER_NEW_RESOURCE));

    // The next one gets the next code.
    Add([&](CAddPeriodicalDlg& add) { return NewTitle(add, "Art weekly", IDOK, nullptr); });
    EXPECT_EQ(m_pDlg->GetPerCode().AllTrim(), "000002");
}

TEST_F(CAddPeriodicalTest, CancelInEitherDialogAddsNothing)
{
    AddPeriodical("P1", "Alpha");
    Open();
    // The first Add is cancelled in the title entry, the second in the Add dialog itself; neither
    // may leave a record or touch P1.
    Add([&](CAddPeriodicalDlg& add) { return NewTitle(add, "Gamma", IDCANCEL, nullptr); });
    Add([&](CAddPeriodicalDlg& add) {
        add.SendMessage(WM_COMMAND, IDCANCEL, 0);
        return add.GetResult();
    });
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(m_pDlg->GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(m_pDlg->GetPerCode(), CText("P1    "));
    EXPECT_EQ(PeriodicalField("P1", "BRLK"), "");
}

TEST_F(CAddPeriodicalTest, ARefusedAppendWritesNothingAnywhere)
{
    AddPeriodical("P1", "Alpha");
    // Set after P1 was added, so that only the append made by the dialog is refused.
    m_library.RefuseAppends("LPeriod");
    Open();
    INT_PTR nResult = 0;
    Add([&](CAddPeriodicalDlg& add) { return nResult = NewTitle(add, "Gamma", IDOK, nullptr); });
    EXPECT_EQ(nResult, IDCANCEL) << "the Add dialog ends without OK";
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(m_pDlg->GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(PeriodicalField("P1", "BRLK"), "") << "no defaults on the shown periodical";
    // A new record would get 1 here; 0 shows that the defaults were not written over P1, which is
    // still current when the append fails.
    EXPECT_EQ(PeriodicalField("P1", "SUBCOPIES"), "0");
}

TEST_F(CAddPeriodicalTest, TwoDesksGetDifferentCodesAndAHeldLockAddsNothing)
{
    // Two views open on one table play the two desks. Both are opened before either adds, so the
    // second code must come from the table as it is then and not from what desk2 saw on opening.
    CLPeriod desk1;
    CLPeriod desk2;
    ASSERT_TRUE(desk1.Use(1, 1));
    ASSERT_TRUE(desk2.Use(1, 1));
    const CText str1 = desk1.AddItem("First");
    const CText str2 = desk2.AddItem("Second");
    EXPECT_EQ(str1, "000001");
    EXPECT_EQ(str2, "000002");
    EXPECT_EQ(desk2.GetString("TITLE"), "Second") << "the view stands on its new record";
    EXPECT_EQ(desk1.AddItem("   "), "") << "a blank title is refused";

    // While desk1 holds the logical lock, desk2 gets an empty code back and nothing is appended.
    ASSERT_TRUE(desk1.LogicalLock());
    EXPECT_EQ(desk2.AddItem("Third"), "");
    desk1.LogicalUnlock();
    EXPECT_EQ(Count(), 2);

    // Codes of another form are stepped over.
    AddPeriodical("X1", "Lettered");
    AddPeriodical("000009", "Numbered by hand");
    // X1 does not count as a number and 000009 is the highest that does, so the next code is
    // 000010; the gap from 000003 to 000008 is not filled.
    EXPECT_EQ(desk2.AddItem("Fourth"), "000010");

    // A refused change log writes nothing and leaves the view writable.
    CChangeLog::RefuseOpenForTesting("LPeriod");
    EXPECT_EQ(desk1.AddItem("Fifth"), "");
    CChangeLog::RefuseOpenForTesting("");
    // The five are 000001, 000002, X1, 000009 and 000010. The refused title used up no code
    // either, since the next one is 000011.
    EXPECT_EQ(Count(), 5);
    EXPECT_EQ(desk1.AddItem("Sixth"), "000011");
}

TEST_F(CAddPeriodicalTest, TheFindListsNewInPageUseGoesToTheNewRecordAndTellsItsWindow)
{
    AddPeriodical("P1", "Alpha");
    Open();
    // A find list shown as a page of the details dialog, over a view that
    // may add, given an entry dialog.
    CPeriodTitle titles;
    // Declared before the find dialog, which is given a pointer to it; locals are destroyed in
    // reverse order, so the view outlives the dialog.
    ASSERT_TRUE(titles.Use(1, 1));
    auto pFindOwned = std::make_unique<CFindDlg>(IDD_PERIODICAL_FIND, m_pDlg.get(), 0, nullptr);
    CFindDlg* pFind = pFindOwned.get();
    pFind->SetIndex(0, &titles);
    pFind->SetField("TITLE");
    pFind->SetNewTemplate(IDD_PERIODICAL_TITLE);
    ASSERT_TRUE(pFind->Create(m_pDlg.get()));
    // In page use the search text is read from the details dialog's find box, which is why it is
    // typed there and not into the list.
    m_pDlg->SetDlgItemText(IDC_FM_FINDEDIT, "Zoology");
    std::string strPreset;
    m_user.OnModal(IDD_PERIODICAL_TITLE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pTitle = static_cast<CSimpleAddDlg*>(pWnd);
        strPreset = pTitle->GetDlgItemText(IDC_TITLE_EDIT).str();
        GetDlgItemAs<CButton>(pTitle, IDOK)->Click();
        return pTitle->GetResult();
    });
    pFind->OnNew();
    EXPECT_EQ(strPreset, "Zoology") << "the search text";
    EXPECT_EQ(Count(), 2);
    const long nNew = pFind->GetSelectedRecNo();
    // P1 is record 1, so the new one is record 2, yet its code is 000001 because P1 is not a
    // numeric code.
    EXPECT_EQ(nNew, 2);
    // The chosen record reaches the details dialog through the posted 4138.
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_pDlg->GetPerCode().AllTrim() == "000001"; }, kWaitMs));
    EXPECT_EQ(m_pDlg->GetView()->GetString("TITLE"), "Zoology");
    EXPECT_EQ(pFind->GetLineText(pFind->GetLineCount() - 1), "Zoology");
    pFind->DestroyWindow();
}
