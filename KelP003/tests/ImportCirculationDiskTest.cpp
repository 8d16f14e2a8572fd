// Import circulation on a full disk, through the module's own chains: the
// run's first write (the file's name kept in the settings) once threw out of
// Process and left the dialog running for good, and a loan that met the
// full disk read "Unable to run component: 2091" and the next loan went on
// to fail the same way. The disk is filled where SQLite writes the
// library's files (testing/FullDisk.h).
#include "ImportCirculationSupport.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LLoan.h"
#include "testing/FullDisk.h"

#include <optional>

namespace importcirculationdisktest
{

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace importtest;

namespace
{

constexpr const char* kDiskFull =
    "The disk is full, so nothing was recorded. Free some space on the library's disk, then try again.";

class ImportCirculationDiskTest : public CImportTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CFullDisk::Install()); }

    void SetUp() override
    {
        CImportTest::SetUp();
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
        m_library.AddBorrowerCategory("A");
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddDueDateRule("A", "A", 14);
        m_library.AddBorrower("B1");
        m_library.AddTitle("T1", "Rivers of the world");
        for (const char* pszCopy : {"C1", "C2", "C3"})
            m_library.AddCopy(pszCopy, "T1");
    }

    void TearDown() override
    {
        m_pFull.reset();
        CImportTest::TearDown();
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }

    static std::string BorrowerOf(const char* pszItem)
    {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        return loans.Seek(loans.Key(pszItem)) ? loans.GetString("BORRCODE").str() : std::string();
    }

    // Idle, and Process back on once the idle timer has looked.
    bool IsReady()
    {
        return m_pDlg->GetState() == CImportCirculationDlg::STATE_IDLE &&
               PumpMessagesUntil([this] { return m_pDlg->m_btnProcess.IsWindowEnabled() != 0; }, kWaitMs);
    }

    std::optional<CFullDisk> m_pFull;
};

TEST_F(ImportCirculationDiskTest, AFullDiskAtTheRunsFirstWriteSaysSoAndTheDialogIsReadyAgain)
{
    Open();
    ChooseFile(WriteFile("trans.dat", "LOAN\nB1\nC1\n"));
    m_user.ExpectMessageBox(kDiskFull, IDOK, "Disk full", MB_ICONEXCLAMATION);
    m_pFull.emplace(m_library.GetDataDirectory() + "/library.db");
    ASSERT_TRUE(m_pFull->IsFull());
    Click(IDOK);
    m_pFull.reset();
    EXPECT_EQ(1u, m_user.MessageBoxCount());
    ASSERT_TRUE(IsReady());
    EXPECT_FALSE(m_pDlg->IsFileOpen());
    EXPECT_EQ("", BorrowerOf("C1"));

    // The disk has room again: the same file runs.
    ASSERT_TRUE(Process());
    EXPECT_EQ(1u, m_user.MessageBoxCount());
    EXPECT_EQ("B1", BorrowerOf("C1"));
    CSystemParameters otherDesk;
    EXPECT_NE(std::string::npos, otherDesk.GetMCTransInPath().str().find("trans.dat"));
}

TEST_F(ImportCirculationDiskTest, ALoanThatMeetsAFullDiskSaysSoOnceAndEndsTheRun)
{
    Open();
    ChooseFile(WriteFile("trans.dat", "LOAN\nB1\nC1\nC2\nC3\n"));
    m_user.ExpectMessageBox(kDiskFull, IDOK, "Loan failure", MB_ICONEXCLAMATION);
    // Process starts C1's chain; its end, which records the loan, comes as
    // a message once the disk is full.
    Click(IDOK);
    m_pFull.emplace(m_library.GetDataDirectory() + "/library.db");
    ASSERT_TRUE(m_pFull->IsFull());
    ASSERT_TRUE(WaitIdle());
    m_pFull.reset();
    EXPECT_EQ(1u, m_user.MessageBoxCount());
    EXPECT_FALSE(m_pDlg->IsFileOpen()) << "the rest of the file was not read";
    ASSERT_TRUE(IsReady());
    EXPECT_EQ(m_pDlg->GetLoanCount(), 0);
    for (const char* pszItem : {"C1", "C2", "C3"})
        EXPECT_EQ("", BorrowerOf(pszItem)) << pszItem;
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(1u, rows.size()) << ::testing::PrintToString(rows);
    EXPECT_EQ(0u, rows[0].find(std::string("LOAN|C1|B1|") + kDiskFull)) << rows[0];
    EXPECT_NE(std::string::npos, rows[0].find("Loan was not processed.")) << rows[0];

    // Room again: the file from its start lends all three.
    ASSERT_TRUE(Process());
    for (const char* pszItem : {"C1", "C2", "C3"})
        EXPECT_EQ("B1", BorrowerOf(pszItem)) << pszItem;
    EXPECT_EQ(1u, m_user.MessageBoxCount());
}

} // namespace

} // namespace importcirculationdisktest
