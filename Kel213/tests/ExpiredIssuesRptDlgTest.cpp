// The expired issues dialog over the fixture periodicals: which periodicals
// and issues the two views deliver for an as-at date, what "CRITERIA"
// answers, and the dialog after a run.
#include "ExpiredIssuesFixture.h"

#include "ExpiredIssueView.h"
#include "ExpiredIssuesRptDlg.h"
#include "ExpiredPeriodicalView.h"
#include "Kel213Ids.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Date.h"
#include "QORDB32/Permission.h"

#include <algorithm>
#include <vector>

using namespace kel213test;

namespace
{

class CExpiredIssuesDlgTest : public CExpiredIssuesFixture
{
protected:
    // The dialog member already exists when this body runs; it holds a pointer to the permission,
    // so the rights are in place before a test calls Create.
    CExpiredIssuesDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    // The cast is dereferenced without a test, which relies on the dialog's constructor having
    // added this view under its alias.
    CExpiredPeriodicalView& Periodicals()
    {
        return *dynamic_cast<CExpiredPeriodicalView*>(m_dlg.GetView(kExpiredPeriodicalsAlias));
    }
    CExpiredIssueView& Issues() { return *dynamic_cast<CExpiredIssueView*>(m_dlg.GetView(kExpiredIssuesAlias)); }
    bool PrintEnabled() { return m_dlg.GetDlgItem(IDC_213_PRINT)->IsWindowEnabled(); }

    // "Title:barcode,barcode;..." as the layout would walk the two views.
    std::string Delivered()
    {
        std::string str;
        // Each step to a periodical points the issue view at that title, so the issues must be
        // walked inside this loop and before the next Skip.
        for (int bOn = Periodicals().GoTop(); bOn; bOn = Periodicals().Skip(1))
        {
            std::vector<std::string> vecIssues;
            for (int bIssue = Issues().GoTop(); bIssue; bIssue = Issues().Skip(1))
                vecIssues.push_back(Issues().GetString("BARCODE").str());
            // Sorted by barcode, so that the expected strings do not depend on the order in which
            // the issue view delivers.
            std::sort(vecIssues.begin(), vecIssues.end());
            str += (str.empty() ? "" : ";") + Periodicals().GetString("TITLE").str() + ":";
            for (size_t i = 0; i < vecIssues.size(); ++i)
                str += (i ? "," : "") + vecIssues[i];
        }
        return str;
    }

    // Declared before m_dlg, which takes its address on construction and must be destroyed first.
    CPermission m_permission;
    CExpiredIssuesRptDlg m_dlg{nullptr, &m_permission};
};

} // namespace

TEST_F(CExpiredIssuesDlgTest, IssuesExpireTheDayAfterTheirMonthsRunOut)
{
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.OpenViews());
    struct SCase
    {
        const char* pszAsAt;
        const char* pszDelivered;  // "" nothing to print
    };
    // The dates sit on either side of a limit. E1, 01/01/2024 plus twelve months, is kept until
    // 01/01/2025: nothing is delivered on that day and E1 on the next. On 02/01/2027 E2, kept
    // until 01/01/2027, has joined it, and so has A3, kept until 01/05/2026.
    const SCase aCases[] = {
        // 15/01 + 2 months = 15/03: not yet expired on 15/03, expired on 16/03.
        {"15/03/2026", "Alpha Monthly:A2;Epsilon Annual:E1"},
        {"16/03/2026", "Alpha Monthly:A1,A2;Epsilon Annual:E1"},
        {"02/01/2027", "Alpha Monthly:A1,A2,A3;Epsilon Annual:E1,E2"},
        {"02/01/2025", "Epsilon Annual:E1"},
        {"01/01/2025", ""},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszAsAt);
        m_dlg.SetDlgItemText(IDC_213_ASAT, c.pszAsAt);
        // Read before the run, because PostReport puts today's date back into the field.
        EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText("Expired as at ") + c.pszAsAt);
        // The message box must be announced before PreReport shows it.
        if (*c.pszDelivered == 0)
            m_user.ExpectMessageBox("Nothing to print", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(m_dlg.PreReport(), *c.pszDelivered != 0);
        if (*c.pszDelivered)
            EXPECT_EQ(Delivered(), c.pszDelivered);
        // Called after a refused run as well, so each case starts from the same state.
        m_dlg.PostReport();
        // The as-at date goes back to today; without the filter every
        // periodical with a title key is listed.
        EXPECT_EQ(m_dlg.GetDlgItemText(IDC_213_ASAT), CText("15/03/2026"));
        std::string strTitles;
        for (int bOn = Periodicals().GoTop(); bOn; bOn = Periodicals().Skip(1))
            strTitles += Periodicals().GetString("TITLE").str() + ";";
        // Beta Weekly and Gamma News have no expired issue and return once the filter is off;
        // Delta Digest stays out because its title key is empty.
        EXPECT_EQ(strTitles, "Alpha Monthly;Beta Weekly;Epsilon Annual;Gamma News;");
    }
    m_dlg.DestroyWindow();
}

TEST_F(CExpiredIssuesDlgTest, PrintNeedsAFormatAndADate)
{
    ASSERT_TRUE(m_dlg.Create());
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_213_ASAT), CText("15/03/2026"));
    EXPECT_TRUE(PrintEnabled()) << "the first format at opening";
    auto* pFormats = GetDlgItemAs<CReportCombo>(&m_dlg, IDC_213_FORMAT);
    pFormats->SetCurSel(-1);
    // SetCurSel sends no selection change notification, so the controls are updated by hand here;
    // ChooseLayout below needs no such call.
    m_dlg.UpdateControls();
    EXPECT_FALSE(PrintEnabled());
    ASSERT_TRUE(pFormats->ChooseLayout("01"));
    EXPECT_TRUE(PrintEnabled());
    // Clearing the date alone is enough to disable Print while a layout stays selected.
    m_dlg.SetDlgItemText(IDC_213_ASAT, "");
    EXPECT_FALSE(PrintEnabled());
    m_dlg.SetDlgItemText(IDC_213_ASAT, "01/01/2026");
    EXPECT_TRUE(PrintEnabled());
    m_dlg.DestroyWindow();
}
