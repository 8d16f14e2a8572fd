// The desk's MARC disk export: the Disk button for a borrower who takes
// disks, the file and line breaks of each format, the failures that write
// nothing, owned titles after their owner, and files that a MARC reader
// (yaz-marcdump) parses, in a byte locale and in UTF-16.
#include "CirculateDlgTestSupport.h"

#include "desk/DispatchPanel.h"

#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LMultipl.h"
#include "testing/Tool.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace desktest;
namespace fs = std::filesystem;

namespace
{

// Shares a library whose borrowers differ only in their disk settings, with helpers that fill the
// loans list, press Disk and take the written file apart. The desk is always reached through
// m_pDesk, so the helpers work only after OpenWith.
class CDiskExportTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_library.AddLoanCategory("A");
        m_library.AddBorrowerCategory("A");
        // The second letter of each barcode is the format the borrower takes. They all have locale
        // 0, which gives byte output; WIDE below has -1 and gets UTF-16.
        const struct
        {
            const char* pszBarcode;
            const char* pszFormat;
        } aBorrowers[] = {{"DA", "A"}, {"DO", "O"}, {"DM", "M"}, {"DU", "U"}};
        for (const auto& b : aBorrowers)
            m_library.AddBorrower(b.pszBarcode, {{"LXDISK", "T"}, {"LXFORMAT", b.pszFormat}, {"LXLOCALE", "0"}});
        // Has a format although disks are off, so a refusal can only come from LXDISK.
        m_library.AddBorrower("NO", {{"LXDISK", "F"}, {"LXFORMAT", "O"}});
        m_library.AddBorrower("WIDE", {{"LXDISK", "T"}, {"LXFORMAT", "O"}, {"LXLOCALE", "-1"}});

        m_library.AddTitle("T1", "Rivers of the world", {{"ISBN", "0123456789"}, {"PUBYEAR", "2001"}});
        // Accented letters in several fields make the byte length differ from the number of
        // characters, which a record's own length has to allow for.
        m_library.AddTitle("T2", "Café crème à la française", {{"ADDTITLE", "déjà vu"}, {"EDITION", "2e éd."}});
        CLAuthor authors;
        CLibraryBuilder::AddRecord(authors, {{"AUTCODE", "A1"}, {"AUTNAME", "Müller, Jürgen"}}, {});
        CLibraryBuilder::AddRecord(authors, {{"AUTCODE", "A2"}, {"AUTNAME", "Smith, Ann"}}, {});
        // Two authors on one title, so that the export also has to write an added author.
        CLAutCat links;
        CLibraryBuilder::AddRecord(links, {{"BRLK", "T2"}, {"AUTCODE", "A1"}}, {});
        CLibraryBuilder::AddRecord(links, {{"BRLK", "T2"}, {"AUTCODE", "A2"}}, {});
        m_library.AddCopy("C1", "T1", {{"CALLNO", "910 RIV"}});
        m_library.AddCopy("C2", "T2", {{"CALLNO", "641 MUL"}});
    }

    CCirculateDlg& OpenWith(const char* pszBorrower, int nMode = CCirculateDlg::MODE_LOANS)
    {
        CCirculateDlg& desk = OpenDesk(nMode);
        Scan(pszBorrower);
        EXPECT_EQ(desk.GetBorrowerState(), 7);
        return desk;
    }

    // Puts lines straight into the list without making loans. The barcode is the text before the
    // first tab, so a copy that does not exist can be listed too.
    void AddLines(std::initializer_list<const char*> items)
    {
        for (const char* pszItem : items)
            m_pDesk->GetLoansPanel()->m_lbLoans.AddString((std::string(pszItem) + "\t24/03/2027\tCALL\t1\tA\tT").c_str());
    }

    void PressDisk() { m_pDesk->SendMessage(WM_COMMAND, MAKEWPARAM(CCirculateDlg::IDC_DISK, BN_CLICKED), 0); }

    fs::path DiskFile(const char* pszName) const { return fs::path(m_library.GetHome()) / "DISK" / pszName; }

    // Binary mode keeps the separators and line breaks as written. A file that is not there reads
    // as empty, which Records then turns into no records.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The records of an export, each as its bytes; bBreaks: each must be
    // followed by CR LF.
    static std::vector<std::string> Records(const std::string& strFile, bool bBreaks)
    {
        std::vector<std::string> records;
        std::size_t nAt = 0;
        while (nAt < strFile.size())
        {
            // Hex 1D ends a MARC record. For the ten bytes a b 1D CR LF c d 1D CR LF the first end
            // is at 2, the record is bytes 0 to 2, and the next one starts at 5.
            const std::size_t nEnd = strFile.find('\x1D', nAt);
            if (nEnd == std::string::npos)
            {
                // The loop has to stop here, since nAt would not move any further.
                ADD_FAILURE() << "bytes after the last record";
                break;
            }
            // The terminator stays with the record because the length in the leader counts it.
            records.push_back(strFile.substr(nAt, nEnd + 1 - nAt));
            nAt = nEnd + 1;
            if (bBreaks)
            {
                // At the end of the file substr gives an empty text, so a missing last break fails
                // here without an exception.
                EXPECT_EQ(strFile.substr(nAt, 2), "\r\n");
                nAt += 2;
            }
        }
        return records;
    }

    // The text yaz-marcdump gives for one record; fails on any complaint.
    std::string Dump(const std::string& strRecord)
    {
        const fs::path file = fs::path(m_library.GetHome()) / "one.mrc";
        // The unnamed stream is closed at the end of this statement, so the tool finds the whole
        // record on file.
        std::ofstream(file, std::ios::binary) << strRecord;
        // Error output is joined to the normal output so that complaints can be searched for in
        // the same text.
        const std::string strOut = RunTool("yaz-marcdump -i marc -o line '" + file.string() + "' 2>&1");
        EXPECT_EQ(strOut.find("Skipping"), std::string::npos) << strOut;
        // Without its first letter the word is found whether or not it is capitalised.
        EXPECT_EQ(strOut.find("rror"), std::string::npos) << strOut;
        return strOut;
    }
};

TEST_F(CDiskExportTest, DiskButtonIsOfferedOnlyForABorrowerWhoTakesDisks)
{
    const struct
    {
        const char* pszBorrower;
        int nMode;
        bool bShown;
    } aCases[] = {
        {"DO", CCirculateDlg::MODE_LOANS, true},     {"NO", CCirculateDlg::MODE_LOANS, false},
        {"DO", CCirculateDlg::MODE_DISPATCH, true},  {"NO", CCirculateDlg::MODE_DISPATCH, false},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszBorrower) + " in " + std::to_string(c.nMode));
        CCirculateDlg& desk = OpenWith(c.pszBorrower, c.nMode);
        CWnd* pDisk = desk.GetDlgItem(CCirculateDlg::IDC_DISK);
        ASSERT_NE(pDisk, nullptr);
        EXPECT_EQ(pDisk->IsWindowEnabled() != 0, c.bShown);
        EXPECT_EQ(pDisk->IsWindowVisible() != 0, c.bShown);
        // Letting the borrower go must disable the button even for one who takes disks.
        desk.SetBorrower("");
        EXPECT_FALSE(pDisk->IsWindowEnabled());
        m_pDesk.reset();
    }
}

// Every format is exported twice, by the button and by the typed word, and both files must be the
// same byte for byte.
TEST_F(CDiskExportTest, EachFormatWritesItsFileWithOrWithoutLineBreaks)
{
    const struct
    {
        const char* pszBorrower;
        const char* pszFile;
        bool bBreaks;
        char cPosition9;  // leader position 09
    } aCases[] = {
        {"DA", "QORMARC.DAT", true, 'a'},
        {"DO", "USMARC.DAT", false, 'a'},
        {"DM", "USMARC.001", true, 'a'},
        {"DU", "UKMARC.DAT", false, ' '},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszFile);
        OpenWith(c.pszBorrower);
        AddLines({"C1", "C2"});
        PressDisk();
        const std::string strFile = Read(DiskFile(c.pszFile));
        const std::vector<std::string> records = Records(strFile, c.bBreaks);
        ASSERT_EQ(records.size(), 2u);
        for (const std::string& strRecord : records)
        {
            // The leader starts with the record's length in five digits, padded with zeros. A
            // record of 312 bytes gives two zeros and then 312, so 00312.
            EXPECT_EQ(strRecord.substr(0, 5), std::string(5 - std::to_string(strRecord.size()).size(), '0') +
                                                  std::to_string(strRecord.size()));
            EXPECT_EQ(strRecord[9], c.cPosition9);
        }
        // Only the system's own format carries the copy.
        EXPECT_EQ(records[0].find("\x1F" "a" "C1") != std::string::npos, c.pszFile == std::string("QORMARC.DAT"));

        // Typed, the command writes the same file again.
        fs::remove(DiskFile(c.pszFile));
        // The first file has just been removed, so what is read next can only come from the typed
        // command.
        Scan("DISK");
        EXPECT_EQ(Read(DiskFile(c.pszFile)), strFile);
        m_pDesk.reset();
    }
}

TEST_F(CDiskExportTest, BorrowerWithoutDiskProductionGetsTheMessageAndNoFile)
{
    CCirculateDlg& desk = OpenWith("NO");
    // A valid line is listed, so the refusal is not due to an empty list.
    AddLines({"C1"});
    m_user.ExpectMessageBox("Disk production is not enabled for this borrower", IDOK, "Disk production not enabled");
    // Called directly because the button is disabled for this borrower.
    desk.WriteLoansToDisk();
    EXPECT_FALSE(fs::exists(DiskFile("USMARC.DAT")));
}

TEST_F(CDiskExportTest, EmptyListOrAMissingCopyWritesNothing)
{
    CCirculateDlg& desk = OpenWith("DO");
    // Nothing is listed yet. No message is expected either, and the single box counted at the end
    // confirms it.
    PressDisk();
    EXPECT_FALSE(fs::exists(DiskFile("USMARC.DAT")));

    // The good copy stands first, so its record could already have been made when GONE fails; even
    // then no file may be left.
    AddLines({"C1", "GONE"});
    m_user.ExpectMessageBox("Unable to locate copy", IDOK, "Failed to create MARC record");
    PressDisk();
    EXPECT_FALSE(fs::exists(DiskFile("USMARC.DAT")));
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    (void)desk;
}

TEST_F(CDiskExportTest, OwnedTitlesFollowTheirOwnerAndOnesNotOnFileAreLeftOut)
{
    m_library.AddTitle("T3", "Part one");
    m_library.AddTitle("T4", "Part two");
    CLMultipl parts;
    // T9 has no title record and stands between the other two, so leaving it out must not end the
    // list. What remains is T1, T3 and T4.
    for (const char* pszPart : {"T3", "T9", "T4"})
        CLibraryBuilder::AddRecord(parts, {{"OWNER", "T1"}, {"OWNED", pszPart}}, {});
    OpenWith("DO");
    AddLines({"C1"});
    PressDisk();
    const std::vector<std::string> records = Records(Read(DiskFile("USMARC.DAT")), false);
    // An ASSERT, because the lines below index the records.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_NE(Dump(records[0]).find("Rivers of the world"), std::string::npos);
    EXPECT_NE(Dump(records[1]).find("Part one"), std::string::npos);
    EXPECT_NE(Dump(records[2]).find("Part two"), std::string::npos);
}

TEST_F(CDiskExportTest, EveryRecordParsesAndKeepsItsAccentedLetters)
{
    // All four exports are made first. Each format has its own file name, so none overwrites
    // another.
    for (const char* pszBorrower : {"DA", "DO", "DM", "DU"})
    {
        SCOPED_TRACE(pszBorrower);
        OpenWith(pszBorrower);
        // C2 comes first so that the accented title is record 0.
        AddLines({"C2", "C1"});
        PressDisk();
        m_pDesk.reset();
    }
    const struct
    {
        const char* pszFile;
        bool bBreaks;
    } aFiles[] = {{"QORMARC.DAT", true}, {"USMARC.DAT", false}, {"USMARC.001", true}, {"UKMARC.DAT", false}};
    for (const auto& f : aFiles)
    {
        SCOPED_TRACE(f.pszFile);
        const std::vector<std::string> records = Records(Read(DiskFile(f.pszFile)), f.bBreaks);
        ASSERT_EQ(records.size(), 2u);
        const std::string strFirst = Dump(records[0]);
        EXPECT_NE(strFirst.find("Café crème à la française"), std::string::npos) << strFirst;
        EXPECT_NE(strFirst.find("Müller, Jürgen"), std::string::npos) << strFirst;
        // The second author must appear in an added-author field of its own, tag 700.
        EXPECT_NE(strFirst.find("700 1  $a Smith, Ann"), std::string::npos) << strFirst;
        EXPECT_NE(Dump(records[1]).find("Rivers of the world"), std::string::npos);
    }
}

TEST_F(CDiskExportTest, Utf16LocaleWritesTheByteOrderMarkFirst)
{
    OpenWith("WIDE");
    AddLines({"C2"});
    PressDisk();
    const std::string strFile = Read(DiskFile("USMARC.DAT"));
    // Makes sure that both pairs of bytes can be taken from the text.
    ASSERT_GE(strFile.size(), 4u);
    EXPECT_EQ(strFile.substr(0, 2), "\xFF\xFE");
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end.
    EXPECT_EQ(strFile.substr(2, 2), std::string("0\0", 2)); // the leader's first digit, in UTF-16
}


// Walks the bytes character by character: the first byte gives the length, and each byte after it
// must have the top bits 10. C3 A9 passes as two bytes; a lone C3 at the end fails because its
// second byte lies past the text. An empty text passes.
bool IsUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();)
    {
        const auto c = static_cast<unsigned char>(s[i]);
        // A byte that cannot begin a character, such as a continuation byte, gives 0 and is
        // refused below.
        const std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

TEST_F(CDiskExportTest, AccentedTitlesAtFullWidthExportAsValidUtf8)
{
    // Titles longer than the 127 bytes of TITLE, so that the cut meets a
    // 2-, 3- or 4-byte character at each offset it can fall on; the stored
    // title keeps the whole characters that fit.
    const struct
    {
        const char* pszCharacter;
        std::size_t nLead;  // ASCII letters before the repeats
    } aCases[] = {{"\xC3\xA9", 0}, {"\xC3\xA9", 1}, {"\xE2\x82\xAC", 0}, {"\xE2\x82\xAC", 1}, {"\xE2\x82\xAC", 2},
                  {"\xF0\x9F\x93\x9A", 0}, {"\xF0\x9F\x93\x9A", 1}, {"\xF0\x9F\x93\x9A", 2}, {"\xF0\x9F\x93\x9A", 3}};
    std::vector<std::string> aExpected;
    OpenWith("DO");
    int nTitle = 0;
    for (const auto& c : aCases)
    {
        const std::string strCharacter = c.pszCharacter;
        // Grows until it is just past 127 bytes, so every title has to be cut when it is stored.
        std::string strTitle(c.nLead, 'x');
        while (strTitle.size() <= 127)
            strTitle += strCharacter;
        // Adds characters only while a whole one still fits. With three-byte characters and 0, 1
        // or 2 leading letters this gives 126, 127 and 125 bytes.
        std::string strKept(c.nLead, 'x');
        while (strKept.size() + strCharacter.size() <= 127)
            strKept += strCharacter;
        aExpected.push_back(strKept);
        const std::string strBrlk = "W" + std::to_string(++nTitle);
        // The added title gets the same long text, so the check of the whole record covers a
        // second field as well.
        m_library.AddTitle(strBrlk.c_str(), strTitle.c_str(), {{"ADDTITLE", strTitle.c_str()}});
        m_library.AddCopy(("CW" + std::to_string(nTitle)).c_str(), strBrlk.c_str());
        AddLines({("CW" + std::to_string(nTitle)).c_str()});
    }
    // One export holds all the titles, and the records are compared by position with the order in
    // which the lines were added.
    PressDisk();
    const std::vector<std::string> records = Records(Read(DiskFile("USMARC.DAT")), false);
    ASSERT_EQ(records.size(), aExpected.size());
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Looks at the entire record, whereas the search in the tool's output below looks for the
        // title only.
        EXPECT_TRUE(IsUtf8(records[i]));
        // Converting from UTF-8 drops a subfield that is not: the title
        // comes through whole only when every byte of it is.
        const fs::path file = fs::path(m_library.GetHome()) / "one.mrc";
        std::ofstream(file, std::ios::binary) << records[i];
        const std::string strOut =
            RunTool("yaz-marcdump -f utf-8 -t utf-8 -i marc -o line '" + file.string() + "' 2>&1");
        EXPECT_NE(strOut.find("$a " + aExpected[i]), std::string::npos) << strOut;
    }
}

} // namespace
