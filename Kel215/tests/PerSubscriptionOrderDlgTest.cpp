// The subscription ordering dialog over the fixture: which subscriptions
// Generate lists, the list's buttons and sorting, and the order table with
// its supplier sections, keys and sums in both builds.
#include "SubOrderFixture.h"

#include "Kel215Ids.h"
#include "PerSubscriptionOrderDlg.h"
#include "SubOrderView.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"

#include <string>
#include <vector>

using namespace kel215test;

namespace
{

// PostReport asks this once the listed subscriptions pass its check. The tests here answer No,
// which leaves the subscriptions as they were.
constexpr const char* kProceed =
    "Has the report printed successfully?  Do you wish to proceed with automatic issue generation?";

// A test opens the dialog with Open, sets its controls with Choose and then calls the button
// handlers directly. The build number is global, and the base fixture puts it back in its
// destructor.
class CPerSubscriptionOrderDlgTest : public CSubOrderFixture
{
protected:
    CPerSubscriptionOrderDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    CButton& Button(int nID) { return *GetDlgItemAs<CButton>(m_pDlg.get(), nID); }
    bool Enabled(int nID) { return m_pDlg->GetDlgItem(nID)->IsWindowEnabled(); }
    // The build number is set before the dialog is constructed, so the dialog meets it from the
    // start. A failed ASSERT here leaves only this helper, and the test itself goes on.
    void Open(unsigned nBuild)
    {
        CQorComponent::m_nCurrentBuild = nBuild;
        m_pDlg = std::make_unique<CPerSubscriptionOrderDlg>(nullptr, &m_permission);
        ASSERT_TRUE(m_pDlg->Create());
    }
    // Sets every radio button of both groups, checked or not, because SetCheck on one does not
    // clear its neighbours. Tests that look at the buttons call Check afterwards to bring their
    // state up to date.
    void Choose(int nSupplierRadio, const char* pszSupplier, bool bOrderBy, const char* pszFrom, const char* pszTo,
                int nTypeRadio)
    {
        for (int nID : {IDC_215_ALL_SUPPLIERS, IDC_215_ONE_SUPPLIER})
            Button(nID).SetCheck(nID == nSupplierRadio ? BST_CHECKED : BST_UNCHECKED);
        m_pDlg->SetDlgItemText(IDC_215_SUPPLIER, pszSupplier);
        Button(IDC_215_ORDER_BY).SetCheck(bOrderBy ? BST_CHECKED : BST_UNCHECKED);
        m_pDlg->SetDlgItemText(IDC_215_DATE_FROM, pszFrom);
        m_pDlg->SetDlgItemText(IDC_215_DATE_TO, pszTo);
        for (int nID : {IDC_215_ALL_TYPES, IDC_215_MAGAZINES, IDC_215_NEWSPAPERS})
            Button(nID).SetCheck(nID == nTypeRadio ? BST_CHECKED : BST_UNCHECKED);
    }
    // The first column of every row, blanks dropped, joined by spaces.
    std::string Rows(int nCol = 0)
    {
        std::string str;
        for (int i = 0; i < m_pDlg->List().GetItemCount(); ++i)
        {
            CText strText = m_pDlg->List().GetItemText(i, nCol);
            std::string s;
            // Dropping blanks turns "P1    -1" into "P1-1" and "Daily News" into "DailyNews". A
            // blank in the result then only ever separates two rows, which the sorting test relies
            // on when it splits the text.
            for (char c : strText.str())
                if (c != ' ')
                    s += c;
            str += (str.empty() ? "" : " ") + s;
        }
        return str;
    }
    // Each line a view delivers: the fields named, joined by '/'.
    static std::string Walk(CDBViewOuter* pView, const std::vector<const char*>& vecFields)
    {
        std::string str;
        // This moves the view itself and leaves it past its last line, so a caller that needs a
        // current line afterwards must position the view again.
        for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip())
        {
            str += str.empty() ? "" : " ";
            for (size_t i = 0; i < vecFields.size(); ++i)
                str += (i ? "/" : "") + pView->GetString(vecFields[i]).str();
        }
        return str;
    }

    // Declared before the dialog, which holds a pointer to it: members are destroyed in reverse
    // order, so the dialog goes first.
    CPermission m_permission;
    std::unique_ptr<CPerSubscriptionOrderDlg> m_pDlg;
};

TEST_F(CPerSubscriptionOrderDlgTest, GenerateListsTheSubscriptionsDueForOrdering)
{
    struct SCase
    {
        const char* pszWhy;
        unsigned nBuild;
        int nSupplierRadio;
        const char* pszSupplier;
        bool bOrderBy;
        const char* pszFrom;
        const char* pszTo;
        int nTypeRadio;
        const char* pszRows;
        const char* pszFromAfter;
    };
    // With only To given, 01/02/2025 is copied into From and the range is that single day. P2-1
    // and P2-2 both start then, but P2-2 is renewed and not automatic, so P2-1 alone is listed.
    // The type cases go by the start of the item code: 12MATH is even, 13NEWS is odd, and "  WW"
    // has two blanks there.
    const SCase aCases[] = {
        {"renewed without RENEWAUTO, no copies, no start: never listed", 0, IDC_215_ALL_SUPPLIERS, "", false, "",
         "", IDC_215_ALL_TYPES, "P1-1 P1-2 P2-1 P2-3 P3-1", ""},
        {"only To with Order By: From takes it", 0, IDC_215_ALL_SUPPLIERS, "", true, "", "01/02/2025",
         IDC_215_ALL_TYPES, "P2-1", "01/02/2025"},
        {"one supplier", 0, IDC_215_ONE_SUPPLIER, "XYZ", false, "", "", IDC_215_ALL_TYPES, "P3-1", ""},
        {"a supplier code alone is not another's start", 0, IDC_215_ONE_SUPPLIER, "AB", false, "", "",
         IDC_215_ALL_TYPES, "", ""},
        {"ordering build, magazines: even item codes", 0x200, IDC_215_ONE_SUPPLIER, "ABC", false, "", "",
         IDC_215_MAGAZINES, "P1-1 P1-2", ""},
        {"ordering build, newspapers: odd item codes", 0x200, IDC_215_ONE_SUPPLIER, "ABC", false, "", "",
         IDC_215_NEWSPAPERS, "P2-1 P2-3", ""},
        {"two blanks are neither magazine nor newspaper", 0x200, IDC_215_ONE_SUPPLIER, "XYZ", false, "", "",
         IDC_215_MAGAZINES, "", ""},
        {"two blanks pass with all periodicals", 0x200, IDC_215_ONE_SUPPLIER, "XYZ", false, "", "",
         IDC_215_ALL_TYPES, "P3-1", ""},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        // A new dialog for each case, so neither the rows nor the From date of the case before can
        // carry over.
        Open(c.nBuild);
        Choose(c.nSupplierRadio, c.pszSupplier, c.bOrderBy, c.pszFrom, c.pszTo, c.nTypeRadio);
        // The answer has to be arranged before OnGenerate, which shows the message while it runs.
        if (*c.pszRows == 0)
            m_user.ExpectMessageBox("There are no subscriptions that meet the requirements", IDOK);
        m_pDlg->OnGenerate();
        EXPECT_EQ(Rows(), c.pszRows);
        EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_215_DATE_FROM), CText(c.pszFromAfter));
        // An empty list must bring exactly one message, and a filled one none.
        EXPECT_EQ(m_user.MessageBoxes().size(), *c.pszRows == 0 ? 1u : 0u);
        // Clears the recorded boxes, so that the count above starts from zero in the next case.
        m_user.ClearRecords();
        m_pDlg->DestroyWindow();
        m_pDlg.reset();
    }
}

TEST_F(CPerSubscriptionOrderDlgTest, GenerateEmptySupplierDoesNothingAndTheButtonsFollowTheList)
{
    Open(0);
    // No format: nothing can be pressed.
    GetDlgItemAs<CReportCombo>(m_pDlg.get(), IDC_215_FORMAT)->SetCurSel(-1);
    // Check works out the buttons from the present state of the controls; the tests call it after
    // changing a control from code.
    m_pDlg->Check();
    EXPECT_FALSE(Enabled(IDC_215_GENERATE));
    GetDlgItemAs<CReportCombo>(m_pDlg.get(), IDC_215_FORMAT)->ChooseLayout("01");
    m_pDlg->Check();
    EXPECT_TRUE(Enabled(IDC_215_GENERATE));
    // A format alone is not enough for Print, which also needs rows in the list.
    EXPECT_FALSE(Enabled(IDC_215_PRINT));

    // One supplier is chosen but no code entered, so there is nothing to generate for.
    Choose(IDC_215_ONE_SUPPLIER, "", false, "", "", IDC_215_ALL_TYPES);
    m_pDlg->Check();
    EXPECT_FALSE(Enabled(IDC_215_GENERATE));
    // Calling the handler directly goes past the disabled button. It must still do nothing, and
    // without the message that an empty result brings.
    m_pDlg->OnGenerate();
    EXPECT_EQ(Rows(), "");
    EXPECT_TRUE(m_user.MessageBoxes().empty());

    Choose(IDC_215_ALL_SUPPLIERS, "", false, "", "", IDC_215_ALL_TYPES);
    m_pDlg->OnGenerate();
    ASSERT_EQ(m_pDlg->List().GetItemCount(), 5);
    // Generate leaves the new rows selected, so Delete or Print would act on the whole list unless
    // the user changes the selection.
    EXPECT_EQ(m_pDlg->List().GetSelectedCount(), 5);
    for (int nID : {IDC_215_PRINT, IDC_215_DELETE, IDC_215_SELECT_ALL, IDC_215_INVERT})
        EXPECT_TRUE(Enabled(nID)) << nID;
    // The columns: code and number, item code, title, description, start, finish.
    EXPECT_EQ(m_pDlg->List().GetItemText(4, 0), CText("P3    -1"));
    // The item code is stored as "  WW" and appears here without its leading blanks.
    EXPECT_EQ(m_pDlg->List().GetItemText(4, 1), CText("WW"));
    EXPECT_EQ(m_pDlg->List().GetItemText(4, 2), CText("Weekly World"));
    EXPECT_EQ(m_pDlg->List().GetItemText(4, 3), CText("Library"));
    EXPECT_EQ(m_pDlg->List().GetItemText(4, 4), CText("01/03/2025"));
    // 52 weeks are 364 days: from 01/03/2025 the next period would begin on 28/02/2026, so this
    // one ends the day before, on 27/02/2026.
    EXPECT_EQ(m_pDlg->List().GetItemText(4, 5), CText("27/02/2026"));

    // With row 0 the only one not selected, inverting leaves it as the only selected row, and
    // Delete then takes just P1-1.
    m_pDlg->List().SetSelected(0, false);
    m_pDlg->OnInvert();
    EXPECT_EQ(m_pDlg->List().GetSelectedCount(), 1);
    m_pDlg->OnDelete();
    EXPECT_EQ(Rows(), "P1-2 P2-1 P2-3 P3-1");
    m_pDlg->OnSelectAll();
    m_pDlg->OnDelete();
    EXPECT_EQ(Rows(), "");
    for (int nID : {IDC_215_PRINT, IDC_215_DELETE, IDC_215_SELECT_ALL, IDC_215_INVERT})
        EXPECT_FALSE(Enabled(nID)) << nID;
    // Generate depends on the format and the choices, not on the rows, so it stays enabled when
    // the list is empty.
    EXPECT_TRUE(Enabled(IDC_215_GENERATE));
    m_pDlg->DestroyWindow();
}

TEST_F(CPerSubscriptionOrderDlgTest, EveryColumnSortsAscendingThenDescending)
{
    Open(0);
    Choose(IDC_215_ALL_SUPPLIERS, "", false, "", "", IDC_215_ALL_TYPES);
    m_pDlg->OnGenerate();
    // Each column's own texts after its ascending and its descending sort;
    // the finish dates (column 5) sort as dates, not as texts.
    struct SCase
    {
        int nCol;
        const char* pszAsc;
    };
    // In column 5 a comparison of texts would put 27/02/2026 before 31/12/2025; the expected order
    // has the 2025 dates first. In column 1 WW comes last, although its stored code begins with
    // blanks.
    const SCase aCases[] = {
        {0, "P1-1 P1-2 P2-1 P2-3 P3-1"},
        {1, "12MATH 12MATH 13NEWS 13NEWS WW"},
        {2, "DailyNews DailyNews MonthlyMaths MonthlyMaths WeeklyWorld"},
        {4, "01/01/2025 01/01/2025 01/02/2025 01/03/2025 01/04/2025"},
        {5, "31/12/2025 31/12/2025 31/01/2026 27/02/2026 31/03/2026"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.nCol);
        // The first click on a column sorts it ascending even though the column before was left
        // descending, so the direction starts afresh with a new column.
        m_pDlg->List().ClickColumn(c.nCol);
        EXPECT_EQ(Rows(c.nCol), c.pszAsc);
        m_pDlg->List().ClickColumn(c.nCol);
        std::string strDesc;
        std::string strAsc = c.pszAsc;
        // Builds the descending text by taking words from the end: "12MATH 13NEWS WW" gives WW,
        // then 13NEWS, then 12MATH. nEnd moves to the blank before the word just taken, and npos,
        // when no blank is left, ends the loop. Rows with equal texts look the same in either
        // order, so ties are not tested here.
        for (size_t nEnd = strAsc.size(); nEnd != std::string::npos && nEnd > 0;)
        {
            const size_t nStart = strAsc.rfind(' ', nEnd - 1);
            const size_t nFrom = nStart == std::string::npos ? 0 : nStart + 1;
            strDesc += (strDesc.empty() ? "" : " ") + strAsc.substr(nFrom, nEnd - nFrom);
            nEnd = nStart;
        }
        EXPECT_EQ(Rows(c.nCol), strDesc);
    }
    // The description column compares as dates too: its texts are equal,
    // and the order stays.
    const std::string strBefore = Rows();
    // The order to be kept is the one left by the descending sort on the finish date, with P1's
    // rows last, so a fall back to the order by code would show.
    m_pDlg->List().ClickColumn(3);
    EXPECT_EQ(Rows(), strBefore);
    m_pDlg->DestroyWindow();
}

TEST_F(CPerSubscriptionOrderDlgTest, OrderTableSectionsAndSumsInBothBuilds)
{
    for (unsigned nBuild : {0u, 0x200u})
    {
        SCOPED_TRACE(nBuild);
        Open(nBuild);
        Choose(nBuild ? IDC_215_ONE_SUPPLIER : IDC_215_ALL_SUPPLIERS, nBuild ? "ABC" : "", false, "", "",
               IDC_215_ALL_TYPES);
        m_pDlg->OnGenerate();
        if (nBuild)
        {
            Choose(IDC_215_ONE_SUPPLIER, "XYZ", false, "", "", IDC_215_ALL_TYPES);
            // A second Generate starts a new list; keep ABC's rows by adding
            // XYZ's through a list of all suppliers instead.
            Choose(IDC_215_ALL_SUPPLIERS, "", false, "", "", IDC_215_ALL_TYPES);
            // All five subscriptions are listed again, so both builds go on from the same rows and
            // share the expected values below.
            m_pDlg->OnGenerate();
        }
        ASSERT_EQ(Rows(), "P1-1 P1-2 P2-1 P2-3 P3-1");
        // PreReport comes before the views are asked for, because they read the order table made
        // from the listed rows.
        ASSERT_TRUE(m_pDlg->PreReport());

        CDBViewOuter* pSuppliers = m_pDlg->GetDBFile("SUPPCODE");
        ASSERT_NE(pSuppliers, nullptr);
        std::string strForms;
        // The supplier view drives the walk: SUPPLIER_NAME, the lines and the totals all answer
        // for the supplier it stands on.
        for (int bOn = pSuppliers->GoTop(); bOn; bOn = pSuppliers->Skip())
        {
            strForms += pSuppliers->GetString("SUPCODE").str() + "[" + m_pDlg->Retrieve("SUPPLIER_NAME").str() + ":";
            // Fetched again for each supplier, so that the lines belong to the current one.
            CDBViewOuter* pLines = m_pDlg->GetDBFile("SUPPLIER_SUBSCRIPTIONS");
            ASSERT_NE(pLines, nullptr);
            // P1-1 and P1-2 share one period and become one line: 2 + 1 copies and 10.25 + 4.50 =
            // 14.75. P2-1 and P2-3 have different periods and stay two lines of 1.15. The
            // supplier's totals are then 3 + 1 + 1 = 5 copies and 14.75 + 1.15 + 1.15 = 17.05.
            for (int bLine = pLines->GoTop(); bLine; bLine = pLines->Skip())
                strForms += " " + pLines->GetString("PERCODE").str() + "x" + m_pDlg->Retrieve("COMBINED_COPIES").str() +
                            "=" + m_pDlg->Retrieve("COMBINED_TOTALCOST").str();
            // The totals are asked after the lines, as the layout does.
            strForms += " | " + m_pDlg->Retrieve("TOTALCOPIES").str() + " " + m_pDlg->Retrieve("TOTALCOST").str() + "]";
        }
        // AB has no lines beside ABC's: no section. P1's two subscriptions
        // are one line with their copies and costs summed.
        EXPECT_EQ(strForms, "ABC[Acme Subscriptions: P1x3=14.75 P2x1=1.15 P2x1=1.15 | 5 17.05]"
                            "XYZ[Xylo News: P3x3=12.50 | 3 12.50]");
        // The other two sections give every line of their supplier.
        CDBViewOuter* pDel = m_pDlg->GetDBFile("SUPPCODE_DEL");
        // Puts this section on its first supplier, ABC. Both the lines and the name read next
        // depend on that position.
        ASSERT_TRUE(pDel->GoTop());
        EXPECT_EQ(Walk(m_pDlg->GetDBFile("SUPPLIER_SUBSCRIPTIONS_DEL"), {"PERCODE", "SUBNUMBER", "COPIES"}),
                  "P1/1/2 P1/2/1 P2/1/1 P2/3/1");
        EXPECT_EQ(m_pDlg->Retrieve("SUPPLIER_NAME_DEL"), CText("Acme Subscriptions"));
        EXPECT_EQ(m_pDlg->GetDBFile("NO_SUCH_VIEW"), nullptr);
        EXPECT_EQ(m_pDlg->Retrieve("OPERATOR_NAME"), CText("Jo Smith"));

        // Links of a line and the key's parts.
        CSubOrderView* pOrder = m_pDlg->GetOrderView();
        // With a prefix still set, the view would keep to the lines of one supplier; without any,
        // GoTop reaches the first line of the table.
        pOrder->ClearKeyPrefixes();
        ASSERT_TRUE(pOrder->GoTop());
        // The second argument 0 keeps the field's full width: six characters for PERCODE, and two
        // for SUBNUMBER with the number on the right.
        EXPECT_EQ(pOrder->GetString("PERCODE", 0), CText("P1    "));
        EXPECT_EQ(pOrder->GetString("PeriodCode->TITLE"), CText("Monthly Maths"));
        EXPECT_EQ(pOrder->GetString("SUBNUMBER", 0), CText(" 1"));
        // The arrow reads a field of the linked record, here the copies of P1-1 itself and not the
        // combined 3.
        EXPECT_EQ(pOrder->GetLong("LPersub->COPIES"), 2);
        EXPECT_EQ(pOrder->GetString("FINISH"), CText("20251231"));
        // The parts are filled up to their field widths: 6 for the periodical and 8 for each date
        // leave 10 for the supplier, 32 in all.
        EXPECT_EQ(pOrder->Key("ABC", "P1", "20250101", "20251231").GetLength(), 32);
        pOrder->SetKeyPrefix(0, "ABC");
        // The prefix already supplies the first of the four parts, so only three may follow. A
        // fourth is one too many and gives an empty key.
        EXPECT_EQ(pOrder->Key("P1", "20250101", "20251231", "x"), CText());
        // Answering No keeps the subscriptions unrenewed, so the second build finds the same five
        // rows.
        m_user.ExpectMessageBox(kProceed, IDNO);
    m_pDlg->PostReport();
        // The window goes before the object that owns it, and both before the next Open changes
        // the build number.
        m_pDlg->DestroyWindow();
        m_pDlg.reset();
    }
}

TEST_F(CPerSubscriptionOrderDlgTest, ThreeLinesOfOneFifteenTotalThreeFortyFive)
{
    // The fixture already has P4-1 and P4-2, neither of which is listed, so the new subscriptions
    // take numbers 3 and 4.
    AddSubscription("P4", 3, "1", "1.15", "20250101", "12", "M");
    AddSubscription("P4", 4, "1", "1.15", "20250201", "12", "M");
    Open(0);
    Choose(IDC_215_ONE_SUPPLIER, "ABC", false, "", "", IDC_215_ALL_TYPES);
    m_pDlg->OnGenerate();
    // Keep P2-1 and the two new ones.
    for (int i = m_pDlg->List().GetItemCount() - 1; i >= 0; --i)
    {
        const CText strRow = m_pDlg->List().GetItemText(i, 0);
        // Generate has selected the whole list, so the rows to keep must be deselected explicitly.
        // Row texts keep their padding, hence "P2    -1".
        m_pDlg->List().SetSelected(i, strRow != CText("P2    -1") && strRow.Left(2) != CText("P4"));
    }
    m_pDlg->OnDelete();
    ASSERT_EQ(m_pDlg->List().GetItemCount(), 3);
    ASSERT_TRUE(m_pDlg->PreReport());
    // The total belongs to the supplier the first view stands on, so both views are positioned
    // before it is asked for.
    ASSERT_TRUE(m_pDlg->GetDBFile("SUPPCODE")->GoTop());
    ASSERT_TRUE(m_pDlg->GetDBFile("SUPPLIER_SUBSCRIPTIONS")->GoTop());
    // 1.15 has no exact binary form, and three of them added as doubles come out just below 3.45.
    // A total cut off after two decimals would print 3.44.
    EXPECT_EQ(m_pDlg->Retrieve("TOTALCOST"), CText("3.45"));
    m_user.ExpectMessageBox(kProceed, IDNO);
    m_pDlg->PostReport();
    m_pDlg->DestroyWindow();
}

} // namespace
