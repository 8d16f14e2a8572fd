// The shelf list over the fixture library: the copy filter for each
// restriction, the derived listings and their linked fields, the criteria
// text, Print after a report, and a temporary table whose index cannot be
// made.
#include "ShelfListFixture.h"

#include "Kel266Ids.h"
#include "ShelfListCopyView.h"
#include "ShelfListRptDlg.h"
#include "ShelfListTempView.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "testing/ScreenCheck.h"

#include <QWidget>

#include <functional>

using namespace kel266test;

namespace
{

// One restriction and the copies it lets through. fnSet receives a view and a GMD list already
// reset; pszPassing holds the barcodes in call-number order, as Names joins them.
struct SFilterCase
{
    const char* pszWhy;
    std::function<void(CShelfListCopyView&, std::vector<CText>&)> fnSet;
    const char* pszPassing;
};

} // namespace

TEST_F(CShelfListFixture, CopyFilter)
{
    // T1 alone owns a part, so the parts case leaves C1 and C2. The dates take C1 (10 January) and
    // C3 (1 February); C4, received on 1 March, is past 28 February, and C2 has no date. Among the
    // accession numbers, A25 counts as A2 and A3X as A3 against the bound A3, so both pass, while
    // B1 and the P numbers do not.
    const SFilterCase aCases[] = {
        {"no restriction leaves the filter off", [](auto&, auto&) {}, "C1 C2 C4 C3 C5 C6"},
        {"resources with parts", [](auto& v, auto&) { v.m_bWithParts = 1; }, "C1 C2"},
        {"the GMD list", [](auto&, auto& gmds) { gmds = {"V "}; }, "C4 C3"},
        {"received dates; an empty date is refused",
         [](auto& v, auto&) { v.SetAccessionDates(CDate(1, 1, 2024), CDate(28, 2, 2024)); }, "C1 C3"},
        {"accession bounds A1 to A3 compare as many characters as each has",
         [](auto& v, auto&) { v.SetAccessionNumbers("A1", "A3"); }, "C1 C2 C3"},
    };
    // The view holds a pointer to this list, so the list is declared first and outlives it.
    std::vector<CText> gmds;
    CShelfListCopyView view;
    ASSERT_TRUE(view.Use(0, 1));
    for (const SFilterCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        // Each case starts from no restriction at all; otherwise the limits of earlier cases would
        // add up on the shared view.
        gmds.clear();
        view.m_pGmdCodes = &gmds;
        view.m_bWithParts = 0;
        view.SetAccessionDates(CDate(), CDate());
        view.SetAccessionNumbers("", "");
        c.fnSet(view, gmds);
        view.SetFilterActive(1);
        // The literal is the unrestricted list, which only the first case expects: asked to switch
        // on with nothing set, the filter stays off.
        EXPECT_EQ(view.m_bFilterActive, std::string(c.pszPassing) != "C1 C2 C4 C3 C5 C6");
        EXPECT_EQ(Names(view), c.pszPassing);
    }
    // The engine's own switch is still the engine's.
    view.SetFilterActive(false);
    EXPECT_FALSE(view.IsFilterActive());
    // The last case's accession bounds are still set, so the full list proves that the filter is
    // off.
    EXPECT_EQ(Names(view), "C1 C2 C4 C3 C5 C6");
}

TEST_F(CShelfListFixture, EveryIndexMustBeMadeForATableToCount)
{
    // The failing expression stands between two that fit the table's fields, so a good first or
    // last index cannot hide the failure. The second creation uses the same object and shows that
    // what a failed attempt leaves behind is no obstacle.
    CShelfListTempView table;
    EXPECT_EQ(CreateShelfTable(table, {CDBField("TITLE", 'C', 40), CDBField("BARCODE", 'C', 14)},
                               {{"COMPACT(TITLE)", 35}, {"NOSUCHFIELD", 14}, {"BARCODE", 14}}),
              0);
    EXPECT_EQ(table.CreateTempTable(), 1);
    table.Close();
    EXPECT_EQ(table.EraseTable(1), 1);
}

namespace
{

// Gives each test a created dialog with all rights. The tests click its controls, then call
// PreReport, GetDBFile and PostReport themselves in place of a real print run.
class CShelfListRptDlgTest : public CShelfListFixture
{
protected:
    CShelfListRptDlgTest()
    {
        m_permission.SetRights(CPermission::RightAll);
        m_pDlg = std::make_unique<CShelfListRptDlg>(nullptr, &m_permission);
        EXPECT_TRUE(m_pDlg->Create());
    }
    ~CShelfListRptDlgTest() override
    {
        if (m_pDlg->IsOpen())
            m_pDlg->DestroyWindow();
    }
    void Click(int nID) { GetDlgItemAs<CButton>(m_pDlg.get(), nID)->Click(); }
    void AllThree()
    {
        for (int nID : {IDC_CALL_ALL, IDC_266_DATE_ALL, IDC_266_REFNO_ALL})
            Click(nID);
    }
    CDBViewOuter& List() { return *m_pDlg->GetView("SHELFLIST"); }
    // Stands "SHELFLIST" on the copy with this barcode.
    bool StandOn(const char* pszBarcode)
    {
        // Listings such as "PARTITEM" and "BARCODE" depend on the current copy, so tests call this
        // before asking for them. Names leaves the view at its end; here a found copy stays
        // current.
        for (int bOn = List().GoTop(); bOn; bOn = List().Skip(1))
            if (List().GetString("BARCODE") == CText(pszBarcode))
                return true;
        return false;
    }

    // Declared before the dialog, which is given its address, so the dialog is destroyed first.
    CPermission m_permission;
    std::unique_ptr<CShelfListRptDlg> m_pDlg;
};

} // namespace

TEST_F(CShelfListRptDlgTest, DerivedListings)
{
    CShelfListRptDlg& dlg = *m_pDlg;
    EXPECT_EQ(GetDlgItemAs<CListBox>(&dlg, IDC_266_GMD)->GetCount(), 2);
    AllThree();
    ASSERT_TRUE(dlg.PreReport());
    EXPECT_EQ(Names(List()), "C1 C2 C4 C3 C5 C6");
    // The parts of the current title, with the title's fields.
    ASSERT_TRUE(StandOn("C1"));
    CDBViewOuter* pParts = dlg.GetDBFile("PARTITEM");
    EXPECT_EQ(Names(*pParts, "TITLE"), "Painting volume 2");
    // Names has run to the end, so the listing must be put back on a record before its fields are
    // read.
    ASSERT_TRUE(pParts->GoTop());
    EXPECT_EQ(pParts->GetString("ResBRLK->GMDCODE"), CText("B"));
    // Only the two known links are served; another name with an arrow reads as empty.
    EXPECT_EQ(pParts->GetString("LMultipl->OWNER"), CText());
    ASSERT_TRUE(StandOn("C3"));
    EXPECT_EQ(Names(*dlg.GetDBFile("PARTITEM"), "TITLE"), "");
    // Classification order, whatever the location; the copy's fields.
    CDBViewOuter* pClass = dlg.GetDBFile("SHELFLIST_CLASSN_ORDER");
    // By class: 050 twice, then 100, 598, 700 and 710.
    EXPECT_EQ(Names(*pClass), "C5 C6 C4 C3 C1 C2");
    ASSERT_TRUE(pClass->GoTop());
    EXPECT_EQ(pClass->GetString("CopyBarcode->REFNO"), CText("P1"));
    EXPECT_EQ(pClass->GetDate("CopyBarcode->FULLPDATE"), CDate(1, 2, 2024));
    // The classification table keeps no BRLK and has its title link off.
    EXPECT_EQ(pClass->GetString("ResBRLK->TITLE"), CText());
    // Periodical copies by title and issue date.
    CDBViewOuter* pPeriodicals = dlg.GetDBFile("PERIODICALS");
    // C6 is the January issue, C5 the February one. TITLE holds the periodical's "Nature monthly",
    // while the link reads "Nature" from title T3.
    EXPECT_EQ(Names(*pPeriodicals), "C6 C5");
    EXPECT_EQ(Names(*pPeriodicals, "TITLE"), "Nature monthly Nature monthly");
    ASSERT_TRUE(pPeriodicals->GoTop());
    EXPECT_EQ(pPeriodicals->GetDate("COPYDATE"), CDate(1, 1, 2024));
    EXPECT_EQ(pPeriodicals->GetString("ResBRLK->TITLE"), CText("Nature"));
    // One copy per location from now on.
    EXPECT_EQ(Names(*dlg.GetDBFile("SHELFLIST_UNIQUE")), "C1 C4 C5");
    // Asking for one copy per location narrows "SHELFLIST" itself, so this check stands last and
    // PostReport must lift the limit. Each location keeps its first copy in call-number order: at
    // B that is C4 (100), not C3 (598).
    EXPECT_EQ(Names(List()), "C1 C4 C5");
    dlg.PostReport();
    EXPECT_EQ(Names(List()), "C1 C2 C4 C3 C5 C6");
}

// "PARTITEM" is asked for every copy the layout lists: the parts table is
// emptied only when it holds something, so each copy must still see its
// own title's parts and none left from an earlier copy or listing.
TEST_F(CShelfListRptDlgTest, EachCopySeesItsOwnTitlesPartsAndNoneLeftOver)
{
    CShelfListRptDlg& dlg = *m_pDlg;
    AllThree();
    ASSERT_TRUE(dlg.PreReport());
    const struct
    {
        const char* pszCopy;
        const char* pszParts;
    } aSteps[] = {
        {"C3", ""},                   // no parts, nothing before
        {"C1", "Painting volume 2"},  // T1 owns T9
        {"C4", ""},                   // after a copy with parts
        {"C5", ""},                   // after one without
        {"C2", "Painting volume 2"},  // T1 again
    };
    for (const auto& step : aSteps)
    {
        SCOPED_TRACE(step.pszCopy);
        ASSERT_TRUE(StandOn(step.pszCopy));
        EXPECT_EQ(Names(*dlg.GetDBFile("PARTITEM"), "TITLE"), step.pszParts);
    }
    // Another listing fills the same table: the parts of a title without
    // any are still none.
    ASSERT_TRUE(StandOn("C1"));
    // The listing for location A leaves C1 and C2 in the shared table; the empty answer for C3
    // below shows that they do not pass for parts.
    EXPECT_EQ(Names(*dlg.GetDBFile("BARCODE")), "C1 C2");
    ASSERT_TRUE(StandOn("C3"));
    EXPECT_EQ(Names(*dlg.GetDBFile("PARTITEM"), "TITLE"), "");
    dlg.PostReport();
}

TEST_F(CShelfListRptDlgTest, TheCopiesOfALocationLieAlsoOutsideTheCallNumberRange)
{
    CShelfListRptDlg& dlg = *m_pDlg;
    Click(IDC_CALL_RANGE);
    dlg.SetDlgItemText(IDC_CALL_LOC_FROM, "A");
    dlg.SetDlgItemText(IDC_CALL_CLAS_FROM, "700");
    dlg.SetDlgItemText(IDC_CALL_LOC_TO, "A");
    dlg.SetDlgItemText(IDC_CALL_CLAS_TO, "700");
    Click(IDC_266_DATE_ALL);
    Click(IDC_266_REFNO_ALL);
    ASSERT_TRUE(dlg.PreReport());
    // The range from A 700 to A 700 holds C1 alone. C2, at A 710, still comes with "BARCODE"
    // because only the location counts there.
    EXPECT_EQ(Names(List()), "C1");
    ASSERT_TRUE(List().GoTop());
    CDBViewOuter* pCopies = dlg.GetDBFile("BARCODE");
    EXPECT_EQ(Names(*pCopies), "C1 C2");
    EXPECT_EQ(Names(*pCopies, "TITLE"), "Painting Painting");
    ASSERT_TRUE(pCopies->GoTop());
    EXPECT_EQ(pCopies->GetString("CopyBarcode->DEWCLASS"), CText("700"));
    EXPECT_EQ(pCopies->GetString("ResBRLK->GMDCODE"), CText("B"));
    // Dates and accession numbers stand at All, and a group without a restriction adds no line.
    EXPECT_EQ(dlg.Retrieve("CRITERIA"), CText("Call numbers from A 700 to A 700"));
    dlg.PostReport();
}

TEST_F(CShelfListRptDlgTest, CriteriaWithEveryRestrictionAndPrintAfterAReport)
{
    CShelfListRptDlg& dlg = *m_pDlg;
    auto* pFormats = GetDlgItemAs<CReportCombo>(&dlg, IDC_266_FORMAT);
    // The dialog opens ready to print everything: the first layout, All in
    // every group.
    EXPECT_EQ(pFormats->GetSelectedNumber(), CText("01"));
    for (int nID : {IDC_CALL_ALL, IDC_266_DATE_ALL, IDC_266_REFNO_ALL})
        EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, nID)->GetCheck(), BST_CHECKED) << nID;
    EXPECT_TRUE(dlg.GetDlgItem(IDC_266_PRINT)->IsWindowEnabled());
    EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, IDC_266_PRINT)->GetToolTip(), CText("Print: Output report now"));
    Click(IDC_CALL_RANGE);
    dlg.SetDlgItemText(IDC_CALL_LOC_FROM, "A");
    dlg.SetDlgItemText(IDC_CALL_CLAS_FROM, "700");
    dlg.SetDlgItemText(IDC_CALL_LOC_TO, "A");
    dlg.SetDlgItemText(IDC_CALL_CLAS_TO, "700");
    GetDlgItemAs<CListBox>(&dlg, IDC_266_GMD)->SetSel(0, TRUE);
    Click(IDC_266_WITHPARTS);
    Click(IDC_266_DATE_RANGE);
    dlg.SetDlgItemText(IDC_266_DATE_FROM, "01/01/2024");
    dlg.SetDlgItemText(IDC_266_DATE_TO, "31/01/2024");
    Click(IDC_266_REFNO_RANGE);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_266_PRINT)->IsWindowEnabled()) << "no accession number yet";
    // One accession number is enough for Print; PreReport later copies it to the empty To.
    dlg.SetDlgItemText(IDC_266_REFNO_FROM, "A1");
    EXPECT_TRUE(dlg.GetDlgItem(IDC_266_PRINT)->IsWindowEnabled());
    ASSERT_TRUE(dlg.PreReport());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_266_REFNO_TO), CText("A1")) << "the To takes the From";
    // C1 passes all five limits: call number A 700, GMD B, a part under T1, received on 10
    // January, accession number A1.
    EXPECT_EQ(Names(List()), "C1");
    EXPECT_EQ(dlg.Retrieve("CRITERIA"), CText("Call numbers from A 700 to A 700\nIncluding GMD: B\n"
                                              "Resource with parts\nAccessioned from 01/01/2024 to 31/01/2024\n"
                                              "Accession numbers from A1 to A1"));
    dlg.PostReport();
    // Every input cleared; Print waits for a format and the three choices.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CALL_LOC_FROM), CText());
    EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, IDC_266_WITHPARTS)->GetCheck(), BST_UNCHECKED);
    for (int nID : {IDC_CALL_ALL, IDC_CALL_RANGE, IDC_266_DATE_ALL, IDC_266_DATE_RANGE, IDC_266_REFNO_ALL,
                    IDC_266_REFNO_RANGE})
        EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, nID)->GetCheck(), BST_UNCHECKED) << nID;
    // PostReport has cleared the choices; Check brings the state of Print into line with them.
    dlg.Check();
    EXPECT_FALSE(dlg.GetDlgItem(IDC_266_PRINT)->IsWindowEnabled());
    // Print's tip names what it still needs.
    dlg.UpdatePrintTip();
    EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, IDC_266_PRINT)->GetToolTip(),
              CText("Print needs: a report format; a choice under Call numbers; a choice under Dates accessioned; "
                    "a choice under Accession numbers"));
    ASSERT_TRUE(pFormats->ChooseLayout("01"));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_266_PRINT)->IsWindowEnabled());
    AllThree();
    EXPECT_TRUE(dlg.GetDlgItem(IDC_266_PRINT)->IsWindowEnabled());

    auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
    screencheck::Show(pWindow);
    EXPECT_TRUE(screencheck::FitsScreen(pWindow));
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
}

TEST_F(CShelfListRptDlgTest, NothingToPrintKeepsTheInputs)
{
    CShelfListRptDlg& dlg = *m_pDlg;
    Click(IDC_CALL_ALL);
    Click(IDC_266_DATE_ALL);
    Click(IDC_266_REFNO_RANGE);
    dlg.SetDlgItemText(IDC_266_REFNO_TO, "Z9");
    dlg.SetDlgItemText(IDC_266_REFNO_FROM, "Z");
    m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    // No accession number in the fixture starts with Z, so the range Z to Z9 finds nothing and the
    // report is refused.
    EXPECT_FALSE(dlg.PreReport());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_266_REFNO_FROM), CText("Z"));
    // A refused report must leave no limits behind: the filter is off and the list is whole again,
    // while the edits keep what was typed.
    EXPECT_EQ(static_cast<CShelfListCopyView&>(List()).m_bFilterActive, 0);
    EXPECT_EQ(Names(List()), "C1 C2 C4 C3 C5 C6");
}

TEST_F(CShelfListFixture, ATemporaryTableThatCannotBeMadeEndsTheDialog)
{
    // A folder where the class table's file belongs: the first table is
    // made, the second is not.
    CShelfClassTempView probe;
    // The probe's table is never created; it only tells the folder where the class table's file
    // goes.
    const std::filesystem::path blocker = std::filesystem::path(probe.GetPath().str()) / "LTPCC266.D";
    std::filesystem::create_directories(blocker);
    CPermission permission;
    permission.SetRights(CPermission::RightAll);
    m_user.ExpectMessageBox("Unable to create/index temporary file", IDOK, "File open", MB_OK | MB_ICONEXCLAMATION);
    m_user.OnModal(IDD_SHELFLIST, [](CWnd*) -> INT_PTR { return IDCANCEL; });
    CShelfListRptDlg dlg(nullptr, &permission);
    // The script would answer IDCANCEL, so the result 3 shows that the dialog ended by itself
    // after the failed table.
    EXPECT_EQ(dlg.DoModal(), 3);
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    // While the folder stands, the class table cannot be made there.
    std::filesystem::remove_all(blocker);
}
