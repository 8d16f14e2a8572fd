// The automatic circulation of received copies: copies paired with lists,
// the borrowers "820" names, and the loans "821" writes on OK.
#include "ReceiveFixture.h"

#include "AutoCirculationListDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "VUMAX32/LLoan.h"
#include "outside/CirculationList.h"
#include "testing/PdfReport.h"

using namespace kel201test;

namespace
{

// Runs the circulation dialog over the lists of periodical PER001 with given barcodes, then checks
// the lines it showed and the loans it left. Circulate keeps the shown lines in m_aLines while the
// dialog is open and ends it with OK or Cancel. Loans reads the loan table afterwards, so a pair
// that was shown can be told from one that was lent.
class CAutoCirculationTest : public CReceiveTest
{
protected:
    CAutoCirculationTest()
    {
        for (const char* pszBarcode : {"P100", "P101", "P102"})
            m_library.AddCopy(pszBarcode, "0000042", {{"LOANSTATUS", "N"}});
    }
    // One test replaces the factory for "820" with an empty one. The registration is repeated
    // after each test so that the next does not inherit that.
    ~CAutoCirculationTest() override { CNextOnCircListStandIn::Register(); }

    // Circulates the barcodes over PER001's lists; the dialog answers
    // nAnswer and its lines are kept.
    void Circulate(const std::vector<CText>& aBarcodes, INT_PTR nAnswer)
    {
        CLPercirc lists;
        ASSERT_TRUE(lists.Use(0, 1));
        // Limits the view to the places of PER001 before the dialog walks it.
        lists.SetKeyPrefix(0, "PER001");
        lists.SetMode(9);
        m_aLines.clear();
        m_user.OnModal(IDD_AUTO_CIRCULATION, [&](CWnd* pWnd) -> INT_PTR {
            auto* pList = GetDlgItemAs<CListBox>(pWnd, IDC_AUTO_LIST);
            for (int i = 0; i < pList->GetCount(); ++i)
            {
                CText str;
                pList->GetText(i, str);
                m_aLines.push_back(str.str());
            }
            return nAnswer;
        });
        CAutoCirculationListDlg dlg;
        dlg.Circulate(CText("PER001"), aBarcodes, lists);
    }
    static std::string Shown(const char* pszItem, const char* pszBorrower)
    {
        CBorrBarcode borrowers;
        EXPECT_TRUE(borrowers.Use(0, 1));
        EXPECT_TRUE(borrowers.Seek(borrowers.Key(pszBorrower)));
        // The expected line is built from the borrower's own record, so it follows the names in
        // the fixture instead of repeating them.
        return std::string(pszItem) + "\t" + borrowers.GetString("BORROWER_NAME_ROLLCLASS").str();
    }
    // The loans, "item>borrower PERCODE/PERLIST".
    static std::vector<std::string> Loans()
    {
        std::vector<std::string> a;
        CLLoan loans;
        EXPECT_TRUE(loans.Use(0, 1));
        for (int bOn = loans.GoTop(); bOn; bOn = loans.Skip(1))
            a.push_back(loans.GetString("BARCODE").str() + ">" + loans.GetString("BORRCODE").str() + " " +
                        loans.GetString("PERCODE").str() + "/" + loans.GetString("PERLIST").str());
        return a;
    }

    std::vector<std::string> m_aLines;
};

TEST_F(CAutoCirculationTest, EachListTakesOneCopyAndOkLendsThePairs)
{
    // P100 goes to list 0, whose first borrower is B1, and P101 to list 1 with B3. P102 finds no
    // list left and gets neither a line nor a loan.
    Circulate({CText("P100"), CText("P101"), CText("P102")}, IDOK);
    // Two lists: the third copy is not circulated.
    EXPECT_EQ(m_aLines, (std::vector<std::string>{Shown("P100", "B1"), Shown("P101", "B3")}));
    EXPECT_EQ(Loans(), (std::vector<std::string>{"P100>B1 PER001/0", "P101>B3 PER001/1"}));
    ExpectNoMessageBoxes(m_user);
}

TEST_F(CAutoCirculationTest, OneCopyOverThreeListsMakesOnePairAndCancelLendsNothing)
{
    // A third list, number 2, is added. With one copy only the first list is served, and after
    // Cancel the pair has been shown but no loan is written.
    AddPlace("PER001", 2, 1, "B2");
    Circulate({CText("P100")}, IDCANCEL);
    EXPECT_EQ(m_aLines, (std::vector<std::string>{Shown("P100", "B1")}));
    EXPECT_TRUE(Loans().empty());
}

TEST_F(CAutoCirculationTest, WithoutTheNextOnListFinderEachCopyGetsAMessageAndNoBorrower)
{
    // With an empty factory "820" cannot be started. Each copy still gets a line, with blanks for
    // the borrower.
    CMenuComponents::RegisterFactory("820", {});
    // Two for "820", then "821" refuses each copy without a borrower.
    m_user.AnswerMessageBox(IDOK).AnswerMessageBox(IDOK).AnswerMessageBox(IDOK).AnswerMessageBox(IDOK);
    Circulate({CText("P100"), CText("P101")}, IDOK);
    const std::string strBlank(14, ' ');
    EXPECT_EQ(m_aLines, (std::vector<std::string>{"P100\t" + strBlank, "P101\t" + strBlank}));
    const auto aBoxes = m_user.MessageBoxes();
    // An ASSERT, because the loops below index up to the fourth box.
    ASSERT_EQ(aBoxes.size(), 4u);
    for (int i : {0, 1})
        EXPECT_EQ(aBoxes[i].strText + "|" + aBoxes[i].strCaption,
                  "Next on list finder was unable to be started|Error attempting to find next on list");
    for (int i : {2, 3})
    {
        // Tests that the text starts with this line; what follows it is not checked.
        EXPECT_EQ(aBoxes[i].strText.rfind("Lend issue processor failed\r\n", 0), 0u) << aBoxes[i].strText;
        EXPECT_EQ(aBoxes[i].strCaption, "Error attempting to lend issue");
    }
    EXPECT_TRUE(Loans().empty());
}

} // namespace
