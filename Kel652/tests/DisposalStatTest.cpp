// The disposal statistics over a fixture of disposed, current and missing
// copies: which copies each set of ranges lists, "CRITERIA", Check, the
// wait cursor after an empty run, a view from NewView, the frame row, and
// the report end to end through the shipped layout.
#include "652Component.h"
#include "DisposalStatRptDlg.h"
#include "DisposedCopyAccession.h"
#include "Kel652Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/Library.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"
#include "testing/Tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

// The tests share a small library of copies and one dialog that is built but not yet created, so
// each test calls Create itself or lets the component open a dialog of its own.
class CDisposalStatTest : public ::testing::Test
{
protected:
    // The members, the dialog among them, are built before this body runs; the rights and the
    // copies are in place by the time a test creates the dialog.
    CDisposalStatTest()
    {
        m_permission.SetRights(CPermission::RightAll);
        CopyShippedLayouts(KEL652_LAYOUT_SOURCE_DIR, m_library, {"DISPSR01.ZMT"});
        m_library.AddTitle("T1", "Old atlas");
        // Accession, barcode, status, disposed.
        Add("R001", "D1", "D", CTestLibrary::Day(10, 1, 2024), "4.00");
        Add("R002", "D2", "D", CTestLibrary::Day(15, 2, 2024), "6.00");
        // A current copy: no status and no disposal date.
        Add("R003", "C3", "", "", "1.00");
        // The lower-case status must not count as disposed: D4 lies inside both the date range and
        // the accession range of the cases below, yet none of them lists it.
        Add("R004", "D4", "d", CTestLibrary::Day(1, 2, 2024), "1.00");
        Add("R005", "D5", "D", CTestLibrary::Day(1, 3, 2024), "2.50");
        // A missing copy whose date would fit the date range, so the status alone keeps it out.
        Add("R006", "X6", "M", CTestLibrary::Day(1, 2, 2024), "1.00");
        // No accession number: "All" must still list it.
        Add("", "D7", "D", CTestLibrary::Day(20, 1, 2024), "3.00");
    }
    void Add(const char* pszRefNo, const char* pszBarcode, const char* pszStatus, const CText& strDisposed,
             const char* pszCost)
    {
        m_library.AddCopy(pszBarcode, "T1",
                          {{"REFNO", pszRefNo}, {"STATUS", pszStatus}, {"DISPMISS", strDisposed}, {"COST", pszCost}});
    }
    // Puts a space after every barcode, the last one too, which is why the expected lists end in a
    // space. An empty view gives an empty string.
    static std::string Walk(CDBViewOuter& view)
    {
        std::string str;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            str += view.GetString("BARCODE").str() + " ";
        return str;
    }
    // A null text means click the button, any other text is typed into the control. The map runs
    // in ascending id order, not in the order a case is written: the date From (2006) is typed
    // before the date Range radio (2009) is clicked, so typed text has to survive that click.
    void Fill(const std::map<int, const char*>& mapInputs)
    {
        GetDlgItemAs<CReportCombo>(&m_dlg, IDC_652_FORMAT)->ChooseLayout("01");
        for (auto [nID, pszText] : mapInputs)
        {
            if (!pszText)
                GetDlgItemAs<CButton>(&m_dlg, nID)->Click();
            else
                m_dlg.SetDlgItemText(nID, pszText);
        }
    }
    bool OKEnabled() { return m_dlg.GetDlgItem(IDC_652_OK)->IsWindowEnabled(); }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
    // Declared last because it takes the address of m_permission: it is built after the permission
    // and destroyed before it.
    CDisposalStatRptDlg m_dlg{nullptr, &m_permission};
};

constexpr const char* kClick = nullptr;

struct SCase
{
    const char* pszWhy;
    std::map<int, const char*> mapInputs;
    const char* pszListed;   // barcodes in accession order; null: nothing to print
    // The date and accession lines end in "\r\n", the barcode line does not.
    const char* pszCriteria;
};

// In the date case D2, disposed on 15/02/2024, is the To day itself and stays, while D5 of 1 March
// drops out. In the accession case D7 drops out because its empty number sorts below R002; R003
// and R004 lie in the range but fail on status. The last case types no To and expects none in its
// criteria, so it also shows that the To typed in the second case is gone by then.
const SCase s_aCases[] = {
    {"every group on All: every disposed copy, one without an accession number too",
     {{IDC_652_DATE_ALL, kClick}, {IDC_652_ACC_ALL, kClick}, {IDC_652_BARCODE_ALL, kClick}}, "D7 D1 D2 D5 ", ""},
    {"a disposal date range includes its To date",
     {{IDC_652_DATE_RANGE, kClick}, {IDC_652_DATE_FROM, "01/01/2024"}, {IDC_652_DATE_TO, "15/02/2024"},
      {IDC_652_ACC_ALL, kClick}, {IDC_652_BARCODE_ALL, kClick}},
     "D7 D1 D2 ", "Disposal Date: 01/01/2024 - 15/02/2024\r\n"},
    {"a barcode range with only From",
     {{IDC_652_DATE_ALL, kClick}, {IDC_652_ACC_ALL, kClick}, {IDC_652_BARCODE_RANGE, kClick},
      {IDC_652_BARCODE_FROM, "D2"}},
     "D7 D2 D5 ", "Barcode: D2"},
    {"an accession range",
     {{IDC_652_DATE_ALL, kClick}, {IDC_652_ACC_RANGE, kClick}, {IDC_652_ACC_FROM, "R002"}, {IDC_652_ACC_TO, "R005"},
      {IDC_652_BARCODE_ALL, kClick}},
     "D2 D5 ", "Accession Number: R002 - R005\r\n"},
    {"nothing disposed in the range",
     {{IDC_652_DATE_RANGE, kClick}, {IDC_652_DATE_FROM, "01/01/2030"}, {IDC_652_ACC_ALL, kClick},
      {IDC_652_BARCODE_ALL, kClick}},
     nullptr, "Disposal Date: 01/01/2030\r\n"},
};

} // namespace

// The one item is wanted under two menu paths, with "Management" and "Reports" swapped.
TEST(C652ComponentTest, TheDisposalStatisticsRowOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "652",
                     .nBuildMask = 0x2,
                     .vecAliases = {{"Management", "Reports", "Disposal Statistics", 30},
                                    {"Reports", "Management", "Disposal Statistics", 30}}}},
                   1);
}

// All cases run through the same dialog, one after the other, so each also checks that the run
// before it leaves nothing behind that changes the result.
TEST_F(CDisposalStatTest, EachSetOfRangesListsItsDisposedCopies)
{
    ASSERT_TRUE(m_dlg.Create());
    for (const SCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        Fill(c.mapInputs);
        EXPECT_TRUE(OKEnabled());
        EXPECT_EQ(m_dlg.Retrieve("CRITERIA").str(), c.pszCriteria);
        ASSERT_TRUE(m_dlg.OpenViews());
        // The box has to be announced before PreReport, which shows it while it runs and then
        // returns false.
        if (!c.pszListed)
            m_user.ExpectMessageBox("Nothing to print", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(m_dlg.PreReport(), c.pszListed != nullptr);
        if (c.pszListed)
        {
            EXPECT_EQ(Walk(*m_dlg.GetDisposedView()), c.pszListed);
            // The walk comes first, as PostReport ends the run; after it the criteria text must be
            // empty again.
            m_dlg.PostReport();
            EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText());
        }
        EXPECT_FALSE(m_dlg.IsWaitCursor()) << "every way out ends the wait cursor";
        // An empty run gets its PostReport here; for a case that listed copies this is a second
        // call, which must do no harm.
        m_dlg.PostReport();
    }
    // A view made by NewView passes every disposed copy.
    std::unique_ptr<CDBViewOuter> pNew(m_dlg.GetDisposedView()->NewView());
    // NewView hands the key range across, so it is reset here before the view is opened. Had the
    // date test of the last case, from 01/01/2030, come along as well, the walk would find
    // nothing. The new view belongs to the caller, hence the unique_ptr.
    pNew->SetRestrictTo("", nullptr);
    ASSERT_TRUE(pNew->Use(0, 1));
    EXPECT_EQ(Walk(*pNew), "D7 D1 D2 D5 ");
    m_dlg.DestroyWindow();
}

// OK follows the state of the groups: a group on Range needs a From, while a To below the From
// does not hold the print back.
TEST_F(CDisposalStatTest, CheckWantsAFromInEveryRangeButNoOrder)
{
    ASSERT_TRUE(m_dlg.Create());
    // It opens with the first layout and All chosen, ready to print.
    EXPECT_TRUE(OKEnabled());
    Fill({{IDC_652_DATE_RANGE, kClick}, {IDC_652_ACC_ALL, kClick}, {IDC_652_BARCODE_ALL, kClick}});
    EXPECT_FALSE(OKEnabled()) << "a date range without From";
    m_dlg.SetDlgItemText(IDC_652_DATE_FROM, "01/03/2024");
    m_dlg.SetDlgItemText(IDC_652_DATE_TO, "01/01/2024");
    EXPECT_TRUE(OKEnabled()) << "From above To is allowed";
    // The date group is complete at this point, so the missing barcode From is what disables OK
    // again.
    GetDlgItemAs<CButton>(&m_dlg, IDC_652_BARCODE_RANGE)->Click();
    EXPECT_FALSE(OKEnabled()) << "a barcode range without From";
    m_dlg.DestroyWindow();
}

TEST_F(CDisposalStatTest, PrintsTheDisposedCopiesInAccessionOrderEndToEnd)
{
    CPdfReport report(KEL652_MODULE_DIR, m_library, "dispstat.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    // Plays the operator. It must be registered before RunReportComponent, which opens the dialog
    // modally and reaches this handler from inside that call.
    m_user.OnModal(IDD_DISPSTAT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CReportCombo>(pDlg, IDC_652_FORMAT)->ChooseLayout("01");
        for (int nID : {IDC_652_DATE_ALL, IDC_652_ACC_RANGE, IDC_652_BARCODE_ALL})
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        // A From without a To: the range is open at the top, but D7 with its empty accession
        // number falls below R001 and is not printed.
        pDlg->SetDlgItemText(IDC_652_ACC_FROM, "R001");
        GetDlgItemAs<CButton>(pDlg, IDC_652_OK)->Click();
        // The dialog stays open after printing, so the handler closes it with Cancel.
        return IDCANCEL;
    });
    RunReportComponent("Kel652", &GetMenuComponent, "652");
    ExpectNoMessageBoxes(m_user);
    // Three of the four disposed copies remain, in the order of their accession numbers, and the
    // dates print day first.
    const std::vector<std::string> vecWant = {
        "Disposal Statistics Page 1",
        "Accession Number: R001",
        "Accession Barcode Disposed Title Cost",
        "R001 D1 10/01/2024 Old atlas 4.00",
        "R002 D2 15/02/2024 Old atlas 6.00",
        "R005 D5 01/03/2024 Old atlas 2.50",
        "Disposed copies 3",
    };
    EXPECT_EQ(report.Lines(), vecWant)
        << report.Text("-layout");
}

// Cancel while the report prints: the copy view watching the dialog's abort
// flag ends its walk, and the report ends as stopped, with nothing of the
// list on paper, rather than as a finished report that lists nothing.
TEST_F(CDisposalStatTest, CancelWhilePrintingStopsTheReportAndKeepsTheDialog)
{
    // Adds S1000 to S1399, all disposed and sorted after the R numbers, so the list is long when
    // the cancel arrives.
    for (int i = 0; i < 400; ++i)
        Add(("S" + std::to_string(1000 + i)).c_str(), ("E" + std::to_string(1000 + i)).c_str(), "D",
            CTestLibrary::Day(1, 3, 2024), "1.00");
    CPdfReport report(KEL652_MODULE_DIR, m_library, "cancelled.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    ASSERT_TRUE(m_dlg.Create());
    Fill({{IDC_652_DATE_ALL, kClick}, {IDC_652_ACC_ALL, kClick}, {IDC_652_BARCODE_ALL, kClick}});
    // Announced before the click on OK, because the whole print, with its message box, runs inside
    // that click.
    m_user.ExpectMessageBox("Report terminated by user request", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    // Cancel, waiting in the queue until the print handles its messages.
    m_dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    GetDlgItemAs<CButton>(&m_dlg, IDC_652_OK)->Click();
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    // Each list row would carry the title "Old atlas", so its absence from all lines shows that no
    // row was printed.
    for (const std::string& strLine : report.Lines())
        EXPECT_EQ(strLine.find("Old atlas"), std::string::npos) << strLine;
    EXPECT_FALSE(m_dlg.IsWaitCursor());
    EXPECT_TRUE(m_dlg.GetSafeHwnd() != nullptr) << "the dialog stays open";
    m_dlg.DestroyWindow();
}
