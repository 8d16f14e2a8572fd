// The accession register dialog over the fixture copies: the copies and
// "CRITERIA" each set of limits gives, Check, the date table, and the
// dialog after a run.
#include "AccessionFixture.h"

#include "AccessionDateTable.h"
#include "AccessionRegisterView.h"
#include "AccessionRptDlg.h"
#include "Kel265Ids.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "testing/ScreenCheck.h"

#include <QWidget>

#include <filesystem>
#include <map>

using namespace kel265test;

namespace
{

// Drives one dialog object directly, without a modal loop or a printer, over the six copies of the
// fixture library. A test creates the window, chooses a layout, fills in the limits, and then
// calls OpenViews and PreReport in that order. The outcome is read from the register view, from
// Retrieve and from the date table, which must happen before PostReport puts the dialog back to
// its opening state. Tests that loop over cases reuse the same window, so each case relies on that
// reset.
class CAccessionRptDlgTest : public CAccessionFixture
{
protected:
    // The members are built before this body runs, so the dialog already has the permission's
    // address when the rights are set. Each test calls Create after that.
    CAccessionRptDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    // Radios to click (text null) and edits to fill, in id order.
    void Fill(const std::map<int, const char*>& mapInputs)
    {
        // The map goes by ascending id, not by the order written in a case. The date radios (1132,
        // 1133) come before their edits (1138, 1139), but the number edits (1170, 1171) are filled
        // before their radios (1172, 1173) are clicked. A click on the number Range radio must
        // therefore keep text already in the edits.
        for (auto [nID, pszText] : mapInputs)
        {
            // Only a null pointer means a click; an empty string would be set as text.
            if (!pszText)
                GetDlgItemAs<CButton>(&m_dlg, nID)->Click();
            else
                m_dlg.SetDlgItemText(nID, pszText);
        }
    }
    bool PrintEnabled() { return m_dlg.GetDlgItem(IDC_265_PRINT)->IsWindowEnabled(); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(&m_dlg, IDC_265_FORMAT); }
    CText ItemText(int nID)
    {
        return m_dlg.GetDlgItemText(nID);
    }

    // The barcodes a view lists from its first record, with a field of each.
    static std::string Listing(CDBViewOuter& view, const char* pszField)
    {
        // Each record adds barcode, slash, field and a space, so expected strings end in a space
        // and a blank field reads "C5/ ". The walk moves the view's own position and leaves it
        // past the last record.
        std::string str;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            str += view.GetString("BARCODE").str() + "/" + view.GetString(pszField).str() + " ";
        return str;
    }

    // Declared before m_dlg, which takes its address, so it is built first and destroyed last.
    CPermission m_permission;
    CAccessionRptDlg m_dlg{nullptr, &m_permission};
};

constexpr const char* kClick = nullptr;

struct SCase
{
    const char* pszWhy;
    std::map<int, const char*> mapInputs;
    // Null also means that PreReport must return false.
    const char* pszCopies;   // null: "Nothing to print."
    const char* pszCriteria;
};

// The first row must stay the one without limits, because its copies are also the expected listing
// after every PostReport. Copies stand in accession-number order, so C6/A004 precedes C4/B001, and
// the blank number of C5 sorts first. With all three limits, numbers A001 to B001 drop C5, dates
// from 2 to 31 March drop C1 (1 March) and C3 (no date), and barcodes C3 to C9 drop C2, which
// leaves C6 and C4.
const SCase s_aCases[] = {
    {"everything, the blank accession number and the empty date included",
     {{IDC_265_NUMBER_ALL, kClick}, {IDC_265_DATE_ALL, kClick}, {IDC_265_BARCODE_ALL, kClick}},
     "C5/ C1/A001 C2/A002 C3/A003 C6/A004 C4/B001 ", "All accession numbers"},
    {"a number range with an empty To lists that number only",
     {{IDC_265_NUMBER_RANGE, kClick}, {IDC_265_NUMBER_FROM, "A002"}, {IDC_265_DATE_ALL, kClick},
      {IDC_265_BARCODE_ALL, kClick}},
     "C2/A002 ", "Accession numbers from A002 To A002"},
    {"a number range",
     {{IDC_265_NUMBER_RANGE, kClick}, {IDC_265_NUMBER_FROM, "A002"}, {IDC_265_NUMBER_TO, "A004"},
      {IDC_265_DATE_ALL, kClick}, {IDC_265_BARCODE_ALL, kClick}},
     "C2/A002 C3/A003 C6/A004 ", "Accession numbers from A002 To A004"},
    {"a date range with an empty To lists that day",
     {{IDC_265_NUMBER_ALL, kClick}, {IDC_265_DATE_RANGE, kClick}, {IDC_265_DATE_FROM, "05/03/2024"},
      {IDC_265_BARCODE_ALL, kClick}},
     "C2/A002 C4/B001 ", "All accession numbers\nAccessioned from 05/03/2024 To 05/03/2024"},
    {"dates that apply leave out the copy without one; both bounds count",
     {{IDC_265_NUMBER_ALL, kClick}, {IDC_265_DATE_RANGE, kClick}, {IDC_265_DATE_FROM, "01/03/2024"},
      {IDC_265_DATE_TO, "03/03/2024"}, {IDC_265_BARCODE_ALL, kClick}},
     "C5/ C1/A001 C6/A004 ", "All accession numbers\nAccessioned from 01/03/2024 To 03/03/2024"},
    {"a barcode range",
     {{IDC_265_NUMBER_ALL, kClick}, {IDC_265_DATE_ALL, kClick}, {IDC_265_BARCODE_RANGE, kClick},
      {IDC_265_BARCODE_FROM, "C2"}, {IDC_265_BARCODE_TO, "C4"}},
     "C2/A002 C3/A003 C4/B001 ", "All accession numbers\nBarcodes from C2 To C4"},
    {"a barcode range with an empty From limits nothing and keeps its line",
     {{IDC_265_NUMBER_ALL, kClick}, {IDC_265_DATE_ALL, kClick}, {IDC_265_BARCODE_RANGE, kClick},
      {IDC_265_BARCODE_TO, "C2"}},
     "C5/ C1/A001 C2/A002 C3/A003 C6/A004 C4/B001 ", "All accession numbers\nBarcodes from  To C2"},
    {"all three limits at once",
     {{IDC_265_NUMBER_RANGE, kClick}, {IDC_265_NUMBER_FROM, "A001"}, {IDC_265_NUMBER_TO, "B001"},
      {IDC_265_DATE_RANGE, kClick}, {IDC_265_DATE_FROM, "02/03/2024"}, {IDC_265_DATE_TO, "31/03/2024"},
      {IDC_265_BARCODE_RANGE, kClick}, {IDC_265_BARCODE_FROM, "C3"}, {IDC_265_BARCODE_TO, "C9"}},
     "C6/A004 C4/B001 ",
     "Accession numbers from A001 To B001\nAccessioned from 02/03/2024 To 31/03/2024\nBarcodes from C3 To C9"},
    {"no copy in the range",
     {{IDC_265_NUMBER_RANGE, kClick}, {IDC_265_NUMBER_FROM, "Z"}, {IDC_265_DATE_ALL, kClick},
      {IDC_265_BARCODE_ALL, kClick}},
     nullptr, "Accession numbers from Z To Z"},
};

} // namespace

TEST_F(CAccessionRptDlgTest, CopiesAndCriteriaOfEachSetOfLimits)
{
    ASSERT_TRUE(m_dlg.Create());
    // Fetched once and used through every run, so the view object must outlive each OpenViews and
    // PostReport.
    auto* pRegister = dynamic_cast<CAccessionRegisterView*>(m_dlg.GetView(kAccessionAlias));
    ASSERT_NE(pRegister, nullptr);
    for (const SCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        ASSERT_TRUE(Formats().ChooseLayout("01"));
        Fill(c.mapInputs);
        EXPECT_TRUE(PrintEnabled());
        ASSERT_TRUE(m_dlg.OpenViews());
        // The box comes up inside PreReport, so it has to be expected before that call.
        if (!c.pszCopies)
            m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
        ASSERT_EQ(m_dlg.PreReport(), c.pszCopies != nullptr);
        // Read while the run's inputs still stand, since PostReport empties the edits. The text is
        // expected even when PreReport refuses the run.
        EXPECT_EQ(m_dlg.Retrieve("CRITERIA").str(), c.pszCriteria);
        if (c.pszCopies)
            EXPECT_EQ(Listing(*pRegister, "REFNO"), c.pszCopies);
        else
            EXPECT_EQ(pRegister->GetRestrictLower(), CText()) << "an empty run lifts the restriction";
        m_dlg.PostReport();
        // Back to the opening state: no radio, empty edits, every copy.
        EXPECT_EQ(Formats().GetCurSel(), -1);
        for (int nID : {IDC_265_NUMBER_ALL, IDC_265_NUMBER_RANGE, IDC_265_DATE_ALL, IDC_265_BARCODE_RANGE})
            EXPECT_FALSE(m_dlg.IsDlgButtonChecked(nID)) << nID;
        for (int nID : {IDC_265_NUMBER_FROM, IDC_265_NUMBER_TO, IDC_265_DATE_FROM, IDC_265_BARCODE_TO})
            EXPECT_EQ(ItemText(nID), CText()) << nID;
        EXPECT_FALSE(m_dlg.GetDlgItem(IDC_265_NUMBER_FROM)->IsWindowEnabled());
        // These switches belong to the view, not to the controls; one left on would narrow the
        // next case's copies.
        EXPECT_FALSE(pRegister->IsDateRangeOn() || pRegister->IsBarcodeRangeOn());
        EXPECT_EQ(Listing(*pRegister, "REFNO"), s_aCases[0].pszCopies);
    }
    m_dlg.DestroyWindow();
}

TEST_F(CAccessionRptDlgTest, AnEmptyToIsShownAsTheFromValue)
{
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    Fill({{IDC_265_NUMBER_RANGE, kClick}, {IDC_265_NUMBER_FROM, "A002"}, {IDC_265_DATE_RANGE, kClick},
          {IDC_265_DATE_FROM, "05/03/2024"}, {IDC_265_BARCODE_RANGE, kClick}, {IDC_265_BARCODE_FROM, "C2"}});
    ASSERT_TRUE(m_dlg.OpenViews());
    ASSERT_TRUE(m_dlg.PreReport());
    // PreReport writes the From value into the empty To edit itself, so the user sees the range
    // that is applied.
    EXPECT_EQ(ItemText(IDC_265_NUMBER_TO), CText("A002"));
    EXPECT_EQ(ItemText(IDC_265_DATE_TO), CText("05/03/2024"));
    EXPECT_EQ(ItemText(IDC_265_BARCODE_TO), CText("C2"));
    m_dlg.PostReport();
    m_dlg.DestroyWindow();
}

TEST_F(CAccessionRptDlgTest, CheckWithoutTheBarcodeGroup)
{
    ASSERT_TRUE(m_dlg.Create());
    struct SCheck
    {
        const char* pszWhy;
        bool bFormat;
        std::map<int, const char*> mapInputs;
        bool bEnabled;
    };
    // No row touches the barcode radios, so Print must be enabled without a choice in that group.
    const SCheck aChecks[] = {
        {"no format", false, {{IDC_265_NUMBER_ALL, kClick}, {IDC_265_DATE_ALL, kClick}}, false},
        {"both All, no barcode radio", true, {{IDC_265_NUMBER_ALL, kClick}, {IDC_265_DATE_ALL, kClick}}, true},
        {"no radio at all counts as ranges without From", true, {}, false},
        {"number Range without From", true, {{IDC_265_NUMBER_RANGE, kClick}, {IDC_265_DATE_ALL, kClick}}, false},
        {"number Range with From", true,
         {{IDC_265_NUMBER_RANGE, kClick}, {IDC_265_NUMBER_FROM, "A"}, {IDC_265_DATE_ALL, kClick}}, true},
        {"date Range without From", true, {{IDC_265_NUMBER_ALL, kClick}, {IDC_265_DATE_RANGE, kClick}}, false},
        {"date Range with From", true,
         {{IDC_265_NUMBER_ALL, kClick}, {IDC_265_DATE_RANGE, kClick}, {IDC_265_DATE_FROM, "01/03/2024"}}, true},
    };
    for (const SCheck& c : aChecks)
    {
        SCOPED_TRACE(c.pszWhy);
        // Also runs before the first case, when no report has been prepared and no date table
        // exists.
        m_dlg.PostReport();  // back to no radio, empty edits, no format
        if (c.bFormat)
            ASSERT_TRUE(Formats().ChooseLayout("01"));
        Fill(c.mapInputs);
        m_dlg.Check();
        EXPECT_EQ(PrintEnabled(), c.bEnabled);
    }
    m_dlg.DestroyWindow();
}

TEST_F(CAccessionRptDlgTest, TheDateTableInDateBarcodeAndNumberOrder)
{
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(Formats().ChooseLayout("02"));
    Fill({{IDC_265_NUMBER_ALL, kClick}, {IDC_265_DATE_ALL, kClick}, {IDC_265_BARCODE_RANGE, kClick},
          {IDC_265_BARCODE_FROM, "C2"}, {IDC_265_BARCODE_TO, "C6"}});
    ASSERT_TRUE(m_dlg.OpenViews());
    ASSERT_TRUE(m_dlg.PreReport());
    EXPECT_EQ(m_dlg.GetDBFile("NO SUCH ALIAS"), nullptr);
    // The first request builds the table from the register as PreReport limited it, so C1 is
    // missing from barcodes C2 to C6.
    CDBViewOuter* pTable = m_dlg.GetDBFile(kAccessionDateAlias);
    ASSERT_NE(pTable, nullptr);
    EXPECT_EQ(m_dlg.GetDBFile(kAccessionDateAlias), pTable) << "a second request gets the table built";
    // C3 has no date; C2 and C4 share 5 March.
    EXPECT_EQ(Listing(*pTable, "CopyBarcode->LOCATION"), "C3/ADL C5/ADL C6/JNR C2/JNR C4/REF ");
    // The listing ran past the end, so the view must return to its first record, C3; the Skip
    // below then reaches C5, dated 2 March.
    ASSERT_TRUE(pTable->GoTop());
    EXPECT_EQ(pTable->GetString("REFNO"), CText("A003"));
    EXPECT_EQ(pTable->GetString("CopyBarcode->REFNO"), CText("A003"));
    EXPECT_EQ(pTable->GetDate("CopyBarcode->RECEIVED"), CDate());
    ASSERT_TRUE(pTable->Skip(1));
    EXPECT_EQ(pTable->GetDate("CopyBarcode->RECEIVED"), CDate(2, 3, 2024));
    EXPECT_EQ(pTable->GetDouble("CopyBarcode->COST"), 0.0);
    // The path is taken now because PostReport destroys the table, after which pTable must not be
    // used.
    const std::filesystem::path file = (pTable->GetPath() + "LTEMP265.D").str();
    EXPECT_TRUE(std::filesystem::exists(file));
    m_dlg.PostReport();
    EXPECT_EQ(m_dlg.GetDateTable(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file)) << "erased by PostReport";
    m_dlg.DestroyWindow();
}

TEST_F(CAccessionRptDlgTest, TheDialogOpensSoundOnTheScreen)
{
    ASSERT_TRUE(m_dlg.Create());
    auto* pWindow = static_cast<QWidget*>(m_dlg.GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "accession-register").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    // Each fault is reported as its own failure, and the loop goes on to the next.
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    m_dlg.DestroyWindow();
}
