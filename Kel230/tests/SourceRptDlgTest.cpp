// The article index sources dialog over the fixture journals: the sources
// offered, which journals pass with and without the held-articles choice,
// "CRITERIA", the empty report and the dialog after a run.
#include "SourceFixture.h"

#include "Kel230Ids.h"
#include "SourceJournalView.h"
#include "SourceRptDlg.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBaritem.h"

using namespace kel230test;

namespace
{

class CSourceDlgTest : public CSourceFixture
{
protected:
    CSourceDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    // The title keys of the journals delivered, "-" for an empty one.
    std::string Delivered()
    {
        std::string str;
        CSourceJournalView& view = m_dlg.GetJournalView();
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
        {
            const std::string strBrlk = view.GetString("BRLK").str();
            str += (str.empty() ? "" : ",") + (strBrlk.empty() ? std::string("-") : strBrlk);
        }
        return str;
    }
    CButton& Held() { return *GetDlgItemAs<CButton>(&m_dlg, IDC_230_HELD); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(&m_dlg, IDC_230_FORMAT); }
    bool PrintEnabled() { return m_dlg.GetDlgItem(IDC_230_PRINT)->IsWindowEnabled(); }

    CPermission m_permission;
    CSourceRptDlg m_dlg{nullptr, &m_permission};
};

} // namespace

TEST_F(CSourceDlgTest, TheSourceListLeavesOutIL)
{
    ASSERT_TRUE(m_dlg.Create());
    auto* pSources = GetDlgItemAs<CArticleSourceCombo>(&m_dlg, IDC_230_SOURCE);
    ASSERT_EQ(pSources->GetEntryCount(), 1);
    EXPECT_EQ(pSources->GetCode(), CText("L"));
    EXPECT_EQ(pSources->GetText(), CText("Library"));
    // The filtered code goes whatever else the list holds.
    CArticleSourceCombo combo;
    combo.SetFilterOut("L");
    EXPECT_EQ(combo.Fill(), 0);
    m_dlg.DestroyWindow();
}

TEST_F(CSourceDlgTest, HeldArticlesKeepJournalsWithAnIssueCarryingAnArticle)
{
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    struct SCase
    {
        bool bHeld;
        const char* pszDelivered;
        const char* pszCriteria;
    };
    // T1 passes on its third article; T2's article issue is held at another
    // school; the journal without a title key only passes without the choice.
    const SCase aCases[] = {
        {false, "-,T1,T2,T4", "Source : Library\r\nAll journals"},
        {true, "T1", "Source : Library\r\nJournals with held articles"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.bHeld);
        Held().SetCheck(c.bHeld ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText(c.pszCriteria));
        ASSERT_TRUE(m_dlg.PreReport());
        EXPECT_EQ(Delivered(), c.pszDelivered);
        m_dlg.PostReport();
        // After a run: the second format, the box clear, Print off.
        EXPECT_EQ(Formats().GetCurSel(), 1);
        EXPECT_EQ(Held().GetCheck(), BST_UNCHECKED);
        EXPECT_FALSE(PrintEnabled());
        EXPECT_EQ(Delivered(), "-,T1,T2,T4,T1");  // source X last
    }

    // Without T1's held issue no journal passes.
    CLBaritem copies;
    ASSERT_TRUE(copies.Use(1, 1));
    ASSERT_TRUE(copies.GoTo(m_nHeldT1));
    copies.Delete();
    copies.Close();
    Held().SetCheck(BST_CHECKED);
    m_user.ExpectMessageBox("Nothing to print!", IDOK, "Sources", MB_OK);
    EXPECT_FALSE(m_dlg.PreReport());
    m_dlg.DestroyWindow();
}
