// The desk's data entry: command tails dropped, command words only while
// their button can be used, the self-circulation typing time-out and exit
// barcode, and borrowers loaded from any mode but returns.
#include "CirculateDlgTestSupport.h"

#include "QORDB32/Clock.h"
#include "QORDB32/QorException.h"

using namespace desktest;

namespace
{

class CDeskEntryTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_library.SetParameter("AllowLoan", "STAFF");
        m_library.AddBorrower("B1");
    }
};

TEST_F(CDeskEntryTest, TailsOfCommandWordsAndEmptyEntriesAreDropped)
{
    CCirculateDlg& desk = OpenDesk();
    for (const char* pszEntry : {"VERRIDE", "E", "NEW", "INISH", ""})
    {
        SCOPED_TRACE(pszEntry);
        Scan(pszEntry);
        EXPECT_EQ(desk.GetQueuedInputCount(), 0u);
        EXPECT_EQ(desk.GetMessageText(), "");
        EXPECT_EQ(desk.GetBorrowerState(), 0);
    }
}

TEST_F(CDeskEntryTest, CommandWordOfAHiddenButtonIsABarcode)
{
    // The self-circulation desk hides Fine and Dispatch.
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_LOANS, 1);
    for (const char* pszWord : {"FINE", "DISPATCH"})
    {
        SCOPED_TRACE(pszWord);
        Scan(pszWord);
        EXPECT_EQ(desk.GetMessageText(), "Barcode  " + std::string(pszWord) + "  is invalid.");
        EXPECT_EQ(desk.GetMode(), CCirculateDlg::MODE_LOANS);
    }
    Scan("RETURN");
    EXPECT_EQ(desk.GetMode(), CCirculateDlg::MODE_LOANS); // Return hidden too: AllowRetn is empty
}

TEST_F(CDeskEntryTest, ModeWordSwitchesModeWhenItsButtonIsUsable)
{
    CCirculateDlg& desk = OpenDesk();
    Scan("RETURN");
    EXPECT_EQ(desk.GetMode(), CCirculateDlg::MODE_RETURNS);
    Scan("LOAN");
    EXPECT_EQ(desk.GetMode(), CCirculateDlg::MODE_LOANS);
}

TEST_F(CDeskEntryTest, SelfCirculationDropsTextTypedTooSlowly)
{
    m_library.SetParameter("EnterBarc", "2");
    struct SCase
    {
        std::int64_t nSeconds; // from the first key to Search
        int nState;
    };
    const SCase aCases[] = {{1, 7}, {2, 0}, {30, 0}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.nSeconds);
        CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_LOANS, 1);
        const std::int64_t t0 = CClock::Now();
        CClock::SetNow(t0);
        desk.GetEntryEdit().SetWindowText("B1");
        desk.OnDataEntryChanged(); // the first key, as the edit reports it
        CClock::SetNow(t0 + c.nSeconds);
        desk.OnSearch();
        EXPECT_EQ(desk.GetBorrowerState(), c.nState);
        EXPECT_EQ(desk.GetEntryEdit().GetWindowTextString(), "");
        m_pDesk.reset();
    }
}

TEST_F(CDeskEntryTest, ExitBarcodeClosesTheSelfCirculationDesk)
{
    m_library.SetParameter("ExitBC", "GOODBYE");
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_LOANS, 1);
    Scan("B1");
    Scan("GOODBYE");
    EXPECT_FALSE(desk.IsOpen());
}

TEST_F(CDeskEntryTest, BorrowerLoadsInEveryModeButReturns)
{
    for (int nMode : {CCirculateDlg::MODE_LOANS, CCirculateDlg::MODE_RESERVATIONS, CCirculateDlg::MODE_FINES,
                      CCirculateDlg::MODE_BOOKINGS})
    {
        SCOPED_TRACE(nMode);
        CCirculateDlg& desk = OpenDesk(nMode);
        Scan("B1");
        EXPECT_EQ(desk.GetBorrower(), "B1");
        m_pDesk.reset();
    }
}

TEST_F(CDeskEntryTest, ReturnsModeReturnsWithoutClassifyingAndAFailedStartFreesTheQueue)
{
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
    // A borrower's barcode is returned like any item: here no return chain
    // can start, so the start's failure reaches the operator.
    try
    {
        Scan("B1");
        ADD_FAILURE() << "the return started";
    }
    catch (const CQorException& e)
    {
        EXPECT_STREQ(e.what(), "Unable to create component: 2100");
        EXPECT_STREQ(e.GetCaption(), "Loan failure");
    }
    EXPECT_EQ(desk.GetBorrower(), "");
    EXPECT_FALSE(desk.IsBusy());
    EXPECT_EQ(desk.GetQueuedInputCount(), 0u);
}

} // namespace
