// The library settings: defaults of a new library, settings kept across a
// restart, automatic numbers taken once, barcodes in stored form, the
// operator's groups, and saves on a full disk.
#include "QORDB32/DBView.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "QORDB32/QorException.h"
#include "testing/FullDisk.h"
#include "testing/Library.h"
#include "testing/SqliteProbe.h"

#include <gtest/gtest.h>

namespace {

class CSystemParametersTest : public CLibraryTest
{
protected:
    // The static settings object itself, by reference: what a test sets stays pending in it until
    // SaveL2Appl stores it or Reset drops it.
    CSystemParameters& Params() { return CQorControl::m_sParams; }
};

TEST_F(CSystemParametersTest, NewLibraryDefaults)
{
    CSystemParameters& params = Params();
    EXPECT_EQ(params.GetPlesconPort(), "NUL:");
    EXPECT_FALSE(params.GetMCMobile());
    EXPECT_EQ(params.GetLocale(), 0);
    EXPECT_EQ(params.GetMemShipLen(), 12);
    EXPECT_EQ(params.GetSpecTerm(0), "Fiction");
    EXPECT_EQ(params.GetSpecTerm(1), "");
    EXPECT_EQ(params.GetSpecTerm(4), "Non-fiction");
    EXPECT_EQ(params.GetSpecTerm(5), "");
    // An index below the range answers an empty text, as an unused term does.
    EXPECT_EQ(params.GetSpecTerm(-1), "");
    // nobody overrides and nothing is self-service until the library says so
    for (const CText& strGroups : {params.GetOverRenew(), params.GetOverRenewal(), params.GetOverFine(),
                                   params.GetOverLarge(), params.GetOverResv(), params.GetOverUnAuth(),
                                   params.GetOverODue(), params.GetOverMax(), params.GetOverExtendBook(),
                                   params.GetAllowLoan(), params.GetAllowRenew()})
        EXPECT_EQ(strGroups, "");
    EXPECT_EQ(params.GetLiveBorrowerPath(), "");
    EXPECT_LE(params.GetMinBookingSlot(), params.GetMaxBookingSlot());
    EXPECT_EQ(params.GetUDBorrPrompt(0), "Field 1");
    EXPECT_EQ(params.GetNextBorr(), "");
    // Filled beforehand, so that a refused grab can be seen to leave the caller's text alone.
    CText strUnchanged("unchanged");
    EXPECT_FALSE(params.GrabNextBorrower(strUnchanged));
    EXPECT_EQ(strUnchanged, "unchanged");
}

TEST_F(CSystemParametersTest, SavedSettingSurvivesReopeningTheLibrary)
{
    Params().SetMCMobile(true);
    Params().SetMCTransInPath("/transfer/in.dat");
    Params().SetSpecTerm(2, "Magazines");
    ASSERT_TRUE(Params().SaveL2Appl());
    // Set after the save, so it exists in memory only; the Reset below drops it and the load finds
    // nothing stored for it.
    Params().SetMCDBPath("not saved");

    Params().Reset();  // as a new process on the same library
    ASSERT_TRUE(Params().LoadL9Appl());
    EXPECT_TRUE(Params().GetMCMobile());
    EXPECT_EQ(Params().GetMCTransInPath(), "/transfer/in.dat");
    EXPECT_EQ(Params().GetSpecTerm(2), "Magazines");
    EXPECT_EQ(Params().GetMCDBPath(), "");

    // A fresh object answers from the stored settings without an explicit LoadL9Appl.
    CSystemParameters otherDesk;
    EXPECT_TRUE(otherDesk.GetMCMobile());
}

// Loading must not overwrite a change still waiting for its save, or a load in between would
// silently lose the setting.
TEST_F(CSystemParametersTest, LoadKeepsValuesSetButNotSaved)
{
    Params().SetMCMobile(true);
    ASSERT_TRUE(Params().LoadL9Appl());
    EXPECT_TRUE(Params().GetMCMobile());
}

TEST_F(CSystemParametersTest, AutomaticBorrowerNumbersAreTakenOnce)
{
    // Counting on carries through the digits and keeps prefix and width: B0099 is followed by
    // B0100, then B0101.
    Library().SetParameter("NextBorr", "B0099");
    CText strFirst;
    ASSERT_TRUE(Params().GrabNextBorrower(strFirst));
    EXPECT_EQ(strFirst, "B0099");
    // GetNextBorr only looks at the coming number; the second desk below can still take B0100.
    EXPECT_EQ(Params().GetNextBorr(), "B0100");

    CSystemParameters otherDesk;  // another desk on the same library
    CText strSecond;
    ASSERT_TRUE(otherDesk.GrabNextBorrower(strSecond));
    EXPECT_EQ(strSecond, "B0100");
    // The other desk moved the stored number on, so this object has to forget its own state before
    // it is asked again.
    Params().Reset();
    EXPECT_EQ(Params().GetNextBorr(), "B0101");
}

TEST_F(CSystemParametersTest, AccessionNumberGivenBack)
{
    Library().SetParameter("NextAccNum", "000041");
    const CText strTaken = Params().GrabNextAccession();
    EXPECT_EQ(strTaken, "000041");
    // Giving back takes two steps: the number is set as the next one, then StuffNextAccession
    // stores it. After the Reset the grab depends on what was stored, leading zeros included.
    Params().SetNextAccNum(strTaken);
    ASSERT_TRUE(Params().StuffNextAccession());
    Params().Reset();
    EXPECT_EQ(Params().GrabNextAccession(), "000041");
}

// On a full disk SaveL2Appl threw (its comment said it answered false), and
// a caller that ignored it stayed stuck: now it answers false with why,
// writes none of the settings, and keeps them for the next save. A number
// taken on a full disk lets go of the table's lock.
class CSystemParametersDiskTest : public CSystemParametersTest
{
protected:
    // Installed once for the suite, before a test makes its first CFullDisk.
    static void SetUpTestSuite() { ASSERT_TRUE(CFullDisk::Install()); }

    // The stored value of a setting, read from the file itself; "(none)"
    // without a record.
    std::string Stored(const char* pszName)
    {
        // Reads past the settings object, so pending values in memory cannot pass for stored ones.
        // Names are given in upper case as the table holds them: NextBorr is looked up as
        // NEXTBORR. Padding blanks are trimmed from the value.
        const auto aRows = sqliteprobe::Query(Library().GetDataDirectory() + "/library.db",
                                              std::string("SELECT VALUE FROM L9APPL WHERE NAME = '") + pszName + "'");
        return aRows.empty() ? "(none)" : CText(aRows[0][0]).AllTrim().str();
    }
};

TEST_F(CSystemParametersDiskTest, ASaveOnAFullDiskAnswersFalseWritesNothingAndKeepsTheChanges)
{
    Library().SetParameter("SchoolNum", "17");  // the table is there
    Params().SetMCTransInPath("/transfer/in.dat");
    Params().SetMCMobile(true);
    SSaveFailure failure;
    {
        // The disk is full only within this scope; the save after it runs on a working disk again.
        CFullDisk full(Library().GetDataDirectory() + "/library.db");
        ASSERT_TRUE(full.IsFull());
        // The count before the save shows that a write was really refused, so the false answer
        // does not come from some earlier check.
        const long nRefused = CFullDisk::RefusedWrites();
        EXPECT_FALSE(Params().SaveL2Appl(&failure));
        EXPECT_GT(CFullDisk::RefusedWrites(), nRefused);
    }
    EXPECT_TRUE(failure.bDiskFull) << failure.strReason;
    EXPECT_NE(std::string::npos, failure.strReason.str().find("full")) << failure.strReason;
    // Two settings were pending and neither may be stored, since a failed save must not leave half
    // of them behind.
    EXPECT_EQ("(none)", Stored("MCTRANSINPATH"));
    EXPECT_EQ("(none)", Stored("MCMOBILE"));

    // Nothing is set again before this save: it can only store what the failed one kept pending. A
    // true flag is stored as "T".
    ASSERT_TRUE(Params().SaveL2Appl());
    EXPECT_EQ("/transfer/in.dat", Stored("MCTRANSINPATH"));
    EXPECT_EQ("T", Stored("MCMOBILE"));
}

TEST_F(CSystemParametersDiskTest, ANumberTakenOnAFullDiskLetsGoOfTheLock)
{
    Library().SetParameter("NextBorr", "B0099");
    {
        CFullDisk full(Library().GetDataDirectory() + "/library.db");
        ASSERT_TRUE(full.IsFull());
        CText strTaken;
        // Unlike SaveL2Appl, taking a number reports the full disk by throwing, so the lock has to
        // be given up while the exception passes.
        EXPECT_THROW((void)Params().GrabNextBorrower(strTaken), CException);
    }
    CText strTaken;
    ASSERT_TRUE(Params().GrabNextBorrower(strTaken));
    // The failed attempt used up no number: B0099 is still the one handed out, and only now does
    // the stored one become B0100.
    EXPECT_EQ(strTaken, "B0099");
    EXPECT_EQ("B0100", Stored("NEXTBORR"));
}

// The stored form is in upper case without surrounding blanks or line ends, as a scanner or typing
// may add them. Leading zeros and punctuation belong to the barcode and stay: "  0042 \r\n" gives
// "0042".
TEST_F(CSystemParametersTest, RearrangeGivesTheStoredForm)
{
    struct SCase
    {
        const char* pszTyped;
        const char* pszStored;
    };
    for (const SCase& c : {SCase{"ab123", "AB123"}, SCase{"  0042 \r\n", "0042"}, SCase{"", ""}, SCase{"x-1/2", "X-1/2"}})
    {
        SCOPED_TRACE(c.pszTyped);
        EXPECT_EQ(Params().Rearrange(c.pszTyped), c.pszStored);
    }
}

TEST_F(CSystemParametersTest, MemoryParametersAreNotStored)
{
    Params().SetMemLong("PrintCopies", 3);
    EXPECT_EQ(Params().GetMemLong("PrintCopies"), 3);
    // Reset takes the place of a restart; a parameter that is not there reads as 0.
    Params().Reset();
    EXPECT_EQ(Params().GetMemLong("PrintCopies"), 0);
}

// One code shared by the operator's groups and the list is enough. An empty side never matches,
// not even another empty one, so a setting left blank grants nothing.
TEST_F(CSystemParametersTest, GroupsIntersect)
{
    struct SCase
    {
        const char* pszOperatorGroups;
        const char* pszList;
        bool bExpected;
    };
    const SCase aCases[] = {
        {"LIB,ADMIN", "ADMIN", true},
        {"LIB,ADMIN", "lib", true},                // codes ignore case
        {"LIB ADMIN", "X;Y, ADMIN", true},         // any separator
        {"LIB,ADMIN", "X;Y", false},
        {"LIB,ADMIN", "", false},                  // empty list: nobody
        {"LIB,ADMIN", "LIBRARY", false},           // whole codes only
        {"", "LIB", false},                        // operator without groups
        {"", "", false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszOperatorGroups) + " in " + c.pszList);
        // GroupsIntersect takes only the list and compares it with the current operator, who
        // therefore has to be set anew for each case.
        Library().SetOperator("AB", 3, c.pszOperatorGroups);
        EXPECT_EQ(CQorControl::GroupsIntersect(c.pszList), c.bExpected);
    }
}

TEST_F(CSystemParametersTest, OperatorFromTheEnvironment)
{
    setenv("KEL_OPERATOR", " JS ", 1);
    setenv("KEL_OPERATOR_NUMBER", "7", 1);
    setenv("KEL_OPERATOR_GROUPS", "DESK", 1);
    // The variables must be set before this call, which takes them over. They are removed before
    // the checks, so the answers come from the values kept, and later tests do not inherit this
    // operator. The blanks around " JS " are trimmed.
    CQorControl::Initialise();
    unsetenv("KEL_OPERATOR");
    unsetenv("KEL_OPERATOR_NUMBER");
    unsetenv("KEL_OPERATOR_GROUPS");
    EXPECT_EQ(CQorControl::GetOperatorInitials(), "JS");
    EXPECT_EQ(CQorControl::GetOperatorRecNo(), 7);
    EXPECT_TRUE(CQorControl::GroupsIntersect("DESK"));
}

TEST_F(CSystemParametersTest, ChangeLogCarriesTheOperatorNumber)
{
    Library().SetOperator("JS", 7, "DESK");
    CLType categories;
    ASSERT_TRUE(categories.MustUse(1, 1));
    // The log is opened before the append and closed after ReplaceRecord, so the whole change
    // falls under it; only then is the log table read.
    ASSERT_TRUE(categories.OpenLogFile("A"));
    ASSERT_TRUE(categories.AppendBlank());
    categories.Replace("LOANTYPE", "A");
    categories.ReplaceRecord();
    categories.CloseLogFile();
    categories.Close();

    CDBViewOuter log;
    log.SetName("LCHGLOG");
    ASSERT_TRUE(log.MustUse(0, 1));
    long nRecords = 0;
    // GoTop and Skip answer 0 when there is no further record, so an empty log skips the loop.
    for (int bOn = log.GoTop(); bOn; bOn = log.Skip())
    {
        if (log.GetString("TYPE") == "A" || log.GetString("TYPE") == "E")
        {
            ++nRecords;
            EXPECT_EQ(log.GetLong("OPERATOR"), 7);
        }
    }
    // Without this check the test would pass on a log with no matching record, where the operator
    // number is never compared.
    EXPECT_GT(nRecords, 0);
}

}  // namespace
