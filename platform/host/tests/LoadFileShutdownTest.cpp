// The host's applying of load files at shutdown: borrower, loans and MARC
// files written by hand as the foreign-system import writes them; updates
// that keep what a line leaves empty; the same files twice; damaged files
// refused whole; a record locked at a desk; Cancel in the progress window;
// a shutdown killed in the middle of a loans file.
#include "host/LoadFileShutdown.h"
#include "host/ProcessProgressDlg.h"
#include "host/ProcessRunner.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/QorFile.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LPublish.h"
#include "VUMAX32/LSubCat.h"
#include "KELCPNT/MenuComponents.h"
#include "outside/1372LoanLoad.h"
#include "outside/LoadFileApply.h"
#include "FreezingLoad.h"
#include "testing/ChildProcess.h"
#include "testing/Library.h"
#include "win/Path.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace loadfileshutdowntest
{

namespace {

// Upper bound for waits on a child process, its frozen signal and the Cancel press, so a hang ends
// as a failed test and does not block the run.
constexpr unsigned kWaitMs = 60000;
// The column order of a borrower line, one tab-separated field per name, seven in all.
// "P1\t\tNew\t\t\t\t20301231" thus reads as BARCODE P1, SURNAME New and EXPIRY 20301231, with the
// four fields between them empty.
constexpr const char* kBorrowerFields = "BARCODE;SEX;SURNAME;GIVENNAME;MEMBERSTRT;MEMBERCURR;EXPIRY;";
// Names the environment variable through which a parent test hands its library's home to a child
// test. In an ordinary run it is unset, and the child tests skip themselves.
constexpr const char* kEnvHome = "KEL_LOADFILE_CHILD_HOME";
// An array and not a pointer like the constants above, because it serves as a template argument of
// CFreezingLoad, where a pointer to a string literal is not allowed.
constexpr char kEnvSignal[] = "KEL_LOADFILE_CHILD_SIGNAL";

std::string LoadDirectory() { return CMarcLoadHeader::GetMarcLoadDirectory().str(); }

// Lists regular files only, so the subfolders REFUSED and SUB and a pipe do not show, while a
// symbolic link to a regular file does, since is_regular_file follows it.
std::vector<std::string> Names(const std::string& strFolder)
{
    std::vector<std::string> aNames;
    // With an error code the iterator does not throw: a folder that cannot be opened gives an
    // empty list, the same answer as an empty folder.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(strFolder, error))
        if (entry.is_regular_file())
            aNames.push_back(entry.path().filename().string());
    // The directory is read in no fixed order; sorted, the list can be compared with a literal
    // one.
    std::sort(aNames.begin(), aNames.end());
    return aNames;
}

// Writes a load file and its header as the import's readers do; returns
// the data file's name.
std::string WriteLoad(char cType, const char* pszComponent, const std::string& strBytes, long nLocale = 0x0804)
{
    CMarcLoadHeader header(cType, false, nLocale);
    header.SetFileType(cType);
    const CText strData = header.CreateUniqueDataFile('?');
    // The stream is a temporary, so the data is flushed and closed at the end of this statement,
    // before the header that names it is saved. The bytes go out as given, code page 936 text and
    // damaged bytes included.
    std::ofstream(strData.str(), std::ios::binary) << strBytes;
    header.SetComponentID(pszComponent);
    if (cType == 'B')
    {
        // These three go into a borrower header only. The loan category and borrower type are what
        // a newly made borrower shows later as BORRCAT "A" and INTEXT "D", since the lines have no
        // column for them.
        header.SetClassification(kBorrowerFields);
        header.SetLoanCat("A");
        header.SetBorrowerType('D');
    }
    if (cType == 'M')
        header.SetFormat("CNM");
    header.SetLocale(nLocale);
    // EXPECT and not ASSERT: a fatal assertion returns without a value and would not compile in a
    // function that returns a string.
    EXPECT_TRUE(header.Save(header.GetHeaderFile('P')));
    return std::filesystem::path(strData.str()).filename().string();
}

std::string Loans(std::initializer_list<std::string> aLines)
{
    std::string s = "BORRCODE\tBARCODE\tLENT\tDUEDATE\r\n";
    for (const std::string& strLine : aLines)
        s += strLine + "\r\n";
    return s;
}

// Takes a view as an unopened temporary, for example Count(CLoanBarcode()), opens it and counts
// its records. A fresh view for each count sees what the last shutdown left.
long Count(CDBViewOuter&& view)
{
    view.MustUse(0, 1);
    return view.RecCount();
}

// Gives each test its library through CLibraryTest and a way to run the shutdown on it. The tests
// lay files in the load folder, call Shutdown, then check the log, the folder and the tables.
class LoadFileShutdownTest : public CLibraryTest
{
protected:
    // Runs the process as the host does at shutdown; true when it ran.
    bool Shutdown()
    {
        // A new process object for each call: between two runs only the files, the tables and the
        // log carry over. Refused files or passed-over lines do not make the result false; the
        // tests look for those in the log.
        CLoadFileShutdown process(m_log);
        process.UpdateState(nullptr);
        return process.Do(true);
    }

    std::string Log() const { return m_log.str(); }

    // Grows over all the shutdowns of one test and is never cleared between them, so a text found
    // after a second run may stem from the first.
    std::ostringstream m_log;
};

TEST_F(LoadFileShutdownTest, BorrowersAndLoansAreAppliedAndTheirFilesGoTwiceChangesNothing)
{
    // The category that WriteLoad names in each borrower header.
    Library().AddLoanCategory("A");
    Library().AddTitle("T1");
    Library().AddCopy("C1", "T1");
    // STOCKTAKE starts as "M" so that the change to "C" made by the loan can be seen at the end.
    Library().AddCopy("C2", "T1", {{"STOCKTAKE", "M"}});
    Library().AddBorrower("P1", {{"SURNAME", "Old"}, {"GIVENNAME", "Ann"}, {"SEX", "F"}});
    // The second barcode is in lower case here and is looked up below as "P2".
    const std::string strBorrowers =
        "P1\t\tNew\t\t\t\t20301231\r\n"  // an update: what the line leaves empty stays
        "p2\tM\t\xCD\xF5\t\xD0\xA1\xC3\xF7\t20030517\t20240101\t20301231\r\n";  // 王 小明, code page 936
    // P2 is not in the library beforehand and comes only from the borrowers file, so both loans
    // can succeed only if borrowers are applied before loans. The second loan leaves LENT blank.
    const std::string strLoans = Loans({"P1\tC1\t20240301\t20240315", "P2\tC2\t\t20240320"});
    // The second round writes the same bytes under new load files; the counts of two borrowers and
    // two loans must not grow.
    for (int nRun = 1; nRun <= 2; ++nRun)
    {
        SCOPED_TRACE(nRun);
        WriteLoad('B', "389", strBorrowers);
        WriteLoad('G', "1372", strLoans);
        ASSERT_TRUE(Shutdown());
        // Both the data files and their headers must be gone, not just one of each pair.
        EXPECT_EQ(std::vector<std::string>(), Names(LoadDirectory())) << Log();
        EXPECT_EQ(2, Count(CBorrBarcode()));
        EXPECT_EQ(2, Count(CLoanBarcode()));
    }
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    ASSERT_TRUE(borrowers.Seek(borrowers.Key("P1")));
    EXPECT_EQ("New", borrowers.GetString("SURNAME"));
    // GIVENNAME and SEX were empty in P1's line and keep the library's values, while SURNAME and
    // EXPIRY were given and are replaced.
    EXPECT_EQ("Ann", borrowers.GetString("GIVENNAME"));
    EXPECT_EQ("F", borrowers.GetString("SEX"));
    EXPECT_EQ("20301231", borrowers.GetDate("EXPIRY").DtoS());
    ASSERT_TRUE(borrowers.Seek(borrowers.Key("P2")));
    EXPECT_EQ("王", borrowers.GetString("SURNAME"));
    EXPECT_EQ("小明", borrowers.GetString("GIVENNAME"));
    // INTEXT and BORRCAT come from the header's borrower type and loan category, not from the
    // line.
    EXPECT_EQ("D", borrowers.GetString("INTEXT"));
    EXPECT_EQ("A", borrowers.GetString("BORRCAT"));
    // The file's MEMBERSTRT ends up in MEMBSTART and its MEMBERCURR in MEMSINCE; two different
    // dates show that they are not swapped.
    EXPECT_EQ("20030517", borrowers.GetDate("MEMBSTART").DtoS());
    EXPECT_EQ("20240101", borrowers.GetDate("MEMSINCE").DtoS());

    CLoanBarcode loans;
    loans.MustUse(0, 1);
    ASSERT_TRUE(loans.Seek(loans.Key("C1")));
    EXPECT_EQ("P1", loans.GetString("BORRCODE"));
    EXPECT_EQ("20240301", loans.GetDate("LENT").DtoS());
    EXPECT_EQ("20240315", loans.GetDate("DUEDATE").DtoS());
    EXPECT_EQ("A", loans.GetString("LOANTYPE"));
    EXPECT_EQ("A", loans.GetString("BLC"));
    EXPECT_EQ("N", loans.GetString("UPDATED"));
    ASSERT_TRUE(loans.Seek(loans.Key("C2")));
    EXPECT_EQ(CDate::GetSysDate(), loans.GetDate("LENT")) << "a blank loan date is the day of the shutdown";
    CCopyBarcode copies;
    copies.MustUse(0, 1);
    ASSERT_TRUE(copies.Seek(copies.Key("C2")));
    EXPECT_EQ("C", copies.GetString("STOCKTAKE"));
}

// Three bad lines stand before one good one, so the test also shows that a passed-over line does
// not stop the file, unlike the damage in the next test, which refuses it whole.
TEST_F(LoadFileShutdownTest, LoansOfUnknownBorrowersOrCopiesOrCopiesOutToOthersArePassedOverAndNamed)
{
    Library().AddTitle("T1");
    Library().AddCopy("C1", "T1");
    Library().AddCopy("C2", "T1");
    Library().AddBorrower("P1");
    Library().AddBorrower("P2");
    Library().AddLoan("C2", "P2", CDate(1, 5, 2024));
    // C1 is in the first and the last loan: the first fails on its borrower and must leave the
    // copy free for the last.
    const std::string strFile =
        WriteLoad('G', "1372", Loans({"P9\tC1\t20240301\t20240315", "P1\tC9\t20240301\t20240315",
                                      "P1\tC2\t20240301\t20240315", "P1\tC1\t20240301\t20240315"}));
    ASSERT_TRUE(Shutdown());
    EXPECT_NE(std::string::npos, Log().find(strFile + ", line 2: borrower P9 is not on file")) << Log();
    EXPECT_NE(std::string::npos, Log().find(strFile + ", line 3: copy C9 is not on file")) << Log();
    EXPECT_NE(std::string::npos, Log().find(strFile + ", line 4: copy C2 is on loan to P2")) << Log();
    // The two are C2's earlier loan to P2 and the new one of C1 to P1.
    EXPECT_EQ(2, Count(CLoanBarcode()));
    EXPECT_EQ(std::vector<std::string>(), Names(LoadDirectory()));
}

TEST_F(LoadFileShutdownTest, DamagedFilesAreRefusedWholeAndTheShutdownGoesOn)
{
    Library().AddBorrower("P1", {{"SURNAME", "Kept"}});
    // Each case is one file with one fault, and pszWhy is the text that follows the file's name in
    // the log. The first case has a sound line for P1 before the short one, so a partly applied
    // file would show as a changed surname. In "20241341" the month is 13 and the day 41; in code
    // page 936 the byte 0x81 opens a two-byte character that 0x20 cannot complete.
    const struct
    {
        const char* pszName;
        char cType;
        const char* pszComponent;
        std::string strBytes;
        const char* pszWhy;
    } aCases[] = {
        {"a short line", 'B', "389", "P1\tM\tNew\t\t\t\t\r\nP2\tM\tShort\r\n", ", line 2: the line has 3 fields"},
        {"a bad date", 'B', "389", "P3\tM\tNew\t\t20241341\t\t\r\n", ", line 1: MEMBERSTRT \"20241341\" is not a date"},
        {"bytes that are not text", 'B', "389", "P4\tM\t\x81\x20\xFF\t\t\t\t\r\n",
         ", line 1: the line is not text in code page 936"},
        {"a header naming an unknown component", 'B', "777", "P5\tM\tNew\t\t\t\t\r\n",
         ": its header names component \"777\""},
        {"a loans file without its column line", 'G', "1372", "P1\tC1\t20240301\t20240315\r\n",
         ", line 1: the column line names \"P1\""},
        {"a MARC file that starts inside a record", 'M', "1228", "200   aA title\r\n",
         ", line 1: a record must start with its 001 line"},
        {"random bytes", 'M', "1228", std::string("\x01\x02\xFE\xFE\r\n\x9F", 6), ", line 1: "},
    };
    // Kept in the order of the cases, because the names are made by WriteLoad and are needed to
    // find each log line and refused file.
    std::vector<std::string> aFiles;
    for (const auto& c : aCases)
        aFiles.push_back(WriteLoad(c.cType, c.pszComponent, c.strBytes));
    // A sound file beside them is still applied.
    WriteLoad('B', "389", "P6\tF\tSound\t\t\t\t\r\n");
    ASSERT_TRUE(Shutdown());
    for (size_t i = 0; i < std::size(aCases); ++i)
    {
        SCOPED_TRACE(aCases[i].pszName);
        EXPECT_NE(std::string::npos, Log().find("kel: load file " + aFiles[i] + aCases[i].pszWhy)) << Log();
        // The data file is moved, not deleted, and keeps its name in REFUSED.
        EXPECT_TRUE(CQorFile::Exists((LoadDirectory() + "/REFUSED/" + aFiles[i]).c_str()));
    }
    EXPECT_EQ(std::vector<std::string>(), Names(LoadDirectory())) << "every file applied or set aside";
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    // P1 from the library and P6 from the sound file; P3, P4 and P5 of the refused files must not
    // be there.
    EXPECT_EQ(2, borrowers.RecCount());
    ASSERT_TRUE(borrowers.Seek(borrowers.Key("P1")));
    EXPECT_EQ("Kept", borrowers.GetString("SURNAME"));
    EXPECT_TRUE(borrowers.Seek(borrowers.Key("P6")));
    // Later imports of the kind are not refused: nothing of it is pending.
    EXPECT_TRUE(CQorFile::FindFiles((LoadDirectory() + "/B*.DAT").c_str()).empty());
}

// The lock is on the middle one of three lines, so the records both before and after it must come
// through.
TEST_F(LoadFileShutdownTest, ARecordLockedAtADeskCostsOnlyItselfAndIsNamed)
{
    for (const char* pszBarcode : {"P1", "P2", "P3"})
        Library().AddBorrower(pszBarcode, {{"SURNAME", "Old"}});
    const std::string strFile = WriteLoad('B', "389", "P1\t\tNew\t\t\t\t\r\nP2\t\tNew\t\t\t\t\r\nP3\t\tNew\t\t\t\t\r\n");
    CBorrBarcode desk;
    desk.MustUse(1, 1);
    ASSERT_TRUE(desk.Seek(desk.Key("P2")));
    // Held through the whole shutdown by a view of its own, which stands in for a desk, and
    // released only after the process has ended.
    ASSERT_TRUE(desk.Lock(1, -1));
    ASSERT_TRUE(Shutdown());
    desk.Unlock(-1);
    EXPECT_NE(std::string::npos, Log().find(strFile + ", line 2: borrower P2 is in use at a desk")) << Log();
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    // Only P2 keeps its old surname.
    for (const auto& [pszBarcode, pszSurname] : {std::pair{"P1", "New"}, {"P2", "Old"}, {"P3", "New"}})
    {
        ASSERT_TRUE(borrowers.Seek(borrowers.Key(pszBarcode)));
        EXPECT_EQ(pszSurname, borrowers.GetString("SURNAME")) << pszBarcode;
    }
}

// The three records cover three ways to a title: a new one, one found by its ISBN and one reached
// through a copy on file.
TEST_F(LoadFileShutdownTest, TheMarcLoadMakesTitlesAndCopiesOnceFromTheirTags)
{
    Library().AddTitle("0000001", "Known by ISBN", {{"ISBN", "7-111"}});
    Library().AddCopy("B9", "0000001");
    // A line starts with a tag or blanks in six columns, then the subfield's letter and its value;
    // a blank tag continues the tag above. "010   a7-5600-0000-1" followed by "      d12.5" gives
    // tag 010 an ISBN and a price. A 001 line opens each record, even with no number after it. The
    // four bytes in tag 102 are two characters of code page 936.
    const std::string strMarc =
        "001    1234\r\n010   a7-5600-0000-1\r\n      d12.5\r\n102   a\xD6\xD0\xB9\xFA\r\n200   aA title\r\n"
        "      fAn author\r\n700   bAn author\r\n905   bNote\r\n      dI247.5\r\n      e123\r\n      f2\r\n"
        "210   aBeijing\r\n      cPress\r\n      d2003\r\n215   a200p\r\n      cill.\r\n606   aRivers\r\n"
        "690   aI247\r\n906   aB1\r\n      sD\r\n      bLIB\r\n995   a20030517\r\n"
        // Found by its ISBN; a second copy of it.
        "001     \r\n010   a7-111\r\n200   aKnown by ISBN\r\n906   aB2\r\n      sC\r\n"
        // A copy on file: its title and itself are updated.
        "001     \r\n200   aRenamed\r\n906   aB9\r\n      bNEW\r\n";
    // The second round must find the title and copies that the first one made. The counts stay at
    // two titles (0000001 and the new one), three copies (B1, B2 and B9), one author entry and one
    // publisher.
    for (int nRun = 1; nRun <= 2; ++nRun)
    {
        SCOPED_TRACE(nRun);
        WriteLoad('M', "1228", strMarc);
        // An empty SIFLAG.DO beside the load must be gone afterwards too, as the empty listing
        // below demands.
        std::ofstream(LoadDirectory() + "/SIFLAG.DO");
        ASSERT_TRUE(Shutdown()) << Log();
        EXPECT_EQ(std::vector<std::string>(), Names(LoadDirectory())) << Log();
        EXPECT_EQ(2, Count(CResBRLK()));
        EXPECT_EQ(3, Count(CCopyBarcode()));
        EXPECT_EQ(1, Count(CAutCatBRLK()));
        EXPECT_EQ(1, Count(CPublishCode()));
    }
    CCopyBarcode copies;
    copies.MustUse(0, 1);
    ASSERT_TRUE(copies.Seek(copies.Key("B1")));
    // The new title's key is not known in advance, so it is read from copy B1 and then used to
    // find the title and its subject.
    const CText strBrlk = copies.GetString("BRLK");
    EXPECT_EQ("D", copies.GetString("STATUS"));
    EXPECT_EQ("LIB", copies.GetString("LOCATION"));
    // Class and suffix come from subfields d and e of tag 905, the cost from 010 d and the date
    // received from 995 a.
    EXPECT_EQ("I247.5", copies.GetString("DEWCLASS"));
    EXPECT_EQ("123", copies.GetString("DEWSUFFIX"));
    EXPECT_DOUBLE_EQ(12.5, copies.GetDouble("COST"));
    EXPECT_EQ("20030517", copies.GetDate("RECEIVED").DtoS());
    EXPECT_EQ("A", copies.GetString("LOANSTATUS"));
    ASSERT_TRUE(copies.Seek(copies.Key("B2")));
    EXPECT_EQ("0000001", copies.GetString("BRLK"));
    // The file's status "C" is stored as blank, whereas B1's "D" is stored as it is.
    EXPECT_EQ("", copies.GetString("STATUS"));
    ASSERT_TRUE(copies.Seek(copies.Key("B9")));
    EXPECT_EQ("NEW", copies.GetString("LOCATION"));
    CResBRLK titles;
    titles.MustUse(0, 1);
    ASSERT_TRUE(titles.Seek(titles.Key("0000001")));
    // Two records touch this title: the second writes "Known by ISBN" again, and the third, coming
    // through copy B9, renames it. The last one in the file wins.
    EXPECT_EQ("Renamed", titles.GetString("TITLE"));
    ASSERT_TRUE(titles.Seek(titles.Key(strBrlk)));
    EXPECT_EQ("A title", titles.GetString("TITLE"));
    EXPECT_EQ("7-5600-0000-1", titles.GetString("ISBN"));
    EXPECT_EQ("2003", titles.GetString("PUBYEAR"));
    // Joined from subfields a and c of tag 215, with " ; " between them.
    EXPECT_EQ("200p ; ill.", titles.GetString("COLLATION"));
    EXPECT_EQ("I247", titles.GetString("CLASSN"));
    EXPECT_EQ("An author", titles.GetString("AUTHORS"));
    CPublishCode publishers;
    publishers.MustUse(0, 1);
    // The title holds only a code for its publisher; the name and place are in the publisher's own
    // record, built from 210 c and a as "Press, Beijing".
    ASSERT_TRUE(publishers.Seek(publishers.Key(titles.GetString("PUBCODE"))));
    EXPECT_EQ("Press, Beijing", publishers.GetString("PUBNAME_PLACE"));
    CSubCatBRLK subjects;
    subjects.MustUse(0, 1);
    EXPECT_TRUE(subjects.Seek(subjects.Key(strBrlk)));
}

// A borrower header written by hand, its DATAFILE line as given; returns
// the header's name.
std::string WriteHeaderNaming(const std::string& strDataFile, const char* pszStem)
{
    // Written as plain text and not through CMarcLoadHeader, so that any DATAFILE value can be put
    // in. It is a std::string because one test passes a NUL within it. LOCALE 2052 is 0x0804, the
    // locale WriteLoad uses by default.
    const std::string strHeader = std::string(pszStem) + ".HDR";
    std::ofstream(LoadDirectory() + "/" + strHeader, std::ios::binary)
        << "TYPE=B\nDATAFILE=" << strDataFile << "\nCOMPONENT=389\nCLASSIFICATION=" << kBorrowerFields
        << "\nLOANCAT=A\nBORROWERTYPE=D\nLOCALE=2052\n";
    return strHeader;
}

// A missing file gives an empty string, so a comparison with text that is not empty also proves
// that the file is still there.
std::string Contents(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(LoadFileShutdownTest, AHeaderNamingAFileOutsideTheLoadFolderIsSetAsideAndTouchesNothingElse)
{
    // A file of borrowers outside the load folder, and one in a folder
    // inside it: neither may be read, applied, deleted or moved.
    namespace fs = std::filesystem;
    const std::string strOutside = Library().GetHome() + "/outside.txt";
    const std::string strBorrowers = "P9\tM\tPlanted\t\t\t\t\r\n";
    std::ofstream(strOutside, std::ios::binary) << strBorrowers;
    fs::create_directories(LoadDirectory() + "/SUB");
    std::ofstream(LoadDirectory() + "/SUB/BL000009.DAT", std::ios::binary) << strBorrowers;
    fs::create_symlink(strOutside, LoadDirectory() + "/BL000008.DAT");
    // Each name either leads out of the load folder, goes through another folder, or does not
    // stand for a regular file in it. The path "../MARCLOAD/BL000007.DAT" ends at a real file of
    // the load folder and is refused all the same, for being a path.
    const struct
    {
        const char* pszWhat;
        std::string strDataFile;
    } aCases[] = {
        {"an absolute path", strOutside},
        {"a path up out of the folder", "../outside.txt"},
        {"a path up and back in", "../MARCLOAD/BL000007.DAT"},
        {"a file of a folder inside", "SUB/BL000009.DAT"},
        {"a Windows path", "..\\outside.txt"},
        {"the folder itself", "."},
        {"the folder above", ".."},
        {"a link to a file outside", "BL000008.DAT"},
        {"a folder of the load folder", "SUB"},
        {"a control character", "BL\x01.DAT"},
    };
    // Reached only by the path that goes up and back in; no header gives its plain name, so it
    // must stay where it is.
    std::ofstream(LoadDirectory() + "/BL000007.DAT", std::ios::binary) << strBorrowers;
    int nCase = 0;
    std::vector<std::string> aHeaders;
    for (const auto& c : aCases)
        aHeaders.push_back(WriteHeaderNaming(c.strDataFile, ("BX" + std::to_string(++nCase)).c_str()));
    ASSERT_TRUE(Shutdown()) << Log();
    for (size_t i = 0; i < std::size(aCases); ++i)
    {
        SCOPED_TRACE(aCases[i].pszWhat);
        // With the data file in doubt, the log names the header, unlike the damaged files, which
        // are logged under the data file's name.
        EXPECT_NE(std::string::npos, Log().find("kel: load file " + aHeaders[i] + ": its header names a data file"))
            << Log();
        EXPECT_TRUE(fs::exists(LoadDirectory() + "/REFUSED/" + aHeaders[i]));
    }
    EXPECT_EQ(strBorrowers, Contents(strOutside));
    EXPECT_EQ(strBorrowers, Contents(LoadDirectory() + "/SUB/BL000009.DAT"));
    EXPECT_EQ(strBorrowers, Contents(LoadDirectory() + "/BL000007.DAT"));
    EXPECT_TRUE(fs::is_symlink(LoadDirectory() + "/BL000008.DAT"));
    // Both names remain and no header does: the link is listed because it leads to a regular file,
    // while SUB and REFUSED are folders and are left out.
    EXPECT_EQ((std::vector<std::string>{"BL000007.DAT", "BL000008.DAT"}), Names(LoadDirectory()));
    // All the planted files carry borrower P9, so one borrower here would mean that one of them
    // was read.
    EXPECT_EQ(0, Count(CBorrBarcode()));
}

// Opens a view of its own on each call, so it sees the table as it is after the shutdown.
bool HasBorrower(const char* pszBarcode)
{
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    return borrowers.Seek(borrowers.Key(pszBarcode)) != 0;
}

// The data file is opened once, by its name in the load folder, and only a
// regular file with no other name is applied: a header naming a hard link,
// another load's header or its own, a name that matches nothing (a blank
// too many) or a pipe is set aside alone and named in the log, and what it
// names stays as it is; the load whose header another named applies.
TEST_F(LoadFileShutdownTest, AHeaderWhoseDataFileIsNoPlainFileOfItsOwnIsSetAsideAlone)
{
    namespace fs = std::filesystem;
    const std::string strReal = WriteLoad('B', "389", "P1\tF\tReal\tAnn\t\t\t20301231\r\n");
    // A load's data file and header share their stem and differ only in the extension.
    const std::string strRealHeader = fs::path(strReal).replace_extension(".HDR").string();
    const std::string strPlanted = "P9\tM\tPlanted\t\t\t\t\r\n";
    const std::string strOutside = Library().GetHome() + "/outside.txt";
    std::ofstream(strOutside, std::ios::binary) << strPlanted;
    fs::create_hard_link(strOutside, LoadDirectory() + "/HL1.DAT");
    std::ofstream(LoadDirectory() + "/TB1.DAT", std::ios::binary) << strPlanted;
    // Opening a pipe to read normally blocks until someone writes to it, so a shutdown that opened
    // this one plainly could stand still.
    ASSERT_EQ(0, mkfifo((LoadDirectory() + "/FF1.DAT").c_str(), 0600));
    // The order matters: the headers are numbered from BY1 by position, and the third case names
    // BY3.HDR, which is itself. A case put in before it would turn it into another header's name.
    const struct
    {
        const char* pszWhat;
        std::string strDataFile;
        std::string strSaid; // what the log line says after the header's name
    } aCases[] = {
        {"a hard link to a file elsewhere", "HL1.DAT", "(\"HL1.DAT\" has another name, a hard link)"},
        {"another load's header", strRealHeader, "names the header \"" + strRealHeader + "\" as its data file"},
        {"its own header", "BY3.HDR", "names the header \"BY3.HDR\" as its data file"},
        {"a name with a trailing blank", "TB1.DAT ", "the data file \"TB1.DAT \", which is not in the load folder"},
        {"a file that is not there", "GONE.DAT", "the data file \"GONE.DAT\", which is not in the load folder"},
        {"a pipe", "FF1.DAT", "not a plain file of the load folder"},
        {"no file at all", "", "its header names no data file"},
    };
    std::vector<std::string> aHeaders;
    int nCase = 0;
    for (const auto& c : aCases)
        aHeaders.push_back(WriteHeaderNaming(c.strDataFile, ("BY" + std::to_string(++nCase)).c_str()));
    ASSERT_TRUE(Shutdown()) << Log();
    for (size_t i = 0; i < std::size(aCases); ++i)
    {
        SCOPED_TRACE(aCases[i].pszWhat);
        const std::string strLine = "kel: load file " + aHeaders[i] + ": ";
        const size_t nAt = Log().find(strLine);
        ASSERT_NE(std::string::npos, nAt) << Log();
        // Cuts out the one log line of this header, so that a reason given for another header
        // cannot satisfy the check.
        const std::string strSaid = Log().substr(nAt, Log().find('\n', nAt) - nAt);
        EXPECT_NE(std::string::npos, strSaid.find(aCases[i].strSaid)) << strSaid;
        EXPECT_NE(std::string::npos, strSaid.find("refused and set aside")) << strSaid;
        EXPECT_TRUE(fs::exists(LoadDirectory() + "/REFUSED/" + aHeaders[i]));
    }
    // A second header named this load's header as its data file; that must not cost the load its
    // own run.
    EXPECT_NE(std::string::npos, Log().find("kel: load file " + strReal + " applied: 1 records")) << Log();
    EXPECT_TRUE(HasBorrower("P1"));
    EXPECT_FALSE(HasBorrower("P9"));
    EXPECT_EQ(strPlanted, Contents(strOutside));
    // The real load's two files are gone and the pipe is not a regular file, so only the hard link
    // and the file without the trailing blank are left.
    EXPECT_EQ((std::vector<std::string>{"HL1.DAT", "TB1.DAT"}), Names(LoadDirectory()));
    EXPECT_TRUE(fs::is_fifo(LoadDirectory() + "/FF1.DAT"));
    // REFUSED holds the headers and none of the data files. The direct comparison works because
    // BY1 to BY7 are already in sorted order; a BY10 would sort before BY2.
    EXPECT_EQ(aHeaders, Names(LoadDirectory() + "/REFUSED"));
}

// What the applier reads is the file opened when the load was checked, not
// whatever bears its name by the time it reads.
TEST_F(LoadFileShutdownTest, TheApplierReadsTheFileOpenedNotItsNameAgain)
{
    namespace fs = std::filesystem;
    const std::string strData = WriteLoad('B', "389", "P1\tF\tOpened\tAnn\t\t\t20301231\r\n");
    const std::string strHeader = LoadDirectory() + "/" + fs::path(strData).replace_extension(".HDR").string();
    CMarcLoadHeader header;
    ASSERT_TRUE(header.Load(strHeader.c_str()));
    // From here on the load's data is this open file; the name is only a way to it that may
    // change.
    CLoadDataFile data;
    ASSERT_TRUE(data.Open(header.GetDataFilePath())) << data.GetFault().c_str();
    std::ofstream(LoadDirectory() + "/swap.tmp", std::ios::binary) << "P2\tM\tSwapped\t\t\t\t\r\n";
    // A rename puts another file under the name and leaves the opened one untouched. Writing into
    // the existing file would instead have changed what the open file reads.
    fs::rename(LoadDirectory() + "/swap.tmp", LoadDirectory() + "/" + strData);

    std::unique_ptr<CQorComponent> pApplier(CMenuComponents().GetComponent("389"));
    ASSERT_NE(nullptr, pApplier);
    auto* pApply = static_cast<IApplyLoadFile*>(pApplier->ConvertTo("IApplyLoadFile"));
    ASSERT_NE(nullptr, pApply);
    pApply->SetHeaderFile(strHeader.c_str());
    // The header is given by its path, the data as the file already open.
    pApply->SetDataFile(data.Get());
    pApplier->UpdateState(nullptr);
    ASSERT_TRUE(pApplier->Do(true));
    // 1 means that the load was applied; the test of Cancel below expects 2 for a stopped one.
    EXPECT_EQ(1, pApplier->m_bSucceeded) << pApplier->GetReason().c_str();
    EXPECT_TRUE(HasBorrower("P1"));
    EXPECT_FALSE(HasBorrower("P2"));
}

// The child half of the NUL test: one shutdown in the library it is given.
TEST_F(LoadFileShutdownTest, ChildShutsDown)
{
    const char* pszHome = std::getenv(kEnvHome);
    if (!pszHome)
        GTEST_SKIP() << "the child half of the NUL test";
    // Turns from the library the fixture made for this child to the parent's, whose load folder
    // holds the header.
    CPath::SetHome(pszHome);
    // Ends the process at once, without the fixture's teardown or any destructors, and gives the
    // result as exit status: 0 when the shutdown ran, else 3.
    std::_Exit(Shutdown() ? 0 : 3);
}

// The shutdown runs in a child process, because one that loops for ever could not be stopped
// within the test itself.
TEST_F(LoadFileShutdownTest, ANulInTheDataFileNameIsRefusedAndEveryShutdownEnds)
{
    // The name cut at the NUL is the load folder itself. Twice, so that the
    // second header's refusal meets a name refused before.
    const std::string strFirst = WriteHeaderNaming(std::string("\0BL000001.DAT", 13), "BN1");
    for (int nRun = 1; nRun <= 2; ++nRun)
    {
        SCOPED_TRACE(nRun);
        // The same header name again, now with a NUL alone: REFUSED already has a BN1.HDR from the
        // first run.
        if (nRun == 2)
            WriteHeaderNaming(std::string("\0", 1), "BN1");
        CChildProcess child;
        ASSERT_TRUE(child.Start(CChildProcess::Self(),
                                {CChildProcess::Self(), "--gtest_filter=LoadFileShutdownTest.ChildShutsDown"},
                                {{kEnvHome, Library().GetHome()}}));
        const std::optional<int> status = child.Wait(kWaitMs);
        ASSERT_TRUE(status.has_value()) << "the shutdown never ended";
        // A child killed by a signal has no exit status, so a normal exit is checked first.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        EXPECT_EQ(std::vector<std::string>(), Names(LoadDirectory()));
    }
    // The second refusal does not overwrite the first but takes the suffix ".1".
    EXPECT_EQ((std::vector<std::string>{strFirst, strFirst + ".1"}), Names(LoadDirectory() + "/REFUSED"));
}

// A "1372" that stands still inside its second batch: the parent kills
// the process mid-batch.
using CFreezingLoanLoad = CFreezingLoad<CLoanLoad1372, kEnvSignal>;

// Has to reach past CFreezingLoanLoad::kFreezeAt, or the child would finish the file and never
// signal that it stands still.
constexpr long kKilledLoans = 1500;

TEST_F(LoadFileShutdownTest, ChildKilledMidBatch)
{
    const char* pszHome = std::getenv(kEnvHome);
    if (!pszHome)
        GTEST_SKIP() << "the child half of a kill test";
    CPath::SetHome(pszHome);
    // Replaces "1372" in the child process only; the parent keeps the ordinary one for the
    // shutdown that completes the file.
    CMenuComponents::RegisterFactory("1372", [] { return new CFreezingLoanLoad; });
    (void)Shutdown();
    // Reached only if the shutdown comes to an end in spite of the freeze; normally the parent
    // kills the child before this.
    std::_Exit(4);
}

TEST_F(LoadFileShutdownTest, AShutdownKilledInALoansFileLeavesWholeBatchesAndTheNextCompletesIt)
{
    Library().AddTitle("T1");
    Library().AddBorrower("P1");
    std::string strLoans = "BORRCODE\tBARCODE\tLENT\tDUEDATE\r\n";
    {
        // One transaction around all the copies, so that they are not committed one at a time.
        CDBTransaction transaction("copies");
        for (long n = 1; n <= kKilledLoans; ++n)
        {
            // C100001 to C101500, in the same order as the lines of the file, which lets the check
            // below tell the first loans by their numbers.
            const std::string strCopy = "C" + std::to_string(100000 + n);
            Library().AddCopy(strCopy.c_str(), "T1");
            strLoans += "P1\t" + strCopy + "\t20240301\t20240315\r\n";
        }
        transaction.Commit();
    }
    WriteLoad('G', "1372", strLoans);
    {
        // Made before the child starts, since the child is given its path in the environment.
        CChildSignal frozen(Library().GetHome() + "/frozen.fifo");
        CChildProcess child;
        ASSERT_TRUE(child.Start(CChildProcess::Self(),
                                {CChildProcess::Self(), "--gtest_filter=LoadFileShutdownTest.ChildKilledMidBatch"},
                                {{kEnvHome, Library().GetHome()}, {kEnvSignal, frozen.GetPath()}}, true));
        // Returns once the child stands still inside its second batch, so the kill always falls
        // between one finished batch and an unfinished one.
        ASSERT_TRUE(frozen.Wait(kWaitMs));
        child.Kill();
    }
    // Whole batches: the loans on file are the file's first ones, each whole.
    std::set<std::string> setLent;
    {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        // GoTop and Skip return 0 when there is no further record, which also covers an empty
        // table.
        for (int b = loans.GoTop(); b; b = loans.Skip())
        {
            EXPECT_EQ("20240315", loans.GetDate("DUEDATE").DtoS());
            setLent.insert(loans.GetString("BARCODE").str());
        }
    }
    // More than none, as the first batch was committed; fewer than the record of the freeze, as
    // the second was not.
    EXPECT_GT(setLent.size(), 0u);
    EXPECT_LT(static_cast<long>(setLent.size()), CFreezingLoanLoad::kFreezeAt);
    // With k loans on file, C100001 to C100000+k must all be among them, which leaves no gap and
    // none from further on. Three loans, for instance, can only be C100001, C100002 and C100003.
    for (long n = 1; n <= static_cast<long>(setLent.size()); ++n)
        EXPECT_EQ(1u, setLent.count("C" + std::to_string(100000 + n))) << n;
    EXPECT_EQ(2u, Names(LoadDirectory()).size()) << "the file and header wait for the next shutdown";

    // The file is run again from its start with the ordinary "1372", over the loans that are
    // already on file.
    ASSERT_TRUE(Shutdown());
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    EXPECT_EQ(kKilledLoans, loans.RecCount());
    std::set<std::string> setAll;
    for (int b = loans.GoTop(); b; b = loans.Skip())
        setAll.insert(loans.GetString("BARCODE").str());
    // 1500 records and 1500 different barcodes together rule out both a missing loan and a doubled
    // one.
    EXPECT_EQ(static_cast<size_t>(kKilledLoans), setAll.size()) << "every loan once";
    EXPECT_EQ(std::vector<std::string>(), Names(LoadDirectory()));
}

// A "1372" that presses the progress window's Cancel at its first record
// and waits until the press has reached it.
class CCancellingLoanLoad : public CLoanLoad1372
{
protected:
    // Runs for every record but acts on the first only, so the Cancel arrives while the first
    // batch is still being written.
    bool WriteRecord(long n) override
    {
        if (n == 0 && s_pWindow)
        {
            ::PostMessage(s_pWindow->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
            // The post returns at once, and this loop handles no messages itself: it waits for the
            // window's side to take the press. Without the wait the batch could end before the
            // Cancel is noticed.
            while (!IsAborting() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The record is still written after the press; stopping is left to the base class.
        return CLoanLoad1372::WriteRecord(n);
    }

public:
    // Static because the factory makes the object without arguments, so the test has no other way
    // to hand it the window. While it is null, no Cancel is pressed.
    static inline CProcessProgressDlg* s_pWindow = nullptr;
};

TEST_F(LoadFileShutdownTest, CancelInTheProgressWindowLeavesTheFileForTheNextShutdown)
{
    Library().AddTitle("T1");
    Library().AddBorrower("P1");
    // More loans than one batch takes: the file cannot end in the batch
    // that meets the Cancel.
    constexpr long kLoans = CLoadFileApply::kBatchRecords + 100;
    std::string strLoans = "BORRCODE\tBARCODE\tLENT\tDUEDATE\r\n";
    {
        CDBTransaction transaction("copies");
        for (long n = 1; n <= kLoans; ++n)
        {
            const std::string strCopy = "C" + std::to_string(n);
            Library().AddCopy(strCopy.c_str(), "T1");
            strLoans += "P1\t" + strCopy + "\t20240301\t20240315\r\n";
        }
        transaction.Commit();
    }
    const std::string strFile = WriteLoad('G', "1372", strLoans);
    CMenuComponents::RegisterFactory("1372", [] { return new CCancellingLoanLoad; });
    CProcessProgressDlg window;
    ASSERT_TRUE(window.Create());
    CCancellingLoanLoad::s_pWindow = &window;
    CLoadFileShutdown process(m_log);
    (void)CProcessRunner::RunShutdown({&process}, &window, m_log);
    // Cleared before the window is destroyed, so that no later load posts to a window that is
    // gone.
    CCancellingLoanLoad::s_pWindow = nullptr;
    window.DestroyWindow();
    // Puts the ordinary "1372" back, as the factory set above would otherwise stay for the
    // shutdown below and for later tests in this process.
    CLoanLoad1372::Register();
    // 2 marks a run that was stopped, as against 1 for one that succeeded.
    EXPECT_EQ(2, process.m_bSucceeded) << Log();
    EXPECT_NE(std::string::npos, Log().find("kel: load file " + strFile + " stopped")) << Log();
    EXPECT_LT(Count(CLoanBarcode()), kLoans);
    // The data file and its header are both kept, as the next shutdown needs the pair.
    EXPECT_EQ(2u, Names(LoadDirectory()).size());

    ASSERT_TRUE(Shutdown());
    // The second run meets any loans left by the first and must end with each of them once, not
    // with a second set.
    EXPECT_EQ(kLoans, Count(CLoanBarcode()));
    EXPECT_EQ(std::vector<std::string>(), Names(LoadDirectory()));
}

}  // namespace

} // namespace loadfileshutdowntest
