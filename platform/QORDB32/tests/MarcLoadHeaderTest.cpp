// Load-file names and headers in the MARC load directory.
#include "QORDB32/MarcLoadHeader.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fnmatch.h>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class CMarcLoadHeaderTest : public CLibraryTest
{
};

TEST_F(CMarcLoadHeaderTest, UniqueDataFilesMatchTheirTypesMask)
{
    CMarcLoadHeader header('B', false, 0);
    // Asking twice without writing anything must still give two names, so the first call leaves a
    // file behind that reserves its name.
    const CText strFirst = header.CreateUniqueDataFile('?');
    const CText strSecond = header.CreateUniqueDataFile('?');
    ASSERT_FALSE(strFirst.IsEmpty());
    EXPECT_NE(strFirst, strSecond);
    EXPECT_TRUE(fs::exists(strFirst.str()));
    EXPECT_EQ(fs::path(strFirst.str()).parent_path(), fs::path(CMarcLoadHeader::GetMarcLoadDirectory().str()));
    // fnmatch answers 0 for a match, so EXPECT_EQ with 0 means the mask picks the file up and
    // EXPECT_NE means it passes it over.
    EXPECT_EQ(fnmatch(header.GetDataFileMask(), strFirst, 0), 0);

    CMarcLoadHeader marc('?', false, 0);
    marc.SetFileType('M');
    EXPECT_NE(fnmatch(marc.GetDataFileMask(), strFirst, 0), 0);  // a borrower file is not pending MARC
}

TEST_F(CMarcLoadHeaderTest, ANameTakenUnderAnotherExtensionIsNotReused)
{
    // The periodical writer keeps only the name, deletes the data file and
    // writes a PLD table of the same stem.
    CMarcLoadHeader header('?', false, 0);
    header.SetFileType('M');
    const CText strData = header.CreateUniqueDataFile('?');
    // With the data file gone, only the .PLD file still holds the stem. A search that looked for
    // the data file's extension alone would hand the same name out again.
    fs::remove(strData.str());
    std::ofstream(fs::path(strData.str()).replace_extension(".PLD")) << "x";
    const CText strNext = header.CreateUniqueDataFile('?');
    EXPECT_NE(fs::path(strNext.str()).stem(), fs::path(strData.str()).stem());
}

TEST_F(CMarcLoadHeaderTest, SavedHeaderReadsBack)
{
    CMarcLoadHeader header('B', false, 0);
    ASSERT_FALSE(header.CreateUniqueDataFile('?').IsEmpty());
    header.SetFileType('B');
    header.SetComponentID("389");
    header.SetClassification("BARCODE;SEX;SURNAME;GIVENNAME;MEMBERSTRT;MEMBERCURR;EXPIRY;");
    header.SetLoanCat("A");
    header.SetBorrowerType('D');
    // Option 2 is set and option 1 left alone, so reading both back shows that the options are
    // kept apart.
    header.SetOption(2, true);
    // A negative value, to show that the sign survives being written and read.
    header.SetLocale(-1);
    const CText strHeader = header.GetHeaderFile('P');
    ASSERT_TRUE(header.Save(strHeader));

    // A fresh object, so what it answers below can only come from the saved file.
    CMarcLoadHeader read;
    ASSERT_TRUE(read.Load(strHeader));
    EXPECT_EQ(read.GetFileType(), 'B');
    EXPECT_EQ(read.GetComponentID(), "389");
    EXPECT_EQ(read.GetClassification(), "BARCODE;SEX;SURNAME;GIVENNAME;MEMBERSTRT;MEMBERCURR;EXPIRY;");
    EXPECT_EQ(read.GetLoanCat(), "A");
    EXPECT_EQ(read.GetBorrowerType(), 'D');
    EXPECT_FALSE(read.GetOption(1));
    EXPECT_TRUE(read.GetOption(2));
    EXPECT_EQ(read.GetLocale(), -1);
    EXPECT_EQ(read.GetDataFilePath(), header.GetDataFilePath());
}

TEST_F(CMarcLoadHeaderTest, LiveLoadNamesPairUp)
{
    const CText strReported = (fs::path(Library().GetHome()) / "incoming" / "borr.txt").string();
    // The last argument decides the folder: 'P' stays beside the reported file, while 'I' moves to
    // the load directory.
    const CText strPrepared = CMarcLoadHeader::GetDataFile('B', strReported, 'P');
    const CText strInPlace = CMarcLoadHeader::GetDataFile('B', strReported, 'I');
    EXPECT_EQ(fs::path(strPrepared.str()).parent_path(), fs::path(strReported.str()).parent_path());
    EXPECT_EQ(fs::path(strInPlace.str()).parent_path(), fs::path(CMarcLoadHeader::GetMarcLoadDirectory().str()));
    CMarcLoadHeader borrowers('B', false, 0);
    // A name made for loading in place must still match the borrower mask, and its header shares
    // its stem, which is how the two are paired.
    EXPECT_EQ(fnmatch(borrowers.GetDataFileMask(), strInPlace, 0), 0);
    EXPECT_EQ(fs::path(CMarcLoadHeader::GetHeaderFile('B', strInPlace, 'I').str()).stem(), fs::path(strInPlace.str()).stem());
}

}  // namespace
