// The borrower (1231) and loans (1232) readers against the SQLite ODBC
// driver: their files and headers byte for byte; a NULL row after a full
// one; empty tables; the refusal of a pending load; a read failure, an
// abort and a kill half-way leave nothing the host would apply; TAB, CR and
// LF inside the foreign texts keep every line's columns.
#include "1231Component.h"
#include "1232Component.h"
#include "ReaderTestSupport.h"

#include "QORDB32/QorFile.h"

#include <gtest/gtest.h>

#include <sstream>

#include <functional>
#include <string>

namespace {

using namespace readertest;

constexpr const char* kHeader1231 =
    "TYPE=B\nDATAFILE=BL000001.DAT\nCOMPONENT=389\nFORMAT=\n"
    "CLASSIFICATION=BARCODE;SEX;SURNAME;GIVENNAME;MEMBERSTRT;MEMBERCURR;EXPIRY;\nLOANCAT=A\nBORROWERTYPE=D\n"
    "OPTION1=F\nOPTION2=F\nOPTION3=F\nLOCALE=0\n";
constexpr const char* kHeader1232 =
    "TYPE=G\nDATAFILE=GL000001.DAT\nCOMPONENT=1372\nFORMAT=\nCLASSIFICATION=\nLOANCAT=\nBORROWERTYPE= \n"
    "OPTION1=F\nOPTION2=F\nOPTION3=F\nLOCALE=0\n";
constexpr const char* kNoDate = "        ";  // DtoS of the entity's default date

using BorrowerLoanReadersTest = CForeignImportTest;

TEST_F(BorrowerLoanReadersTest, TheBorrowerFileAndHeaderByteForByte)
{
    Foreign().Exec(
        "INSERT INTO dbo.t_person(p_code, p_name, p_sex, p_date, p_begtime, p_endtime) VALUES "
        // A double-byte surname, then a row of NULLs: nothing of the first
        // reaches the second.
        "('P001', '王小明', 'M', '2024-01-01 00:00:00', '2003-05-17 10:30:00', '2030-12-31 00:00:00'), "
        "('P002', NULL, NULL, NULL, NULL, NULL), "
        // A Latin name goes whole into the surname; a year 0 is no date.
        "('P003', 'Smith', 'F', '0000-00-00 00:00:00', '2020-02-29 00:00:00', '0000-01-01 00:00:00'), "
        // The given name is trimmed at both ends.
        "('P004', '王 二 ', '男', NULL, NULL, NULL), "
        // TAB, CR LF and a lone CR inside the texts are blanks in the file.
        "('P0' || char(9) || '5', 'A' || char(13, 10) || 'B' || char(13) || 'C', char(10), NULL, NULL, NULL)");
    const SResult result = Run(new C1231Component(1));
    EXPECT_EQ(1, result.nSucceeded);
    EXPECT_EQ("", result.strReason);
    EXPECT_EQ(std::vector<std::string>({"BL000001.DAT", "BL000001.HDR"}), LoadFiles());
    const std::string strExpected =
        std::string("P001\tM\t王\t小明\t20030517\t20240101\t20301231\r\n") +
        "P002\t\t\t\t" + kNoDate + "\t" + kNoDate + "\t" + kNoDate + "\r\n" +
        "P003\tF\tSmith\t\t20200229\t" + kNoDate + "\t" + kNoDate + "\r\n" +
        "P004\t男\t王\t二\t" + kNoDate + "\t" + kNoDate + "\t" + kNoDate + "\r\n" +
        "P0 5\t \tA  B C\t\t" + kNoDate + "\t" + kNoDate + "\t" + kNoDate + "\r\n";
    EXPECT_EQ(strExpected, ReadFile(LoadDirectory() + "/BL000001.DAT"));
    EXPECT_EQ(kHeader1231, ReadFile(LoadDirectory() + "/BL000001.HDR"));
}

TEST_F(BorrowerLoanReadersTest, TheLoansFileAndHeaderByteForByte)
{
    Foreign().Exec("INSERT INTO dbo.t_leadbook(bk_id, bk_code, bk_leadtime, bk_returntime, bk_paymoney) VALUES "
                   "('P001', 'B0000001', '2024-03-01 09:00:00', '2024-03-15 00:00:00', 120.50), "
                   "('P002', 'B0000002', NULL, '0000-00-00 00:00:00', 0.00), "
                   "('P0' || char(13, 10) || '3', 'B00' || char(9) || '03', '2024-03-02 00:00:00', NULL, NULL)");
    const SResult result = Run(new C1232Component(1));
    EXPECT_EQ(1, result.nSucceeded);
    EXPECT_EQ(std::vector<std::string>({"GL000001.DAT", "GL000001.HDR"}), LoadFiles());
    const std::string strExpected = std::string("BORRCODE\tBARCODE\tLENT\tDUEDATE\r\n") +
                                    "P001\tB0000001\t20240301\t20240315\r\n" + "P002\tB0000002\t" + kNoDate + "\t" +
                                    kNoDate + "\r\n" + "P0  3\tB00 03\t20240302\t" + kNoDate + "\r\n";
    EXPECT_EQ(strExpected, ReadFile(LoadDirectory() + "/GL000001.DAT"));
    EXPECT_EQ(kHeader1232, ReadFile(LoadDirectory() + "/GL000001.HDR"));
}

TEST_F(BorrowerLoanReadersTest, EmptyTablesGiveAnEmptyBorrowerFileAndALoansFileOfItsColumnLine)
{
    EXPECT_EQ(1, Run(new C1231Component(1)).nSucceeded);
    EXPECT_EQ(1, Run(new C1232Component(1)).nSucceeded);
    EXPECT_EQ(std::vector<std::string>({"BL000001.DAT", "BL000001.HDR", "GL000001.DAT", "GL000001.HDR"}), LoadFiles());
    EXPECT_EQ("", ReadFile(LoadDirectory() + "/BL000001.DAT"));
    EXPECT_EQ("BORRCODE\tBARCODE\tLENT\tDUEDATE\r\n", ReadFile(LoadDirectory() + "/GL000001.DAT"));
    EXPECT_EQ(kHeader1231, ReadFile(LoadDirectory() + "/BL000001.HDR"));
}

TEST_F(BorrowerLoanReadersTest, LettersCodePage936LacksAreWrittenWholeAndTheSplitStaysAs936Decides)
{
    // Code page 936 has no "ë", "ñ" or an emoji: they once came out as "?".
    // "é" is a double-byte character there, so a name starting with it is
    // split as a Chinese one is, as the foreign system's own text decides.
    Foreign().Exec("INSERT INTO dbo.t_person(p_code, p_name) VALUES ('P001', 'Zoë😀'), ('P002', 'Núñez'), "
                   "('P003', '王小明'), ('P004', 'éa b')");
    const SResult result = Run(new C1231Component(1));
    EXPECT_EQ(1, result.nSucceeded);
    EXPECT_EQ("", result.strReason);
    const std::string strDates = std::string("\t") + kNoDate + "\t" + kNoDate + "\t" + kNoDate + "\r\n";
    EXPECT_EQ("P001\t\tZoë😀\t" + strDates + "P002\t\tNúñez\t" + strDates + "P003\t\t王\t小明" + strDates +
                  "P004\t\té\ta b" + strDates,
              ReadFile(LoadDirectory() + "/BL000001.DAT"));
}

TEST_F(BorrowerLoanReadersTest, APendingFileOfItsKindRefusesEachReaderAndTheOtherStillRuns)
{
    const struct
    {
        const char* pszPending;
        std::function<CQorComponent*()> fnRefused;
        std::function<CQorComponent*()> fnRuns;
        const char* pszWritten;
        const char* pszKind;
    } aCases[] = {
        {"BL000009.DAT", [] { return new C1231Component(1); }, [] { return new C1232Component(1); }, "GL000001.DAT",
         "Borrower Load failed"},
        {"GL000009.DAT", [] { return new C1232Component(1); }, [] { return new C1231Component(1); }, "BL000001.DAT",
         "Transaction Load failed"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszPending);
        for (const std::string& strName : LoadFiles())
            ASSERT_TRUE(CQorFile::Delete((LoadDirectory() + "/" + strName).c_str()));
        std::ofstream(LoadDirectory() + "/" + c.pszPending).put('x');
        const SResult refused = Run(c.fnRefused());
        EXPECT_EQ(0, refused.nSucceeded);
        EXPECT_EQ(std::string(c.pszKind) + ": There is already data present.  Please run a shutdown and try again.",
                  refused.strReason);
        EXPECT_EQ(std::vector<std::string>({c.pszPending}), LoadFiles());
        EXPECT_EQ(1, Run(c.fnRuns()).nSucceeded);
        EXPECT_EQ(3u, LoadFiles().size());
        EXPECT_TRUE(CQorFile::Exists((LoadDirectory() + "/" + c.pszWritten).c_str()));
    }
    // The refusal is the reason the completion shows: no box of its own.
    EXPECT_EQ(0u, m_user.MessageBoxCount());
}

// A person twice in t_person once arrived as the later one ("Dupe" over
// Müller), and a copy lent twice as two loans: the first of a barcode is
// written, a later one with other data set aside and named, and a row
// repeated as it was is written once without a word.
TEST_F(BorrowerLoanReadersTest, TheFirstLineOfABarcodeIsWrittenAndLaterOnesAreNamed)
{
    Foreign().Exec("INSERT INTO dbo.t_person(p_code, p_name) VALUES ('700002', 'Müller'), ('700003', 'Wu'), "
                   "('700002', 'Dupe'), ('700003', 'Wu'), ('p9 ', 'Lower'), ('P9', 'Upper')");
    Foreign().Exec("INSERT INTO dbo.t_leadbook(bk_id, bk_code, bk_leadtime) VALUES "
                   "('700002', 'C1', '2024-05-01 00:00:00'), ('700003', 'C1', '2024-05-02 00:00:00'), "
                   "('700003', 'C2', '2024-05-02 00:00:00'), ('700003', 'C2', '2024-05-02 00:00:00')");
    const std::string strHeading =
        "Records whose barcode came again with other data were set aside; the first of each was kept:\n";
    const struct
    {
        const char* pszName;
        std::function<CQorComponent*()> fnReader;
        const char* pszFile;
        std::vector<std::string> aWritten;  // the barcodes of the lines, in order
        std::string strSetAside;
    } aCases[] = {
        {"borrowers", [] { return new C1231Component(1); }, "BL000001.DAT", {"700002", "700003", "p9 "},
         strHeading + "Borrower 700002: kept \"Müller\", set aside \"Dupe\"\nBorrower P9: kept \"Lower\", set aside "
                      "\"Upper\""},
        {"loans", [] { return new C1232Component(1); }, "GL000001.DAT", {"BORRCODE", "700002", "700003"},
         strHeading + "Loan of copy C1: kept the loan to 700002, set aside the loan to 700003"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const SResult result = Run(c.fnReader());
        EXPECT_EQ(1, result.nSucceeded);
        EXPECT_EQ(c.strSetAside, result.strSetAside);
        std::vector<std::string> aWritten;
        std::istringstream lines(ReadFile(LoadDirectory() + "/" + c.pszFile));
        for (std::string strLine; std::getline(lines, strLine);)
            aWritten.push_back(strLine.substr(0, strLine.find('\t')));
        EXPECT_EQ(c.aWritten, aWritten);
    }
}

TEST_F(BorrowerLoanReadersTest, AReadFailureHalfWayLeavesNothingAndTheNextRunIsNotRefused)
{
    Foreign().Populate({.nBooks = 0, .nPeople = 10, .nLoans = 10});
    Foreign().FailReadingFrom("dbo.t_person", 4);
    Foreign().FailReadingFrom("dbo.t_leadbook", 7);
    const struct
    {
        std::function<CQorComponent*()> fnReader;
        const char* pszReason;
    } aCases[] = {
        {[] { return new C1231Component(1); }, "Row 4 of dbo.t_person could not be read"},
        {[] { return new C1232Component(1); }, "Row 7 of dbo.t_leadbook could not be read"},
    };
    for (const auto& c : aCases)
        for (int nRun = 1; nRun <= 2; ++nRun)
        {
            SCOPED_TRACE(std::string(c.pszReason) + ", run " + std::to_string(nRun));
            const SResult result = Run(c.fnReader());
            EXPECT_EQ(0, result.nSucceeded);
            EXPECT_NE(std::string::npos, result.strReason.find(c.pszReason)) << result.strReason;
            EXPECT_EQ(std::vector<std::string>(), LoadFiles());
        }
    EXPECT_EQ(0u, m_user.MessageBoxCount());
}

TEST_F(BorrowerLoanReadersTest, AnAbortHalfWayEndsTheRunAndLeavesNothing)
{
    Foreign().Populate({.nBooks = 1500, .nPeople = 1500, .nLoans = 1500});
    for (auto fnReader : {std::function<CQorComponent*()>([] { return new C1231Component(1); }),
                          std::function<CQorComponent*()>([] { return new C1232Component(1); })})
    {
        CAbortingProgress progress;
        const SResult result = Run(fnReader(), &progress, &progress.m_bAbort);
        EXPECT_EQ(0, result.nSucceeded);
        EXPECT_EQ("Operation cancelled by user request", result.strReason);
        EXPECT_EQ(1u, progress.m_aCaptions.size());
        EXPECT_EQ(std::vector<std::string>(), LoadFiles());
    }
}

TEST_F(BorrowerLoanReadersTest, ChildFrozenHalfWay)
{
    if (!RunAsFrozenChild([] { return new C1232Component(1); }))
        GTEST_SKIP() << "the child half of a kill test";
}

TEST_F(BorrowerLoanReadersTest, AReaderKilledHalfWayLeavesNoPartOfItsLinesToApply)
{
    Foreign().Populate({.nBooks = 1500, .nPeople = 100, .nLoans = 1500});
    CChildProcess child;
    ASSERT_TRUE(StartFrozenChild(child, "BorrowerLoanReadersTest.ChildFrozenHalfWay", Library().GetHome()));
    child.Kill();
    EXPECT_EQ(std::vector<std::string>({"GL000001.DAT", "GL000001.HDR", "GL000001.TMP"}), LoadFiles());
    EXPECT_EQ("", ReadFile(LoadDirectory() + "/GL000001.DAT"));
}

}  // namespace
