// The stand-in file compressor "350": a table packed and unpacked again,
// into a folder and into the library, and every way a pack or an unpack
// fails, each with its reason, no scratch file left behind and the
// library's table as it was.
#include "outside/FileCompressor.h"

#include "VUMAX32/LLoan.h"
#include "testing/Library.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The fixture lends one copy, so that the library's loan table holds a single row, and keeps the
// packs in a folder of their own. Run does one pack or unpack with a new compressor and turns the
// outcome into a string. The other helpers look at what is left: the rows of the loan table, the
// scratch files in a folder and the raw bytes of a pack, which a test can also replace to spoil
// it.
class CFileCompressorTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        Library().AddBorrower("B1");
        Library().AddCopy("C1", "T1");
        Library().AddLoan("C1", "B1", CDate(20, 3, 2027));
        m_packs = fs::path(Library().GetHome()) / "packs";
        fs::create_directories(m_packs);
    }

    // Runs one operation; its reason when it fails, "" when it succeeds.
    std::string Run(int nOperation, const char* pszFile, const std::string& strSource, const std::string& strTarget,
                    bool bAbort = false)
    {
        CFileCompressor350 compressor;
        // Operation 1 packs and 2 unpacks; the failure test passes 3 as one that does not exist.
        compressor.SetOperation(nOperation);
        compressor.SetFileName(pszFile);
        compressor.SetSourceDirectory(strSource.c_str());
        compressor.SetTargetDirectory(strTarget.c_str());
        // The compressor is given the address of this local, which outlives the Do call. With
        // bAbort the flag is already up when the run starts, so a stop needs no second thread.
        bool bFlag = bAbort;
        (void)compressor.SetAbortPtr(&bFlag);
        const bool bDone = compressor.Do(true);
        // Here the return value of Do and the success word must agree, so either can stand for the
        // outcome.
        EXPECT_EQ(bDone, compressor.m_bSucceeded == 1);
        return bDone ? std::string() : compressor.GetReason().str();
    }

    std::string Pack() { return Run(1, "LLoan.d", CPath::GetDataDirectory(), m_packs.string()); }

    static long Loans()
    {
        // A new view for each count reads the table as it is now, also after an unpack has
        // replaced it.
        CLLoan loans;
        EXPECT_TRUE(loans.Use(0, 1));
        long n = 0;
        for (int b = loans.GoTop(); b; b = loans.Skip(1))
            ++n;
        return n;
    }

    // Files of the folder whose names end in ".part".
    static std::vector<std::string> Scratch(const fs::path& folder)
    {
        std::vector<std::string> vec;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".part")
                vec.push_back(entry.path().filename().string());
        return vec;
    }

    std::string Bytes(const char* pszFile) const
    {
        // Binary mode keeps the pack's bytes free of line-end translation. A file that cannot be
        // opened gives an empty string.
        std::ifstream in(m_packs / pszFile, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const char* pszFile, const std::string& strBytes) const
    {
        // An existing pack is replaced whole. The temporary stream closes at the end of the
        // statement, so the bytes are on file before the compressor opens it.
        std::ofstream(m_packs / pszFile, std::ios::binary | std::ios::trunc) << strBytes;
    }

    fs::path m_packs;
};

} // namespace

TEST_F(CFileCompressorTest, ATablePackedUnpacksIntoAFolderAndIntoTheLibrary)
{
    ASSERT_EQ(Pack(), "");
    ASSERT_TRUE(fs::exists(m_packs / "LLoan.zd"));
    const fs::path out = fs::path(Library().GetHome()) / "out";
    fs::create_directories(out);
    // The pack is found without regard to case; the table file is named
    // as asked.
    ASSERT_EQ(Run(2, "lloan.ZD", m_packs.string(), out.string()), "");
    // The table file takes its name from the request, "lloan", and not from the pack LLoan.zd that
    // was found.
    EXPECT_TRUE(fs::exists(out / "lloan.d"));

    // Into the library: the loan given back after it went.
    Library().AddLoan("C2", "B1", CDate(21, 3, 2027));
    // The second loan was added after packing. Unpacking over the table must bring back the packed
    // state, so the count goes from 2 to 1.
    ASSERT_EQ(Loans(), 2);
    ASSERT_EQ(Run(2, "LLoan.zd", m_packs.string(), CPath::GetDataDirectory()), "");
    EXPECT_EQ(Loans(), 1);
}

TEST_F(CFileCompressorTest, EveryFailureSaysWhyAndLeavesNothingBehind)
{
    ASSERT_EQ(Pack(), "");
    // The good pack is kept in memory so that cases can store it under another name, cut it short
    // or put it back.
    const std::string strPack = Bytes("LLoan.zd");
    const std::string strPacks = m_packs.string();
    const std::string strData = CPath::GetDataDirectory();
    // The cases share one folder and their order matters. "No such pack" has to come before the
    // cases that write LBorrow.zd, and the last case puts back the LLoan.zd that an earlier one
    // cut short, so that the stop is reported and not the damage.
    const struct
    {
        const char* pszCase;
        std::function<void()> fnPrepare;
        std::function<std::string()> fnRun;
        std::string strReason;  // the start of the reason, or "…" + its end
    } aCases[] = {
        {"an operation that is none", [] {}, [&] { return Run(3, "LLoan.d", strData, strPacks); },
         "Unknown compressor operation 3"},
        {"a table name that leaves the folder", [] {}, [&] { return Run(1, "../LLoan.d", strData, strPacks); },
         "Invalid table file name: ../LLoan.d"},
        {"a pack name that leaves the folder", [] {}, [&] { return Run(2, "../LLoan.zd", strPacks, strData); },
         "Invalid pack name: ../LLoan.zd"},
        {"no such pack", [] {}, [&] { return Run(2, "LBorrow.zd", strPacks, strData); }, "Unable to open the pack "},
        {"a file that is no pack", [&] { Write("LBorrow.zd", "not a pack at all"); },
         [&] { return Run(2, "LBorrow.zd", strPacks, strData); }, "…LBorrow.zd is not a table pack"},
        {"the pack of another table", [&] { Write("LBorrow.zd", strPack); },
         [&] { return Run(2, "LBorrow.zd", strPacks, strData); }, "…LBorrow.zd holds LLoan.d, not LBorrow"},
        {"a pack cut short", [&] { Write("LLoan.zd", strPack.substr(0, strPack.size() - 8)); },
         [&] { return Run(2, "LLoan.zd", strPacks, strData); }, "…LLoan.zd is damaged: it ends too soon"},
        {"packing stopped", [] {}, [&] { return Run(1, "LLoan.d", strData, strPacks, true); },
         "The packing of LLoan.d was stopped"},
        {"unpacking stopped", [&] { Write("LLoan.zd", strPack); },
         [&] { return Run(2, "LLoan.zd", strPacks, strData, true); }, "The unpacking of LLoan.zd was stopped"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszCase);
        c.fnPrepare();
        const std::string strReason = c.fnRun();
        // Searching from position 0 only makes rfind a test for a prefix.
        if (c.strReason.rfind("…", 0) == 0)
        {
            // The ellipsis may take several bytes, three in UTF-8, so its length is worked out
            // instead of taken as 1.
            const std::string strEnd = c.strReason.substr(std::string("…").size());
            // The length is compared first, because with a reason shorter than the expected end
            // the subtraction would wrap around.
            EXPECT_TRUE(strReason.size() >= strEnd.size() &&
                        strReason.compare(strReason.size() - strEnd.size(), strEnd.size(), strEnd) == 0)
                << strReason;
        }
        else
            EXPECT_EQ(strReason.substr(0, c.strReason.size()), c.strReason) << strReason;
        // Both folders are checked after every case, since each is a source in one direction and a
        // target in the other.
        EXPECT_EQ(Scratch(m_packs), std::vector<std::string>{});
        EXPECT_EQ(Scratch(strData), std::vector<std::string>{});
        // The row count shows that no failed unpack emptied or replaced the library's table.
        EXPECT_EQ(Loans(), 1);
    }
}
