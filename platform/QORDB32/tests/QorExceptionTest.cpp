/*
 * Checks the exception classes along the routes a report error takes: thrown by pointer or by
 * value, copied into a caller's buffer, or shown to the user. Heap exceptions are caught as
 * CException* and released with Delete, values as std::exception. The file exception case builds
 * its text from an errno cause and a path.
 */
#include "QORDB32/QorException.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(CQorExceptionTest, CarriesCodeMessageAndCaption)
{
    try
    {
        throw new CQorException(4, "Report Format Error", "Reports");
    }
    catch (CException* pException)
    {
        char szBuffer[255];
        EXPECT_TRUE(pException->GetErrorMessage(szBuffer, sizeof szBuffer));
        EXPECT_STREQ(szBuffer, "Report Format Error");
        EXPECT_STREQ(pException->GetCaption(), "Reports");
        auto* pQor = dynamic_cast<CQorException*>(pException);
        ASSERT_NE(pQor, nullptr);
        EXPECT_EQ(pQor->GetCode(), 4);
        pException->Delete();  // frees the heap object; leak checkers see none
    }
}

TEST(CQorExceptionTest, ValueExceptionsAreCaughtAsStdExceptionAndDeleteIsHarmless)
{
    try
    {
        throw CQorException(4, "Report aborted", "");
    }
    catch (std::exception& e)
    {
        EXPECT_STREQ(e.what(), "Report aborted");
    }
    CQorException local(1, "x", "");
    local.Delete();  // not made with new: must not free
    EXPECT_STREQ(local.GetMessage(), "x");
}

TEST(CQorExceptionTest, GetErrorMessageCutsToTheBuffer)
{
    CQorException e(4, "abcdef", "");
    // Filled beforehand, so "abc" can only come from the call: four bytes hold three characters of
    // "abcdef" and the terminator.
    char szBuffer[4] = "zzz";
    EXPECT_TRUE(e.GetErrorMessage(szBuffer, sizeof szBuffer));
    EXPECT_STREQ(szBuffer, "abc");
    EXPECT_FALSE(e.GetErrorMessage(szBuffer, 0));
    // A null message gives FALSE yet still writes an empty string, replacing the "abc" left above.
    EXPECT_FALSE(CQorException(4, nullptr, nullptr).GetErrorMessage(szBuffer, sizeof szBuffer));
    EXPECT_STREQ(szBuffer, "");
}

TEST(CQorExceptionTest, FileExceptionNamesCauseAndFile)
{
    CFileException e(CFileException::CauseFromErrno(ENOENT), ENOENT, "LZEMAR/LLoan.d");
    EXPECT_EQ(e.GetCause(), CFileException::fileNotFound);
    EXPECT_STREQ(e.GetFileName(), "LZEMAR/LLoan.d");
    EXPECT_STREQ(e.what(), "File not found: LZEMAR/LLoan.d");
}

TEST(CQorExceptionTest, ReportErrorShowsTheMessageThroughTheUserService)
{
    // The scripted user must exist, with its expected box queued, before ReportError runs.
    CScriptedUser user;
    user.ExpectMessageBox("Unable to create inquiry", IDOK, std::string("Loans"), 0x30u);
    CQorException(4, "Unable to create inquiry", "Loans").ReportError();
    EXPECT_EQ(user.MessageBoxCount(), 1u);
}
