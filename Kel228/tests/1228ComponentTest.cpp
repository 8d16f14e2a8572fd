// The resource reader (1228) against the SQLite ODBC driver: the MARC load
// file, its header and marker byte for byte; empty tables; the refusal of a
// pending load; a read failure, an abort and a kill half-way leave nothing
// the host would apply; line ends inside the data never start a line.
#include "1228Component.h"
#include "ReaderTestSupport.h"

#include "QORDB32/QorFile.h"
#include "win/ProgramLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

using namespace readertest;

// The Chinese words the fixture uses, as the load file holds them (UTF-8).
constexpr const char* kZhongguo = "中国";
constexpr const char* kShu = "书";

constexpr const char* kHeader1228 =
    "TYPE=M\nDATAFILE=ML000001.DAT\nCOMPONENT=1228\nFORMAT=CNM\nCLASSIFICATION=\nLOANCAT=\nBORROWERTYPE= \n"
    "OPTION1=T\nOPTION2=T\nOPTION3=T\nLOCALE=0\n";

class C1228ComponentTest : public CForeignImportTest
{
protected:
    // One book across the five tables: column -> SQL literal; the rest NULL.
    void AddBook(const char* pszCode, const std::map<std::string, std::string>& mapColumns)
    {
        static const std::vector<std::pair<std::string, std::vector<std::string>>> s_aTables = {
            {"t_book1", {"bk_200a", "bk_200e", "bk_101a", "bk_101b", "bk_101c", "bk_200d", "bk_200z", "bk_200f",
                         "bk_200g", "bk_453", "bk_454", "bk_451", "bk_410"}},
            {"t_book2", {"bk_205a", "bk_205b", "bk_205f", "bk_102a", "bk_210a", "bk_210c", "bk_210d"}},
            {"t_book3", {"bk_001", "bk_905e", "bk_690", "bk_215a", "bk_215c", "bk_215d", "bk_200n", "bk_200i",
                         "bk_215e", "bk_cost", "bk_010a", "bk_010z", "bk_091a", "bk_091z", "bk_010b", "bk_010d"}},
            {"t_book4", {"bk_300", "bk_330", "bk_606"}},
            {"t_book5", {"bk_status", "bk_where", "bk_num", "bk_gettime", "bk_inputtime", "bk_place",
                         "bk_whereplcae"}},
        };
        for (const auto& [strTable, aColumns] : s_aTables)
        {
            std::string strNames = "bk_code", strValues = std::string("'") + pszCode + "'";
            for (const std::string& strColumn : aColumns)
            {
                auto it = mapColumns.find(strColumn);
                if (it == mapColumns.end())
                    continue;
                strNames += ", " + strColumn;
                strValues += ", " + it->second;
            }
            Foreign().Exec("INSERT INTO " + strTable + "(" + strNames + ") VALUES (" + strValues + ")");
        }
    }

    void AddFixture()
    {
        Foreign().Exec("INSERT INTO dbo.t_country VALUES ('840', 'USA'), ('156', '中国')");
        AddBook("B0000001", {{"bk_200a", "'A title 书'"},       {"bk_200f", "'An author'"},
                             {"bk_101a", "'chi'"},             {"bk_101b", "''"},
                             {"bk_101c", "'eng'"},             {"bk_410", "'Series'"},
                             {"bk_205a", "0"},                 {"bk_205b", "'Second ed.'"},
                             {"bk_205f", "'Note'"},            {"bk_102a", "'156'"},
                             {"bk_210a", "'Beijing'"},         {"bk_210c", "'Press'"},
                             {"bk_210d", "'2003'"},            {"bk_001", "'1234'"},
                             {"bk_905e", "'I247.5/123:2'"},    {"bk_690", "'I247'"},
                             {"bk_215a", "'200p'"},            {"bk_215c", "'ill.'"},
                             {"bk_215d", "'21cm'"},            {"bk_215e", "'CD'"},
                             {"bk_cost", "12.50"},             {"bk_010a", "'7-5600-0000-1'"},
                             {"bk_010z", "'7-5600-0000-X'"},   {"bk_010b", "'pbk'"},
                             {"bk_status", "'4'"},             {"bk_num", "2"},
                             {"bk_gettime", "'2003-05-17 10:30:00'"}, {"bk_place", "'LIB1'"}});
        // An empty control number, a country not on file, line ends and
        // blanks at both ends inside a title, a second call-number form.
        AddBook("B0000002", {{"bk_001", "''"},
                             {"bk_200a", "'  Two' || char(13, 10) || 'words' || char(13) || '001 here  '"},
                             {"bk_102a", "'999'"},
                             {"bk_205a", "3"},
                             {"bk_905e", "'TP31/0012a'"},
                             {"bk_status", "'5'"},
                             {"bk_cost", "0.00"}});
        AddBook("B0000003", {{"bk_905e", "'I247.5'"}, {"bk_status", "'1'"}});
        AddBook("B0000004", {{"bk_status", "''"}});
        AddBook("B0000005", {{"bk_status", "'x'"}, {"bk_200f", "'Line' || char(10) || 'feed'"}});
        Foreign().Exec("INSERT INTO t_book9(bk_905b, bk_200a, bk_200f, bk_010a, bk_210c, bk_210a, bk_010d, bk_606a, "
                       "bk_905d, bk_905a, bk_905c, bk_905f, bk_gettime) VALUES ('N0000001', 'Nine', 'Writer', "
                       "'ISBN9', 'Pub9', 'Place9', 120.50, 'Topic', 'TP31/0012a', 'A9', 'C9', 7, "
                       "'2010-01-02 00:00:00')");
    }

    static std::string Expected()
    {
        std::string s;
        auto L = [&s](const std::string& strLine) { s += strLine + "\r\n"; };
        // B0000001: every field of the first query.
        L("001    1234");
        L("010   a7-5600-0000-1");
        L("      bpbk");
        L("      d12.5");
        L("      z7-5600-0000-X");
        L("101   achi");
        L("      ceng");
        L(std::string("102   a") + kZhongguo);
        L("106   ar");
        L(std::string("200   aA title ") + kShu);
        L("      fAn author");
        L("700   bAn author");
        L("205   a0");
        L("      bSecond ed.");
        L("905   bNote");
        L("      dI247.5");
        L("      e123");
        L("      f2");
        L("210   aBeijing");
        L("      cPress");
        L("      d2003");
        L("215   a200p");
        L("      cill.");
        L("      d21cm");
        L("      eCD");
        L("410   aSeries");
        L("690   aI247");
        L("906   aB0000001");
        L("      sD");
        L("      bLIB1");
        L("982   aLIB1");
        L("986   aB0000001");
        L("995   a20030517");
        // B0000002
        L("001     ");
        L("010   d0");
        L("102   aChina");
        L("106   ar");
        L("200   aTwo words 001 here");
        L("205   a3");
        L("905   dTP31");
        L("      e0012");
        L("      f0");
        L("906   aB0000002");
        L("      sD");
        L("986   aB0000002");
        // B0000003 to B0000005: a call number without "/", the statuses
        // 1, empty and a letter.
        for (const char* pszCode : {"B0000003", "B0000004", "B0000005"})
        {
            L("001     ");
            L("010   d0");
            L("102   aChina");
            L("106   ar");
            if (std::string(pszCode) == "B0000005")
            {
                L("200   fLine feed");
                L("700   bLine feed");
            }
            L("205   a0");
            L("905   f0");
            L(std::string("906   a") + pszCode);
            L("      sC");
            L(std::string("986   a") + pszCode);
        }
        // t_book9
        L("001     ");
        L("010   aISBN9");
        L("      d120.5");
        L("106   ai");
        L("200   aNine");
        L("      fWriter");
        L("700   bWriter");
        L("905   bPlace9");
        L("      aA9");
        L("      cC9");
        L("      dTP31");
        L("      e0012");
        L("      f7");
        L("210   cPub9");
        L("606   aTopic");
        L("906   aN0000001");
        L("995   a20100102");
        return s;
    }
};

TEST_F(C1228ComponentTest, WritesTheRecordsHeaderAndMarkerByteForByte)
{
    AddFixture();
    const SResult result = Run(new C1228Component(1));
    EXPECT_EQ(1, result.nSucceeded);
    EXPECT_EQ("", result.strReason);
    EXPECT_EQ(std::vector<std::string>({"ML000001.DAT", "ML000001.HDR", "SIFLAG.DO"}), LoadFiles());
    EXPECT_EQ(Expected(), ReadFile(LoadDirectory() + "/ML000001.DAT"));
    EXPECT_EQ(kHeader1228, ReadFile(LoadDirectory() + "/ML000001.HDR"));
    EXPECT_EQ("", ReadFile(LoadDirectory() + "/SIFLAG.DO"));
}

TEST_F(C1228ComponentTest, CallNumbersAndStatusesSplitAsTheForeignSystemWritesThem)
{
    const struct
    {
        const char* pszCallNumber;
        const char* pszClass;
        const char* pszNumber;
    } aCalls[] = {{"I247.5/123:2", "I247.5", "123"}, {"TP31/0012a", "TP31", "0012"}, {"I247.5", "", ""},
                  {"/77", "", "77"},                 {"", "", ""}};
    for (const auto& c : aCalls)
    {
        CText strClass, strNumber;
        C1228Component::SplitCallNumber(c.pszCallNumber, strClass, strNumber);
        EXPECT_EQ(c.pszClass, strClass) << c.pszCallNumber;
        EXPECT_EQ(c.pszNumber, strNumber) << c.pszCallNumber;
    }
    const std::pair<const char*, const char*> aStatuses[] = {{"4", "D"}, {"5", "D"}, {"1", "C"},
                                                             {"3", "C"}, {"", "C"},  {"x", "C"}};
    for (const auto& [pszStatus, pszCode] : aStatuses)
        EXPECT_STREQ(pszCode, C1228Component::StatusCode(pszStatus)) << pszStatus;
}

TEST_F(C1228ComponentTest, EmptyTablesGiveAnEmptyFileWithItsHeaderAndMarker)
{
    const SResult result = Run(new C1228Component(1));
    EXPECT_EQ(1, result.nSucceeded);
    EXPECT_EQ(std::vector<std::string>({"ML000001.DAT", "ML000001.HDR", "SIFLAG.DO"}), LoadFiles());
    EXPECT_EQ("", ReadFile(LoadDirectory() + "/ML000001.DAT"));
    EXPECT_EQ(kHeader1228, ReadFile(LoadDirectory() + "/ML000001.HDR"));
}

TEST_F(C1228ComponentTest, WithoutBook9TheFileHoldsTheFirstQuerysRecords)
{
    AddFixture();
    Foreign().Exec("DROP TABLE t_book9");
    EXPECT_EQ(1, Run(new C1228Component(1)).nSucceeded);
    const std::string strData = ReadFile(LoadDirectory() + "/ML000001.DAT");
    EXPECT_EQ(Expected().substr(0, Expected().find("010   aISBN9") - std::string("001     \r\n").size()), strData);
}

// The refusal once came as a box of its own from the worker thread, and
// the completion after it was an empty "Load failed": now it is the run's
// reason, which the completion shows.
TEST_F(C1228ComponentTest, APendingLoadIsRefusedWithItsReasonAndNothingIsWritten)
{
    std::ofstream(LoadDirectory() + "/ML000009.DAT").put('x');
    const SResult result = Run(new C1228Component(1));
    EXPECT_EQ(0, result.nSucceeded);
    EXPECT_EQ("Resource Load failed: There is already data present.  Please run a shutdown and try again.",
              result.strReason);
    EXPECT_EQ(0u, m_user.MessageBoxCount());
    EXPECT_EQ(std::vector<std::string>({"ML000009.DAT"}), LoadFiles());
}

TEST_F(C1228ComponentTest, AReadFailureHalfWayLeavesNothingAndTheNextRunIsNotRefused)
{
    AddFixture();
    // The table that makes the records, then also one read before it (which
    // the driver may fail to open at all, with the records' table open).
    const std::pair<const char*, const char*> aCases[] = {{"t_book1", "Row 3 of t_book1 could not be read"},
                                                          {"t_book4", "could not be read"}};
    for (const auto& [pszTable, pszReason] : aCases)
    {
        Foreign().FailReadingFrom(pszTable, 3);
        for (int nRun = 1; nRun <= 2; ++nRun)
        {
            SCOPED_TRACE(std::string(pszTable) + " run " + std::to_string(nRun));
            const SResult result = Run(new C1228Component(1));
            EXPECT_EQ(0, result.nSucceeded);
            EXPECT_NE(std::string::npos, result.strReason.find(pszReason)) << result.strReason;
            EXPECT_EQ(std::vector<std::string>(), LoadFiles());
        }
    }
    EXPECT_EQ(0u, m_user.MessageBoxCount());
}

// A barcode in two rows of each book table once made 32 records (the join
// of the five tables), of which the host kept the last: the later title
// won, and nothing said so. Now the first record of a barcode is written
// and every later one with other data is set aside and named.
TEST_F(C1228ComponentTest, TheFirstRecordOfABarcodeIsWrittenAndLaterOnesAreNamed)
{
    AddBook("500100", {{"bk_200a", "'The Garden of the Forest 84'"}, {"bk_200f", "'Roberts'"}, {"bk_cost", "2.00"}});
    AddBook("500101", {{"bk_200a", "'Rivers'"}});
    AddBook("500100", {{"bk_200a", "'Duplicate barcode title'"}, {"bk_200f", "'Editor D'"}, {"bk_cost", "3.00"}});
    // The same rows twice: the copy's record once, and nothing to say.
    AddBook("500101", {{"bk_200a", "'Rivers'"}});
    // The library compares barcodes without blanks at the ends, in upper case.
    AddBook(" n1 ", {{"bk_200a", "'Lower'"}});
    Foreign().Exec("INSERT INTO t_book9(bk_905b, bk_200a) VALUES ('500100', 'Nine'), ('N1', 'Upper'), "
                   "('', 'No barcode'), ('', 'No barcode either')");
    const std::string strLog = CProgramLog::GetPath();
    std::error_code error;
    std::filesystem::remove(strLog, error);

    const SResult result = Run(new C1228Component(1));
    EXPECT_EQ(1, result.nSucceeded);
    const std::vector<std::string> aLines = {
        "Copy 500100: kept \"The Garden of the Forest 84\", set aside \"Duplicate barcode title\"",
        "Copy 500100 (\"The Garden of the Forest 84\"): a later row of t_book3 with other data was set aside",
        "Copy 500100: kept \"The Garden of the Forest 84\", set aside \"Nine\"",
        "Copy N1: kept \"Lower\", set aside \"Upper\"",
    };
    std::string strExpected =
        "Records whose barcode came again with other data were set aside; the first of each was kept:";
    for (const std::string& strLine : aLines)
        strExpected += "\n" + strLine;
    EXPECT_EQ(strExpected, result.strSetAside);
    const std::string strLogged = ReadFile(strLog);
    for (const std::string& strLine : aLines)
        EXPECT_NE(std::string::npos, strLogged.find("Foreign System Import: " + strLine)) << strLogged;

    // One record a barcode, the first; t_book9's without a barcode all.
    const std::string strData = ReadFile(LoadDirectory() + "/ML000001.DAT");
    auto Count = [&strData](const std::string& str) {
        size_t n = 0;
        for (size_t nAt = strData.find(str); nAt != std::string::npos; nAt = strData.find(str, nAt + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(5u, Count("\r\n106   a")) << strData;
    EXPECT_EQ(1u, Count("906   a500100\r\n")) << strData;
    EXPECT_EQ(1u, Count("906   a500101\r\n")) << strData;
    EXPECT_EQ(1u, Count("200   aThe Garden of the Forest 84\r\n")) << strData;
    EXPECT_EQ(0u, Count("Duplicate barcode title")) << strData;
    EXPECT_EQ(0u, Count("Editor D")) << strData;
    EXPECT_EQ(0u, Count("Upper")) << strData;
    EXPECT_EQ(2u, Count("No barcode")) << strData;
}

TEST_F(C1228ComponentTest, AnAbortHalfWayEndsTheRunAndLeavesNothing)
{
    Foreign().Populate({.nBooks = 1500});
    CAbortingProgress progress;
    const SResult result = Run(new C1228Component(1), &progress, &progress.m_bAbort);
    EXPECT_EQ(0, result.nSucceeded);
    EXPECT_EQ("Operation cancelled by user request", result.strReason);
    EXPECT_EQ(std::vector<std::string>({"Loading Resources: 1000 rows"}), progress.m_aCaptions);
    EXPECT_EQ(std::vector<std::string>(), LoadFiles());
}

TEST_F(C1228ComponentTest, ChildFrozenHalfWay)
{
    if (!RunAsFrozenChild([] { return new C1228Component(1); }))
        GTEST_SKIP() << "the child half of a kill test";
}

TEST_F(C1228ComponentTest, AReaderKilledHalfWayLeavesNoPartOfItsRecordsToApply)
{
    Foreign().Populate({.nBooks = 1500});
    CChildProcess child;
    ASSERT_TRUE(StartFrozenChild(child, "C1228ComponentTest.ChildFrozenHalfWay", Library().GetHome()));
    child.Kill();
    // The header and the reserved data file: applied at shutdown, as nothing.
    EXPECT_EQ(std::vector<std::string>({"ML000001.DAT", "ML000001.HDR", "ML000001.TMP"}), LoadFiles());
    EXPECT_EQ("", ReadFile(LoadDirectory() + "/ML000001.DAT"));
    EXPECT_NE("", ReadFile(LoadDirectory() + "/ML000001.TMP"));
    // Once the host has applied them, the next run clears the stray records.
    ASSERT_TRUE(CQorFile::Delete((LoadDirectory() + "/ML000001.DAT").c_str()));
    ASSERT_TRUE(CQorFile::Delete((LoadDirectory() + "/ML000001.HDR").c_str()));
    Foreign().Exec("DELETE FROM t_book1");
    EXPECT_EQ(1, Run(new C1228Component(1)).nSucceeded);
    EXPECT_EQ(std::vector<std::string>({"ML000001.DAT", "ML000001.HDR", "SIFLAG.DO"}), LoadFiles());
}

}  // namespace
