// A loan and a return at the desk that meet a full disk, through the
// module's own chains: the desk's message once read "Table The library lib:
// commit: database or disk is full.  Loan was not processed."; now it says
// that the disk is full and that nothing was recorded, and the engine's
// words go to kel.log. The disk is filled where SQLite writes the library's files.
#include "CirculateDlgTestSupport.h"


#include "VUMAX32/LLoan.h"
#include "testing/FullDisk.h"
#include "win/ProgramLog.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

using namespace desktest;

namespace
{

class DeskFullDiskTest : public CDeskTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CFullDisk::Install()); }

    void SetUp() override
    {
        CDeskTest::SetUp();
        UseModuleChains();
        UseReturnMode();
        m_library.AddBorrowerCategory("A");
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddDueDateRule("A", "A", 14);
        m_library.AddBorrower("B1", {{"SURNAME", "Brown"}});
        m_library.AddTitle("T1", "Rivers of the world");
        m_library.AddCopy("C1", "T1");
    }

    void TearDown() override
    {
        m_pFull.reset();
        CDeskTest::TearDown();
        EndReturnMode();
        EndModuleChains();
    }

    std::optional<CFullDisk> m_pFull;
};

TEST_F(DeskFullDiskTest, ALoanOrAReturnOnAFullDiskSaysTheDiskIsFullAndNothingWasRecorded)
{
    constexpr const char* kDiskFull =
        "The disk is full, so nothing was recorded. Free some space on the library's disk, then try again.";
    const std::string strLog = CProgramLog::GetPath();
    std::error_code error;
    std::filesystem::remove(strLog, error);
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 7);
    m_user.ExpectMessageBox(kDiskFull, IDOK, "Loan failure", MB_ICONEXCLAMATION);
    // The chain starts; the loan is recorded at its end, a message away.
    Scan("C1");
    m_pFull.emplace(m_library.GetDataDirectory() + "/library.db");
    ASSERT_TRUE(m_pFull->IsFull());
    ASSERT_TRUE(WaitIdle());
    m_pFull.reset();
    EXPECT_EQ(desk.GetMessageText().str(), std::string(kDiskFull) + "  Loan was not processed.");
    EXPECT_EQ(1u, m_user.MessageBoxCount());
    EXPECT_EQ(desk.GetLoansCounted(), 0);
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    EXPECT_FALSE(loans.Seek(loans.Key("C1")));
    std::ifstream in(strLog);
    const std::string strLogged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, strLogged.find("database or disk is full")) << strLogged;

    // Room again: the same loan goes through.
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(loans.Seek(loans.Key("C1"))) << desk.GetMessageText().str();
    EXPECT_EQ(loans.GetString("BORRCODE"), "B1");

    // A return on a full disk says the same, and the item stays on loan.
    Scan("RETURN");
    ASSERT_EQ(desk.GetMode(), CCirculateDlg::MODE_RETURNS);
    // The return chain writes on its own threads as it goes.
    m_pFull.emplace(m_library.GetDataDirectory() + "/library.db");
    ASSERT_TRUE(m_pFull->IsFull());
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    m_pFull.reset();
    EXPECT_EQ(desk.GetMessageText().str(), std::string(kDiskFull) + "  The item was not returned.");
    EXPECT_TRUE(loans.Seek(loans.Key("C1")));
    EXPECT_EQ(1u, m_user.MessageBoxCount());
}

} // namespace
