// Import circulation's token grammar over small transaction files: which
// transactions each file starts and which error rows it writes. The chains
// are stand-ins that note what they were asked to do and end at once, so
// that the grammar is seen alone.
#include "ImportCirculationSupport.h"


#include "VUMAX32/LBorrow.h"

namespace importgrammartest
{


using namespace importtest;

namespace
{

class ImportGrammarTest : public CImportTest
{
protected:
    void SetUp() override
    {
        CImportTest::SetUp();
        UseNotingChains(m_started);
        m_library.AddBorrower("B1");
        m_library.AddBorrower("B2");
        m_library.AddTitle("T1", "Rivers");
        m_library.AddCopy("C1", "T1");
        m_library.AddCopy("C2", "T1");
    }

    // The base goes first: it closes the dialog and waits for the workers, which may still ask for
    // a factory or write to m_started.
    void TearDown() override
    {
        CImportTest::TearDown();
        EndNotingChains();
    }

    SStarted m_started;
};

// Both lists are compared whole, so order, duplicates and extra entries count; an empty list means
// nothing may be started or written.
struct SGrammarCase
{
    const char* pszName;
    std::string strFile;
    std::vector<std::string> started;
    std::vector<std::string> rows;
    const char* pszLine = "1";
    const char* pszColumn = "1";
    bool bMobile = false;
};

const std::string kPlaceholder = "*****0000*****";
// Fills the column of a *MODE* row that has no code: the barcode for a lone borrower, the borrower
// for a lone item.
const std::string kNoCode = "**************";

TEST_F(ImportGrammarTest, FilesStartTheirTransactionsAndWriteTheirRows)
{
    const SGrammarCase aCases[] = {
        {"a leading borrower lends nothing until LOAN",
         "B1\nC1\nLOAN\nB1\nC2\n",
         {"LOAN B1 C2"},
         {"*MODE*|" + kNoCode + "|B1|Borrower code without a leading command code - FINISH assumed",
          "*MODE*|C1|" + kNoCode + "|Resource barcode without a leading command code - FINISH assumed"}},
        {"items without a borrower go to the placeholder",
         "LOAN\nC1\nC2\n",
         {"LOAN " + kPlaceholder + " C1", "LOAN " + kPlaceholder + " C2"},
         {"LOAN|C1|" + kPlaceholder + "|BORROWER NOT ON FILE - ASSUMED *****0000*****",
          "LOAN|C2|" + kPlaceholder + "|BORROWER NOT ON FILE - ASSUMED *****0000*****"}},
        {"a borrower after a return switches to loans",
         "RETURN\nC1\nB2\nC2\n",
         {"RETURN C1", "LOAN B2 C2"},
         {"RETURN|" + kNoCode + "|B2|Unexpected borrower code - FINISH assumed"}},
        {"command words in lower case; barcodes rearranged; unknown codes",
         "loan\n b1 \nZZ9\nc1\nreturn\nZZ8\n",
         {"LOAN B1 C1"},
         {"LOAN|ZZ9|ZZ9|Invalid Barcode Number", "RETURN|ZZ8|ZZ8|Invalid Barcode Number"}},
        {"a type in lower case is no type",
         "RESERVE\nB1\nC1\nr\n",
         {"RESERVE B1 C1 copy"},
         {"Reserve|C1|B1|Reservation type not supplied.  Barcode assumed."}},
        {"R then C: two reservations of the same item",
         "RESERVE\nB1\nC1\nR\nC\n",
         {"RESERVE B1 C1 title", "RESERVE B1 C1 copy"},
         {}},
        {"no reservations at a satellite site",
         "RESERVE\nB1\nC1\n",
         {},
         {"*MODE*|RESERVE|RESERVE|Reservation mode not supported while in mobile site mode.",
          "*MODE*|" + kNoCode + "|B1|Borrower code without a leading command code - FINISH assumed",
          "*MODE*|C1|" + kNoCode + "|Resource barcode without a leading command code - FINISH assumed"},
         "1", "1", true},
        {"start line 3 and column 5",
         "xxxxZZ\nxxxxRETURN\nxxxxLOAN\n1234B1\nabcdC1\nC2\n",
         {"LOAN B1 C1"},
         {},
         "3", "5"},
        {"an empty line in the middle is passed over",
         "LOAN\r\nB1\r\n\r\n   \r\nC1\r\n\r\nC2",
         {"LOAN B1 C1", "LOAN B1 C2"},
         {}},
        {"FINISH ends the mode",
         "LOAN\nB1\nFINISH\nC1\n",
         {},
         {"*MODE*|C1|" + kNoCode + "|Resource barcode without a leading command code - FINISH assumed"}},
    };
    for (const SGrammarCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Set in each case, F as well as T, or the satellite case would leave its mode to the
        // cases after it.
        m_library.SetParameter("MCMobile", c.bMobile ? "T" : "F");
        {
            std::lock_guard lock(m_started.mutex);
            m_started.list.clear();
        }
        // A new dialog for each case, because mode and borrower outlive a run within the same
        // dialog.
        Open();
        EXPECT_TRUE(RunFile(c.strFile, c.pszLine, c.pszColumn));
        EXPECT_EQ(m_started.Get(), c.started);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(m_user.MessageBoxCount(), 0u);
        CloseDialog();
        m_user.ClearRecords();
    }
}

TEST_F(ImportGrammarTest, EachReservationOfACopyIsGivenItsCopysTitle)
{
    // C1 and C2 share T1, so a second title is needed to show a reservation that was given another
    // item's title.
    m_library.AddTitle("T2", "Kites");
    m_library.AddCopy("C3", "T2");
    Open();
    // The loan to the placeholder borrower commits before the reservations.
    ASSERT_TRUE(RunFile("LOAN\nC2\nRESERVE\nB1\nC3\nC\nRESERVE\nB2\nC1\nC\n"));
    EXPECT_EQ(m_started.Get(), (std::vector<std::string>{"LOAN " + kPlaceholder + " C2", "RESERVE B1 C3 copy",
                                                         "RESERVE B2 C1 copy"}));
    // As stored, padded to the field's width.
    EXPECT_EQ(m_started.Titles(), (std::vector<std::string>{"T2     ", "T1     "}));
}

TEST_F(ImportGrammarTest, ThePlaceholderBorrowerIsAddedOnce)
{
    Open();
    ASSERT_TRUE(RunFile("LOAN\nC1\nC2\nLOAN\nC1\n"));
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    ASSERT_TRUE(borrowers.Seek(borrowers.Key(kPlaceholder.c_str())));
    EXPECT_EQ(borrowers.GetString("SURNAME").str(), "**Import Circulation");
    EXPECT_EQ(borrowers.GetString("GIVENNAME").str(), "Unknown Borrower");
    long nCount = 0;
    // Records with the same key stand together in barcode order, so stepping on from the first
    // match until the barcode changes counts the duplicates.
    for (int bOn = borrowers.Seek(borrowers.Key(kPlaceholder.c_str())); bOn && borrowers.GetString("BARCODE").str() == kPlaceholder;
         bOn = borrowers.Skip(1))
        ++nCount;
    EXPECT_EQ(nCount, 1);
    EXPECT_EQ(m_started.Get().size(), 3u);
}

TEST_F(ImportGrammarTest, ModeAndBorrowerSurviveFromOneDirectRunToTheNext)
{
    Open();
    ChooseDirect();
    // Each token is a run of its own. LOAN and B1 start nothing by themselves; C1 and C2 become
    // loans only if both were remembered.
    for (const char* pszToken : {"LOAN", "B1", "C1", "C2"})
    {
        m_pDlg->m_editDirect.SetWindowText(pszToken);
        ASSERT_TRUE(Process()) << pszToken;
    }
    EXPECT_EQ(m_started.Get(), (std::vector<std::string>{"LOAN B1 C1", "LOAN B1 C2"}));
    EXPECT_EQ(m_pDlg->GetMode(), CImportCirculationDlg::MODE_LOAN);
    EXPECT_TRUE(Rows().empty());
}

} // namespace

} // namespace importgrammartest
