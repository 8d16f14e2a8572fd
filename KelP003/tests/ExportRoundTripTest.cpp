// A satellite's transaction log exported by worker 1056, in UTF-16 and in
// a byte locale, and replayed by import circulation at a central library
// through the real chains: the central library ends with the satellite's
// loans, renewal, return and reservation - and a return's borrower does not
// lend the item back.
#include "ImportCirculationSupport.h"

#include "circulation/1056Component.h"

#include "LocaleTextFile.h"
#include "QORDB32/Clock.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LCirtrns.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LReserve.h"
#include "win/Path.h"

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace importtest;

namespace
{

class ExportRoundTripTest : public CImportTest
{
protected:
    void SetUp() override
    {
        CImportTest::SetUp();
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
    }

    void TearDown() override
    {
        CImportTest::TearDown();
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }

    // The central library, as the satellite started from.
    void FillCentral()
    {
        m_library.AddBorrowerCategory("A");
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddDueDateRule("A", "A", 14);
        m_library.AddBorrower("B1");
        m_library.AddBorrower("B2");
        m_library.AddTitle("T1", "Rivers of the world");
        for (const char* pszCopy : {"C1", "C2", "C3"})
            m_library.AddCopy(pszCopy, "T1");
        m_library.AddLoan("C2", "B1", CDate(20, 3, 2027));
        m_library.AddLoan("C3", "B2", CDate(20, 3, 2027));
    }

    // At a satellite: its log holds a loan, a renewal, a return (naming the
    // borrower who had the item) and a reservation, as the desk's workers
    // record them; the export is written into strFile.
    static void ExportAtSatellite(unsigned long nLocale, const std::string& strFile)
    {
        CTestLibrary satellite;
        satellite.SetParameter("MCMobile", "T");
        const struct
        {
            const char* pszCommand;
            const char* pszBorrower;
            const char* pszItem;
            const char* pszType;
        } aRecords[] = {{"LOAN", "B1", "C1", " "},
                        {"LOAN", "B1", "C2", " "},
                        {"RETURN", "B2", "C3", " "},
                        {"RESERVE", "B2", "C2", "R"}};
        {
            CLCirtrns log;
            log.MustUse(1, 1);
            for (const auto& r : aRecords)
            {
                ASSERT_TRUE(log.AppendBlank());
                log.Replace("COMMAND", r.pszCommand);
                log.Replace("BORRCODE", r.pszBorrower);
                log.Replace("BARCODE", r.pszItem);
                log.Replace("TYPE", r.pszType);
                log.ReplaceRecord();
            }
        }
        CLCirtrns log;
        ASSERT_TRUE(log.Use(2, 1));
        C1056Component worker;
        worker.SetTargetFile(strFile.c_str());
        worker.SetLocale(nLocale);
        worker.SetSource(&log);
        ASSERT_TRUE(worker.Do(true));
        ASSERT_EQ(worker.m_bSucceeded, 1) << worker.GetReason().str();
    }

    // Back to the central library once the satellite's is gone.
    void ReturnToCentral()
    {
        CPath::SetHome(m_library.GetHome().c_str());
        CQorControl::m_sParams.Reset();
        m_library.SetToday(10, 3, 2027);
        m_library.SetOperator("OP", 1, "STAFF");
    }

    void RoundTrip(unsigned long nLocale)
    {
        const std::string strFile = m_library.GetHome() + "/SCExport.dat";
        ExportAtSatellite(nLocale, strFile);
        ReturnToCentral();
        FillCentral();
        Open();
        m_pDlg->m_editDate.SetWindowText(CDate(9, 3, 2027));
        m_pDlg->m_editUnauthDue.SetWindowText(CDate(17, 3, 2027));
        ChooseFile(strFile);
        // Import asks whether to go on with a UTF-16 file on a byte-locale
        // system: the operator says yes.
        if (nLocale == CLocaleTextFile::LOCALE_UTF16)
            m_user.AnswerMessageBox(IDYES);
        ASSERT_TRUE(Process());
        m_user.ForgetScript();

        CLoanBarcode loans;
        loans.MustUse(0, 1);
        ASSERT_TRUE(loans.Seek(loans.Key("C1")));
        EXPECT_EQ(loans.GetString("BORRCODE").str(), "B1");
        ASSERT_TRUE(loans.Seek(loans.Key("C2")));
        EXPECT_EQ(loans.GetString("BORRCODE").str(), "B1");
        EXPECT_EQ(loans.GetLong("RENEWED"), 1);
        EXPECT_FALSE(loans.Seek(loans.Key("C3"))) << "the returned item was lent again to "
                                                  << loans.GetString("BORRCODE").str();
        CRsvBorrower reservations;
        reservations.MustUse(0, 1);
        EXPECT_TRUE(reservations.Seek(reservations.Key("B2"))) << "the reservation for B2";
        // The renewal's note is the only row: no "Unexpected borrower code"
        // after the return.
        EXPECT_EQ(Rows(), std::vector<std::string>{
                              "LOAN|C2|B1|Item already on loan to this borrower and due back in 11 day(s)."});
    }
};

TEST_F(ExportRoundTripTest, Utf16FileReplaysAtTheCentralSite)
{
    RoundTrip(CLocaleTextFile::LOCALE_UTF16);
}

TEST_F(ExportRoundTripTest, ByteLocaleFileReplaysAtTheCentralSite)
{
    RoundTrip(1033);
}

} // namespace
