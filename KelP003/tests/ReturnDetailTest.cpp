// The return transaction detail: the windowless form with its running count
// and done event, its one message text, and Reset for both forms.
#include "desk/ReturnDetail.h"

#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Checks CReturnDetail by itself, built on a null window handle or on a made-up one; that handle
// decides which half of the object a test sees. Without a window, messages of different types run
// together into one text and there is a done event for the creator to wait on. With one, texts are
// kept by type, the user hears a beep and there is no event. WorkerStarted and WorkerEnded move a
// count that sets the event, and Reset must bring count, event and text back to their start.
const HWND kSomeWindow = reinterpret_cast<HWND>(0x20);

TEST(CReturnDetailTest, WindowlessMessagesGoToOneTextWithoutBeep)
{
    CScriptedUser user;
    CReturnDetail detail(nullptr, false);
    EXPECT_TRUE(detail.IsNoWindow());
    detail.AddMessage("Fine due. ", CReturnDetail::MSG_WARNING);
    detail.AddMessage("Not returned.", CReturnDetail::MSG_ERROR);
    EXPECT_EQ(detail.GetNoWindowMessage(), CText("Fine due. Not returned."));
    EXPECT_TRUE(detail.GetWarningMessage().IsEmpty());
    EXPECT_TRUE(user.Beeps().empty());
}

TEST(CReturnDetailTest, WindowedMessagesByTypeWithOneBeep)
{
    CScriptedUser user;
    CReturnDetail detail(kSomeWindow, false);
    EXPECT_EQ(detail.GetDoneEvent(), nullptr);
    detail.AddMessage("a", CReturnDetail::MSG_INFO);
    detail.AddMessage("b", CReturnDetail::MSG_INFO);
    EXPECT_EQ(detail.GetInfoMessage(), CText("ab"));
    EXPECT_TRUE(detail.GetNoWindowMessage().IsEmpty());
    // Two messages, one beep: comparing the whole list fails on a second beep as well as on a
    // wrong icon.
    EXPECT_EQ(user.Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION}));
}

TEST(CReturnDetailTest, DoneEventSetWheneverTheCountFallsToZeroOrBelow)
{
    CReturnDetail detail(nullptr, false);
    CEvent* pDone = detail.GetDoneEvent();
    ASSERT_NE(pDone, nullptr);
    EXPECT_EQ(detail.WorkerStarted(), 1);
    EXPECT_EQ(detail.WorkerStarted(), 2);
    detail.WorkerEnded();
    // Two starts and one end leave the count at 1, so the creator must not be released yet.
    EXPECT_FALSE(pDone->IsSet());
    detail.WorkerEnded();
    // The count is now 0. A timeout of 0 makes the wait a poll that returns at once.
    EXPECT_EQ(::WaitForSingleObject(pDone, 0), WAIT_OBJECT_0);
    // More ends than starts: set again each time.
    detail.WorkerEnded();
    EXPECT_EQ(::WaitForSingleObject(pDone, 0), WAIT_OBJECT_0);
}

TEST(CReturnDetailTest, CreatorWaitsForWorkersOnOtherThreads)
{
    CReturnDetail detail(nullptr, false);
    constexpr int kWorkers = 4;
    // The creator counts the first worker; each counts its successor before
    // it ends, as the chain does.
    detail.WorkerStarted();
    std::vector<std::thread> threads;
    for (int i = 0; i < kWorkers; ++i)
    {
        threads.emplace_back([&detail, i] {
            // With 4 workers, i = 0, 1 and 2 each count a successor and i = 3 does not; with the
            // creator's own call that makes 4 starts for 4 ends. Counting the successor after
            // WorkerEnded would let the count touch zero between two workers and set the event too
            // early.
            if (i + 1 < kWorkers)
                detail.WorkerStarted();
            detail.AddMessage("w", CReturnDetail::MSG_INFO);
            detail.WorkerEnded();
        });
        threads.back().join(); // one after another, as a chain runs
    }
    // The limit of ten seconds turns an event that is not set into a failed check instead of a
    // hanging test.
    EXPECT_EQ(::WaitForSingleObject(detail.GetDoneEvent(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(detail.GetNoWindowMessage(), CText("wwww"));
    EXPECT_EQ(detail.GetRunning(), 0);
}

TEST(CReturnDetailTest, ResetWithoutWindowRearmsTheDoneEvent)
{
    CReturnDetail detail(nullptr, false);
    detail.SetBarcode("I1");
    detail.SetFailed(true);
    detail.SetReturnDate(CDate(3, 3, 2031));
    detail.AddMessage("left over", CReturnDetail::MSG_INFO);
    // A start and its end leave the event set, so that Reset has something to clear.
    detail.WorkerStarted();
    detail.WorkerEnded();
    detail.Reset();
    EXPECT_FALSE(detail.GetDoneEvent()->IsSet());
    EXPECT_TRUE(detail.GetNoWindowMessage().IsEmpty());
    EXPECT_EQ(detail.GetRunning(), 0);
    EXPECT_TRUE(detail.GetBarcode().IsEmpty());
    // Kept
    EXPECT_TRUE(detail.IsFailed());
    EXPECT_EQ(detail.GetReturnDate(), CDate(3, 3, 2031));
}

TEST(CReturnDetailTest, CategoryAmountsOfTheCreator)
{
    CReturnDetail detail(kSomeWindow, false);
    EXPECT_EQ(detail.GetCategoryAmount(0), 0.0);
    double amounts[5] = {};
    // The detail works on the caller's array, not on a copy: the 4.5 written through it appears in
    // amounts[3]. The array must therefore live as long as the detail uses it.
    detail.SetCategoryAmounts(amounts);
    detail.SetCategoryAmount(3, 4.5);
    EXPECT_EQ(amounts[3], 4.5);
    EXPECT_EQ(detail.GetCategoryAmount(3), 4.5);
}

} // namespace
