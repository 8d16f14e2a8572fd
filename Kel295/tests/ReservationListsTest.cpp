// The lists of the reservations list over the fixture: copy and title
// reservations with their candidate copies, ranks and the rank list, one
// line per end date, borrower and title, the reservations available and
// not filled, the reserved titles on loan, and the table's links.
#include "ReservationFixture.h"

#include "VUMAX32/LBaritem.h"

#include <algorithm>

using namespace kel295test;

namespace
{

class CReservationListsTest : public CReservationFixture
{
protected:
    // Every record of the retrieve list in order 2, whatever the list
    // shows.
    std::vector<std::string> AllRecords()
    {
        CReservationTempView* pTable = m_pDlg->GetTable();
        pTable->SetUnique(0);
        pTable->SetSwitches(false, false, false);
        return Lines(pTable);
    }
};

} // namespace

TEST_F(CReservationListsTest, CopyAndTitleReservationsAndTheirCandidates)
{
    Reserve("B1", "T1", "C13", Day(1, 5, 2024), Day(31, 5, 2024));  // a copy: whatever its state
    Reserve("B2", "T1", "", Day(2, 5, 2024), Day(30, 5, 2024));     // a title
    Reserve("B3", "T1", "", Day(3, 5, 2024), Day(29, 5, 2024));     // a category without loan rules
    Reserve("B1", "T3", "", Day(1, 4, 2024), Day(29, 5, 2024));     // reserved before the range
    Open();
    Set(IDC_295_FROM, "01/05/2024");
    Set(IDC_295_TO, "15/05/2024");
    ASSERT_EQ(m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE"), m_pDlg->GetTable());
    // Order 2: end date, borrower, title, due date; ranks within T1 by due
    // date, the records without one first in the order they were made.
    // T1's candidates of B2:
    // C11 on the shelf, C12 on loan although missing; C13 (D) and C14 (no
    // status) on the shelf are none. B3 may borrow no copy: a bare line.
    EXPECT_EQ(AllRecords(), (std::vector<std::string>{
                                "B3||||||3",
                                "B2|C11|A||||2",
                                "B2|C12|M|L1|Lee, Al|20/06/2024|4",
                                "B1|C13|D||||1",
                            }));
    CReservationTempView* pTable = m_pDlg->GetTable();
    ASSERT_TRUE(pTable->GoTop());
    EXPECT_EQ(pTable->GetString("BORRNAME"), CText()) << "the bare line names nobody";
    ASSERT_TRUE(pTable->Skip(1));
    EXPECT_EQ(pTable->GetString("BORRNAME"), CText("BROWN, AL"));
    EXPECT_EQ(pTable->GetDate("EXPIRY"), CDate(30, 5, 2024));
    EXPECT_EQ(pTable->GetDate("RESERVDATE"), CDate(2, 5, 2024));
}

// A list is written in one transaction: one that fails part-way leaves
// the list of the last build whole, not a part of the new one.
TEST_F(CReservationListsTest, AListThatFailsPartWayLeavesTheLastListWhole)
{
    Reserve("B1", "T1", "C13", Day(1, 5, 2024), Day(31, 5, 2024));
    Reserve("B2", "T1", "", Day(2, 5, 2024), Day(30, 5, 2024));
    Open();
    Set(IDC_295_FROM, "01/05/2024");
    Set(IDC_295_TO, "15/05/2024");
    ASSERT_EQ(m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE"), m_pDlg->GetTable());
    // In any order: the failed build leaves the view in an order of its own.
    auto sorted = [](std::vector<std::string> vec) {
        std::sort(vec.begin(), vec.end());
        return vec;
    };
    const std::vector<std::string> vecLast = sorted(AllRecords());
    ASSERT_EQ(vecLast.size(), 3u);
    CDBView::ThrowOnAppendForTest(kReservationFile, 1);
    EXPECT_ANY_THROW((void)m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE"));
    CDBView::ThrowOnAppendForTest(kReservationFile, -1);
    EXPECT_EQ(sorted(AllRecords()), vecLast);
}

TEST_F(CReservationListsTest, RanksByDueDateAndTheRankList)
{
    // Two reservations of T2, whose two copies are out: due the 10th (L1)
    // and the 3rd (L2).
    Reserve("B1", "T2", "", Day(1, 5, 2024), Day(31, 5, 2024));
    Reserve("B2", "T2", "", Day(2, 5, 2024), Day(30, 5, 2024));
    Open();
    Set(IDC_295_FROM, "01/05/2024");
    (void)m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE");
    std::vector<std::string> vecRanks;
    CReservationTempView* pTable = m_pDlg->GetTable();
    pTable->SetUnique(0);
    pTable->SetOrderTo(4);
    for (int bOn = pTable->GoTop(); bOn; bOn = pTable->Skip(1))
        vecRanks.push_back(pTable->GetString("BARCODE").str() + " " + std::to_string(pTable->GetLong("RANK")));
    ASSERT_EQ(vecRanks.size(), 4u);
    EXPECT_EQ(vecRanks[0].substr(0, 3), "C22");
    EXPECT_EQ(vecRanks[1].substr(0, 3), "C22");
    EXPECT_EQ(vecRanks[2].substr(0, 3), "C21");
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(vecRanks[i].back(), static_cast<char>('1' + i)) << vecRanks[i];

    // The rank list: the borrower who has the first-ranked copy, once.
    CDBViewOuter* pRank = m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE_RANK");
    std::vector<std::string> vecHolders;
    for (int bOn = pRank->GoTop(); bOn; bOn = pRank->Skip(1))
    {
        vecHolders.push_back(pRank->GetString("LOANCODE").str());
        EXPECT_EQ(Lines(m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE_RANK_COPY")).size(), 1u);
    }
    EXPECT_EQ(vecHolders, (std::vector<std::string>{"L2"}));

    // Each reservation's line and its candidate copies.
    CDBViewOuter* pList = m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE");
    std::vector<std::string> vecLines;
    for (int bOn = pList->GoTop(); bOn; bOn = pList->Skip(1))
    {
        std::string str = pList->GetString("BORRCODE").str() + ":";
        for (const std::string& strCopy : Lines(m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE_COPY")))
            str += " " + strCopy.substr(strCopy.find('|') + 1, 3);
        vecLines.push_back(str);
    }
    EXPECT_EQ(vecLines, (std::vector<std::string>{"B2: C22 C21", "B1: C22 C21"}));
}

// A title reserved by two borrowers is read once a list, and again by the
// next list; a title not on file has no candidate, only its bare line.
TEST_F(CReservationListsTest, ATitleReservedTwiceAndATitleNotOnFile)
{
    Reserve("B1", "T3", "", Day(1, 5, 2024), Day(31, 5, 2024));
    Reserve("B2", "T3", "", Day(2, 5, 2024), Day(31, 5, 2024));
    Reserve("B1", "T9", "", Day(3, 5, 2024), Day(31, 5, 2024));
    Open();
    Set(IDC_295_FROM, "01/05/2024");
    (void)m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE");
    EXPECT_EQ(AllRecords(), (std::vector<std::string>{"B1|C31|A||||1", "B1||||||1", "B2|C31|A||||2"}));
    {
        CCopyBarcode copies;
        ASSERT_TRUE(CLibraryBuilder::ChangeRecord(copies, "C31", {{"STATUS", "D"}}));
    }
    (void)m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE");
    EXPECT_EQ(AllRecords(), (std::vector<std::string>{"B1||||||1", "B1||||||1", "B2||||||2"}))
        << "C31 cannot be fetched now";
}

TEST_F(CReservationListsTest, OneLinePerEndDateBorrowerAndTitle)
{
    Reserve("B1", "T1", "", Day(1, 5, 2024), Day(31, 5, 2024));
    Reserve("B1", "T3", "", Day(1, 5, 2024), Day(31, 5, 2024));
    Reserve("B2", "T3", "", Day(1, 5, 2024), Day(20, 5, 2024));
    Reserve("B2", "T3", "", Day(2, 5, 2024), Day(25, 5, 2024));
    Reserve("B2", "T2", "", Day(2, 5, 2024), Day(25, 5, 2024), true);  // available: not to retrieve
    Open();
    Set(IDC_295_FROM, "01/05/2024");
    CDBViewOuter* pList = m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE");
    std::vector<std::string> vecLines;
    for (int bOn = pList->GoTop(); bOn; bOn = pList->Skip(1))
        vecLines.push_back(pList->GetString("BORRCODE").str() + " " + pList->GetString("BRLK").str() + " " +
                           pList->GetDate("EXPIRY").Export(-2).str());
    EXPECT_EQ(vecLines, (std::vector<std::string>{"B2 T3 20/05/2024", "B2 T3 25/05/2024", "B1 T1 31/05/2024",
                                                  "B1 T3 31/05/2024"}));
}

TEST_F(CReservationListsTest, AvailableAndNotFilled)
{
    Reserve("B1", "T2", "", Day(1, 5, 2024), Day(31, 5, 2024));         // all copies out: the 3rd
    Reserve("B2", "T1", "", Day(2, 5, 2024), Day(31, 5, 2024));         // a copy on the shelf: none
    Reserve("B2", "T2", "C21", Day(3, 5, 2024), Day(31, 5, 2024));      // the copy's due date
    Reserve("B1", "T3", "C31", Day(4, 5, 2024), Day(31, 5, 2024), true);  // available
    Reserve("B3", "T4", "", Day(5, 6, 2024), Day(30, 6, 2024), true);   // after the range
    Open();
    Set(IDC_295_FROM, "01/05/2024");
    Set(IDC_295_TO, "31/05/2024");
    EXPECT_EQ(Lines(m_pDlg->GetDBFile("RESERVATION")), (std::vector<std::string>{"B1|C31|||||0"}));
    EXPECT_EQ(Lines(m_pDlg->GetDBFile("RESERVATIONS_NOT_FILLED")),
              (std::vector<std::string>{"B1|||||03/06/2024|0", "B2||||||0", "B2|C21||||10/06/2024|0",
                                        "B1|C31|||||0"}));
    // The available reservation is in no list to retrieve.
    (void)m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE");
    for (const std::string& str : AllRecords())
        EXPECT_NE(str.substr(0, 6), "B1|C31") << str;
}

TEST_F(CReservationListsTest, AfterTheRankListAvailableReservationsReadInOrderOne)
{
    Reserve("B1", "T2", "", Day(1, 5, 2024), Day(31, 5, 2024));
    Reserve("B2", "T3", "C31", Day(2, 5, 2024), Day(31, 5, 2024), true);
    Reserve("B1", "T1", "C11", Day(3, 5, 2024), Day(31, 5, 2024), true);
    Open();
    Set(IDC_295_FROM, "01/05/2024");
    ASSERT_FALSE(Lines(m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE_RANK")).empty());
    CDBViewOuter* pAvailable = m_pDlg->GetDBFile("RESERVATION");
    EXPECT_EQ(pAvailable->GetOrder(), 1);
    EXPECT_EQ(pAvailable->GetUnique(), 0);
    EXPECT_EQ(Lines(pAvailable), (std::vector<std::string>{"B2|C31|||||0", "B1|C11|||||0"}));
}

TEST_F(CReservationListsTest, OneLoanOfEachReservedTitle)
{
    Reserve("B1", "T2", "", Day(1, 5, 2024), Day(31, 5, 2024));
    Reserve("B2", "T1", "C11", Day(1, 5, 2024), Day(31, 5, 2024));
    Open();
    CReservedOnLoanView* pOnLoan = m_pDlg->GetOnLoanView();
    EXPECT_EQ(Lines(m_pDlg->GetDBFile("ONLOAN")).size(), 0u) << "the filter is on only while a report runs";
    ASSERT_TRUE(m_pDlg->PreReport());
    for (int nRun = 0; nRun < 2; ++nRun)
    {
        SCOPED_TRACE(nRun);
        CDBViewOuter* pView = m_pDlg->GetDBFile("ONLOAN");
        ASSERT_EQ(pView, pOnLoan);
        std::vector<std::string> vecCopies;
        for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
            vecCopies.push_back(pView->GetString("BARCODE").str());
        // T1 (C12 out), T2 (C21 and C22 out, one shown); T4 is not reserved.
        EXPECT_EQ(vecCopies, (std::vector<std::string>{"C12", "C21"}));
    }
    m_pDlg->PostReport();
}

TEST_F(CReservationListsTest, TheLinksOfTheTable)
{
    Reserve("B2", "T1", "", Day(2, 5, 2024), Day(30, 5, 2024));
    Open();
    Set(IDC_295_FROM, "01/05/2024");
    (void)m_pDlg->GetDBFile("RESERVATIONS_TO_RETRIEVE");
    CReservationTempView* pTable = m_pDlg->GetTable();
    pTable->SetUnique(0);
    pTable->SetOrderTo(4);
    ASSERT_TRUE(pTable->GoTop());
    ASSERT_TRUE(pTable->Skip(1));  // C12, out to L1
    ASSERT_EQ(pTable->GetString("BARCODE"), CText("C12"));
    EXPECT_EQ(pTable->GetString("CopyBarcode->STATUS"), CText("M"));
    EXPECT_EQ(pTable->GetString("CopyBarcode->ResBRLK->TITLE"), CText("First title"));
    EXPECT_EQ(pTable->GetString("BorrBarcode->SURNAME"), CText("Brown"));
    EXPECT_EQ(pTable->GetString("ResBRLK->TITLE"), CText("First title"));
    EXPECT_EQ(pTable->GetString("BorrLoanBarcode->SURNAME"), CText("Lee"));
    EXPECT_FALSE(pTable->GetDate("BorrLoanBarcode->EXPIRY").IsEmpty()) << "resolved like the other links";
    EXPECT_EQ(pTable->GetString("Nowhere->SURNAME"), CText());
    EXPECT_TRUE(pTable->GetDate("Nowhere->EXPIRY").IsEmpty());
    EXPECT_EQ(pTable->GetLong("Nowhere->RANK"), 0);
    // The shelf copy has no loan borrower.
    ASSERT_TRUE(pTable->GoTop());
    EXPECT_EQ(pTable->GetString("BorrLoanBarcode->SURNAME"), CText());
}
