// The subscriptions due dialog over the fixture subscriptions: which lines
// the renewal-date scope collects, the supplier and supplier-line views
// the layouts loop over, "CRITERIA", and the scope after a run.
#include "SubsDueFixture.h"

#include "Kel202Ids.h"
#include "SubsDueRptDlg.h"
#include "SubsDueView.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"

using namespace kel202test;

namespace
{

// Fixture for the tests below: it holds the dialog and the permission it was given, and offers a
// walk over the views that is compared as one string.
class CSubsDueDlgTest : public CSubsDueFixture
{
protected:
    CSubsDueDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    // "supplier: periodical periodical; ..." as a layout walks the views.
    std::string Walked()
    {
        std::string str;
        // The supplier loop is the outer one and the line view is walked afresh inside it, because
        // the lines to list depend on the supplier the outer view stands on. Two suppliers give
        // for instance "Acme Subscriptions: P2 P1; Best Agency: P3"; an empty supplier view gives
        // an empty string.
        CDBViewOuter* pSuppliers = m_dlg.GetDBFile(kSubsDueAlias);
        for (int bOn = pSuppliers->GoTop(); bOn; bOn = pSuppliers->Skip(1))
        {
            str += (str.empty() ? "" : "; ") + pSuppliers->GetString("SuppCode->SUPNAME").str() + ":";
            CDBViewOuter* pLines = m_dlg.GetDBFile(kSupplierPeriodicalsAlias);
            for (int bLine = pLines->GoTop(); bLine; bLine = pLines->Skip(1))
                str += " " + pLines->GetString("PERCODE").str();
        }
        return str;
    }
    bool PrintEnabled() { return m_dlg.GetDlgItem(IDC_202_PRINT)->IsWindowEnabled(); }

    // Must stay declared before m_dlg: the dialog takes its address on construction, and members
    // are destroyed in reverse order, so the permission outlives the dialog.
    CPermission m_permission;
    CSubsDueRptDlg m_dlg{nullptr, &m_permission};
};

} // namespace

TEST_F(CSubsDueDlgTest, RenewalScopeSelectsTheSubscriptionsPerSupplier)
{
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.OpenViews());
    struct SCase
    {
        const char* pszWhy;
        bool bRange;
        const char* pszFrom;
        const char* pszTo;
        const char* pszWalked;  // "" nothing to print
        const char* pszCriteria;
    };
    // P1 renews 10/04 (S1), P2 01/04 (S1), P3 31/03 (S2); P9 is not on file.
    const SCase aCases[] = {
        {"all dates: one entry per supplier, lines in renewal order", false, "", "",
         "Acme Subscriptions: P2 P1; Best Agency: P3", "All dates"},
        {"both ends included, the day before From left out", true, "01/04/2026", "10/04/2026",
         "Acme Subscriptions: P2 P1", "From 01/04/2026 To 10/04/2026"},
        {"only From: that day", true, "31/03/2026", "", "Best Agency: P3", "From 31/03/2026 To 31/03/2026"},
        {"a day without renewals", true, "05/04/2026", "05/04/2026", "", "From 05/04/2026 To 05/04/2026"},
    };
    // The cases run on one open dialog, so each also depends on PostReport having cleared what the
    // case before it chose.
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        if (c.bRange)
        {
            // The range is chosen before the dates are typed, since the From field is disabled
            // after a run until a scope is picked again.
            GetDlgItemAs<CButton>(&m_dlg, IDC_202_RANGE)->Click();
            m_dlg.SetDlgItemText(IDC_202_FROM, c.pszFrom);
            m_dlg.SetDlgItemText(IDC_202_TO, c.pszTo);
        }
        else
            GetDlgItemAs<CButton>(&m_dlg, IDC_202_ALL)->Click();
        // The expected message has to be registered before PreReport, which is where the box
        // appears.
        if (*c.pszWalked == 0)
            m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(m_dlg.PreReport(), *c.pszWalked != 0);
        // The criteria and the walk are read before PostReport, because that call clears the scope
        // and the To date.
        EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText(c.pszCriteria));
        EXPECT_EQ(Walked(), c.pszWalked);
        m_dlg.PostReport();
        // After a run neither scope button is checked; the dialog does not fall back to All, which
        // was its state at opening.
        EXPECT_EQ(GetDlgItemAs<CButton>(&m_dlg, IDC_202_ALL)->GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(GetDlgItemAs<CButton>(&m_dlg, IDC_202_RANGE)->GetCheck(), BST_UNCHECKED);
        EXPECT_FALSE(m_dlg.GetDlgItem(IDC_202_FROM)->IsWindowEnabled());
        EXPECT_EQ(m_dlg.GetDlgItemText(IDC_202_TO), CText());
    }
    m_dlg.DestroyWindow();
}

TEST_F(CSubsDueDlgTest, PrintWaitsForAFormatAndAScope)
{
    ASSERT_TRUE(m_dlg.Create());
    auto* pFormats = GetDlgItemAs<CReportCombo>(&m_dlg, IDC_202_FORMAT);
    EXPECT_EQ(pFormats->GetSelectedNumber(), CText("01"));
    EXPECT_TRUE(PrintEnabled()) << "the first format and All at opening";
    // SetCurSel sends no selection change notification, so Check is called by hand to bring the
    // Print button up to date.
    pFormats->SetCurSel(-1);
    m_dlg.Check();
    EXPECT_FALSE(PrintEnabled());
    ASSERT_TRUE(pFormats->ChooseLayout("01"));
    // Choosing the range while both dates are empty takes Print away again, although a layout is
    // selected.
    GetDlgItemAs<CButton>(&m_dlg, IDC_202_RANGE)->Click();
    EXPECT_FALSE(PrintEnabled());
    // One end of the range is enough, here To without From.
    m_dlg.SetDlgItemText(IDC_202_TO, "01/04/2026");
    EXPECT_TRUE(PrintEnabled());
    // All needs no dates, so Print stays enabled while the To field is switched off.
    GetDlgItemAs<CButton>(&m_dlg, IDC_202_ALL)->Click();
    EXPECT_TRUE(PrintEnabled());
    EXPECT_FALSE(m_dlg.GetDlgItem(IDC_202_TO)->IsWindowEnabled());
    m_dlg.DestroyWindow();
}
