// The live borrower load through CCirculationHelper::FindBorrower: a
// borrower not on file comes from the live folder; barcodes that look like
// paths or patterns reach no file; every file of the load is removed.
#include "circulation/CirculationHelper.h"
#include "desk/LiveBorrowerLoad.h"
#include "desk/LoanDetail.h"

#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBorrow.h"
#include "KELCPNT/MenuComponents.h"
#include "outside/LiveBorrowerSource.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The number the source is registered under and the value of the LiveBorrowerComponentID setting;
// the two must agree for a load to find its source.
constexpr const char* kSourceNumber = "7381";

// Gives each test a live folder below the library's home, the settings that point to it and a
// registered source. Tests drop files there, call FindBorrower and then look at the borrower
// table, the live folder and the MARC load directory.
class LiveBorrowerLoadTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        m_live = fs::path(Library().GetHome()) / "LIVE";
        fs::create_directories(m_live);
        // The setting is relative while m_live is a full path, so the load must resolve it against
        // the library's home to find the files the tests write.
        Library().SetParameter("LiveBorrowerPath", ".\\LIVE\\");
        Library().SetParameter("LiveBorrowerComponentID", kSourceNumber);
        Library().SetParameter("LiveBorrowerLoanCategory", "Q");
        Library().SetParameter("LiveBorrowerType", "Student");
        CLiveBorrowerSource::Register(kSourceNumber, false);
    }
    // The registration is static. An empty factory replaces the source so that later tests do not
    // inherit it.
    void TearDown() override { CMenuComponents::RegisterFactory(kSourceNumber, {}); }

    static void Write(const fs::path& path, const std::string& strText)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a load reads it. Binary mode keeps the line ends exactly as given, which the field order
        // test depends on.
        std::ofstream(path, std::ios::binary) << strText;
    }
    // The borrower's field, or "(none)" when the borrower is not on file.
    static std::string Borrower(const char* pszBarcode, const char* pszField)
    {
        // A new view on each call reads the table as it stands after the load.
        CBorrBarcode borrowers;
        borrowers.MustUse(0, 1);
        if (!borrowers.Seek(borrowers.Key(pszBarcode)))
            return "(none)";
        return borrowers.GetString(pszField).str();
    }
    // Files left in the MARC load directory.
    static size_t LoadFilesLeft()
    {
        // With an error code the iterator does not throw: a directory that does not exist counts
        // as 0 files.
        std::error_code error;
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry :
             fs::directory_iterator(CMarcLoadHeader::GetMarcLoadDirectory().str(), error))
            ++n;
        return n;
    }

    fs::path m_live;
    CCirculationHelper m_helper;
};

TEST_F(LiveBorrowerLoadTest, BorrowerNotOnFileIsLoadedFromTheLiveFolder)
{
    // The text holds no barcode; the borrower gets B100 from the name of the file.
    Write(m_live / "B100.txt", "SURNAME=Smith\nGIVENNAME=Ann\n");
    CLoanDetail detail(nullptr, false, nullptr);
    EXPECT_EQ(m_helper.FindBorrower("B100", CCirculationHelper::MODE_LOANS, &detail), 1);
    EXPECT_EQ(Borrower("B100", "SURNAME"), "Smith");
    EXPECT_EQ(Borrower("B100", "BORRCAT"), "Q");  // the library's loan category for live borrowers
    EXPECT_EQ(Borrower("B100", "INTEXT"), "S");   // first character of the borrower type
    // The detail passed to FindBorrower is filled from the borrower just loaded, not only the
    // table.
    EXPECT_EQ(detail.GetBorrCat(), CText("Q"));
    EXPECT_FALSE(fs::exists(m_live / "B100.txt")); // consumed by the load
    EXPECT_EQ(LoadFilesLeft(), 0u);
}

// All rows run against the same files, so a barcode treated as a path or pattern would have
// something to find. Such rows must return 0 and add no borrower.
TEST_F(LiveBorrowerLoadTest, BarcodesAreMatchedByNameAndNeverBecomePaths)
{
    // A file outside the folder and one inside that a pattern would match.
    Write(fs::path(Library().GetHome()) / "x.txt", "SURNAME=Outside\n");
    // Without an extension this is exactly what "../x" names as a path; x.txt covers the case
    // where an extension is added.
    Write(fs::path(Library().GetHome()) / "x", "SURNAME=Outside\n");
    Write(m_live / "OTHER.txt", "SURNAME=Other\n");
    // The barcode itself contains a dot, so only the last extension may be cut off: cutting at the
    // first dot would leave "B-1".
    Write(m_live / "B-1.5.txt", "SURNAME=Dotted\n");
    Write(m_live / "c200.DAT", "SURNAME=Case\n");
    struct Row
    {
        const char* pszBarcode;
        int nResult;
        const char* pszSurname; // of the borrower on file afterwards
    };
    const Row rows[] = {
        {"../x", 0, "(none)"},
        {"..\\x", 0, "(none)"},
        {"*", 0, "(none)"},
        {"OTH*", 0, "(none)"},
        {"?THER", 0, "(none)"},
        {"", 0, "(none)"},
        {"B-1.5", 1, "Dotted"},     // '-' and '.' are barcode characters
        {"  C200 ", 1, "Case"},     // blanks trimmed, case ignored
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszBarcode);
        EXPECT_EQ(m_helper.FindBorrower(row.pszBarcode, CCirculationHelper::MODE_LOANS, nullptr), row.nResult);
        // The lookup trims the barcode too, so "  C200 " is sought as "C200".
        EXPECT_EQ(Borrower(CText(row.pszBarcode).AllTrim(), "SURNAME"), row.pszSurname);
    }
    // A load removes the file it used, so files still present were not consumed.
    EXPECT_TRUE(fs::exists(fs::path(Library().GetHome()) / "x.txt"));
    EXPECT_TRUE(fs::exists(fs::path(Library().GetHome()) / "x"));
    EXPECT_TRUE(fs::exists(m_live / "OTHER.txt"));
    EXPECT_EQ(LoadFilesLeft(), 0u);
}

TEST_F(LiveBorrowerLoadTest, SourceWarningIsShownAndTheBorrowerStillSaved)
{
    CScriptedUser user;
    // The box appears inside FindBorrower, so its answer has to be queued before the call.
    user.ExpectMessageBox("Photo missing", IDOK, std::string(""), MB_OK | MB_ICONINFORMATION);
    Write(m_live / "W1.txt", "SURNAME=Warned\nWARNING=Photo missing\n");
    EXPECT_EQ(m_helper.FindBorrower("W1", CCirculationHelper::MODE_LOANS, nullptr), 1);
    EXPECT_EQ(Borrower("W1", "SURNAME"), "Warned");
}

TEST_F(LiveBorrowerLoadTest, UserDefinedSourceNeedsTheFieldOrder)
{
    // Registers again under the same number, replacing the source from SetUp with one that reads
    // plain separated values.
    CLiveBorrowerSource::Register(kSourceNumber, true);
    fs::path order = fs::path(Library().GetDataDirectory()) / "UDBORROW.WEP";
    Write(m_live / "U1.csv", "U1,Jones,Bob\n");

    // The first line is blank and the names stand on the second. This must count as no field
    // order, so only the first line is used.
    Write(order, "\r\nBARCODE;SURNAME;GIVENNAME;");
    try
    {
        (void)m_helper.FindBorrower("U1", CCirculationHelper::MODE_LOANS, nullptr);
        // Reached only if FindBorrower did not throw.
        ADD_FAILURE() << "loaded without a field order";
    }
    catch (const CQorException& ex)
    {
        EXPECT_STREQ(ex.GetMessage(), "The field order must be defined for user defined formats");
        EXPECT_STREQ(ex.GetCaption(), "No field order defined");
    }
    EXPECT_EQ(Borrower("U1", "SURNAME"), "(none)");

    // Now the first line holds the order, and U1, Jones and Bob fall to BARCODE, SURNAME and
    // GIVENNAME. EMAIL on the next line takes no part.
    Write(order, "BARCODE;SURNAME;GIVENNAME;\r\nEMAIL;");
    // U1.csv is not written again, so this also shows that the refused load left it in the live
    // folder.
    EXPECT_EQ(m_helper.FindBorrower("U1", CCirculationHelper::MODE_LOANS, nullptr), 1);
    EXPECT_EQ(Borrower("U1", "SURNAME"), "Jones");
    EXPECT_EQ(Borrower("U1", "GIVENNAME"), "Bob");
}

TEST_F(LiveBorrowerLoadTest, MissingSourceComponentIsALoaderError)
{
    // No source is registered under this number, while the live folder and the file are in order,
    // so only the component can be at fault.
    Library().SetParameter("LiveBorrowerComponentID", "7399");
    Write(m_live / "B5.txt", "SURNAME=Nobody\n");
    try
    {
        (void)m_helper.FindBorrower("B5", CCirculationHelper::MODE_LOANS, nullptr);
        ADD_FAILURE() << "no exception";
    }
    catch (const CQorException& ex)
    {
        EXPECT_EQ(ex.GetCode(), 4);
        EXPECT_STREQ(ex.GetMessage(), "The borrower loader component could not be found");
        EXPECT_STREQ(ex.GetCaption(), "Borrower Loader Error");
    }
    // The failed load must leave nothing behind in the load directory either.
    EXPECT_EQ(LoadFilesLeft(), 0u);
}

TEST_F(LiveBorrowerLoadTest, NoLiveFolderSettingLoadsNothing)
{
    Library().SetParameter("LiveBorrowerPath", "");
    Write(m_live / "B6.txt", "SURNAME=Ignored\n");
    // The result is a plain 0 without an exception, unlike a missing component, and the file is
    // neither read into the table nor removed.
    EXPECT_EQ(m_helper.FindBorrower("B6", CCirculationHelper::MODE_LOANS, nullptr), 0);
    EXPECT_TRUE(fs::exists(m_live / "B6.txt"));
}

} // namespace
