// The loan transaction detail: its fields under one lock across threads,
// messages and their one beep, the creator's per-category arrays, the views
// it opens on first use and hands on to the next detail, and what Reset
// keeps.
#include "desk/LoanDetail.h"
#include "desk/ReturnDetail.h"

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

TEST(CLoanDetailTest, TwoThreadsReadAndWriteUnderLoad)
{
    CScriptedUser user;
    CLoanDetail detail(nullptr, false, nullptr);
    std::atomic<bool> bStop{false};
    constexpr int kRounds = 20000;
    // A writer keeps the borrower and its category in step; a reader must
    // never see a torn text, and every setter hands back a whole old value.
    std::thread writer([&] {
        for (int i = 0; i < kRounds; ++i)
        {
            std::string str = "B" + std::to_string(i % 10) + std::string(40, static_cast<char>('a' + i % 10));
            CText strOld = detail.SetBorrower(str.c_str());
            EXPECT_TRUE(strOld.IsEmpty() || strOld.GetLength() == 42) << strOld.c_str();
            detail.SetCost(i);
            detail.AddMessage("x", CLoanDetail::MSG_INFO);
            detail.SetFailed(i % 2 == 0);
        }
        bStop = true;
    });
    int nReads = 0;
    while (!bStop || nReads < 100)
    {
        CText str = detail.GetBorrower();
        if (!str.IsEmpty())
        {
            ASSERT_EQ(str.GetLength(), 42);
            ASSERT_EQ(str.Mid(2), CText(40, str.GetAt(2)));
        }
        (void)detail.GetCost();
        (void)detail.IsFailed();
        (void)detail.GetInfoMessage();
        ++nReads;
    }
    writer.join();
    EXPECT_EQ(detail.GetInfoMessage().GetLength(), kRounds);
    EXPECT_EQ(user.Beeps().size(), 1u);
}

TEST(CLoanDetailTest, MessagesJoinByTypeAndOnlyTheFirstBeeps)
{
    CScriptedUser user;
    CLoanDetail detail(nullptr, false, nullptr);
    EXPECT_EQ(detail.AddMessage("", CLoanDetail::MSG_ERROR), CText(""));
    EXPECT_TRUE(user.Beeps().empty()); // an empty text does not beep
    EXPECT_EQ(detail.AddMessage("Overdue. ", CLoanDetail::MSG_WARNING), CText("Overdue. "));
    detail.AddMessage("Reserved.", CLoanDetail::MSG_WARNING);
    detail.AddMessage("Stop", CLoanDetail::MSG_ERROR);
    detail.AddMessage("Lost", 5); // no such type: nothing appended
    EXPECT_EQ(detail.GetWarningMessage(), CText("Overdue. Reserved."));
    EXPECT_EQ(detail.GetErrorMessage(), CText("Stop"));
    EXPECT_TRUE(detail.GetInfoMessage().IsEmpty());
    EXPECT_TRUE(detail.GetQuestionMessage().IsEmpty());
    EXPECT_EQ(user.Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION}));

    // The next transaction beeps again.
    detail.Reset();
    EXPECT_TRUE(detail.GetWarningMessage().IsEmpty());
    detail.AddMessage("Again", CLoanDetail::MSG_INFO);
    EXPECT_EQ(user.Beeps().size(), 2u);
}

TEST(CLoanDetailTest, CategoryArraysOfTheCreator)
{
    CLoanDetail detail(nullptr, false, nullptr);
    EXPECT_EQ(detail.GetCategoryAmount(0), 0.0);
    detail.SetCategoryCount(0, 7); // no array: no effect, no crash
    EXPECT_EQ(detail.GetCategoryCount(0), 0);

    double amounts[5] = {1.5, 0, 0, 0, 9};
    int counts[5] = {};
    detail.SetCategoryArrays(amounts, counts);
    EXPECT_EQ(detail.GetCategoryAmount(4), 9.0);
    detail.SetCategoryAmount(1, 2.25);
    detail.SetCategoryCount(2, 3);
    EXPECT_EQ(amounts[1], 2.25);
    EXPECT_EQ(counts[2], 3);
    EXPECT_EQ(detail.GetCategoryAmount(5), 0.0); // outside the five categories
}

TEST(CLoanDetailTest, ResetClearsTheTransactionAndKeepsTheSetting)
{
    int nContext = 0;
    CLoanDetail detail(reinterpret_cast<HWND>(0x10), true, &nContext);
    detail.SetBorrower("B1");
    detail.SetMaster("M1");
    detail.SetLoanBorrower("B2");
    detail.SetBarcode("I1");
    detail.SetDueDate(CDate(1, 2, 2030));
    detail.SetRenewalFine(1.5);
    detail.SetReservationRec(4);
    detail.SetDeskRenewal(true);
    detail.SetOverResv(true);
    detail.SetFailed(true);
    detail.SetImport(true);
    detail.Reset();
    EXPECT_TRUE(detail.GetBorrower().IsEmpty());
    EXPECT_TRUE(detail.GetBarcode().IsEmpty());
    EXPECT_TRUE(detail.GetDueDate().IsEmpty());
    EXPECT_EQ(detail.GetRenewalFine(), 0.0);
    EXPECT_EQ(detail.GetReservationRec(), -1);
    EXPECT_FALSE(detail.IsFailed());
    EXPECT_EQ(detail.GetLoanDate(), CDate::GetSysDate());
    // Kept
    EXPECT_EQ(detail.GetMaster(), CText("M1"));
    EXPECT_EQ(detail.GetLoanBorrower(), CText("B2"));
    EXPECT_TRUE(detail.IsDeskRenewal());
    EXPECT_TRUE(detail.IsOverResv());
    EXPECT_TRUE(detail.IsImport());
    EXPECT_TRUE(detail.IsSelfCirculation());
    EXPECT_EQ(detail.GetContext(), &nContext);
    EXPECT_EQ(detail.GetHWnd(), reinterpret_cast<HWND>(0x10));
}

class CLoanDetailTableTest : public CLibraryTest
{
};

TEST_F(CLoanDetailTableTest, ViewsOpenOnceAndFollowTheGivenRecord)
{
    Library().AddBorrower("B1", {{"BORRCAT", "S"}});
    Library().AddBorrower("B2", {{"BORRCAT", "T"}});
    CLoanDetail detail(nullptr, false, nullptr);
    CLBaritem* pCopy = detail.GetCopyView();
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(detail.GetCopyView(), pCopy);
    EXPECT_TRUE(detail.OpenCopyView());
    EXPECT_EQ(detail.GetCopyView(), pCopy);

    CBorrBarcode borrowers;
    ASSERT_TRUE(borrowers.Use(0, 1));
    ASSERT_TRUE(borrowers.Seek(borrowers.Key("B2")));
    ASSERT_TRUE(detail.SetBorrowerRecord(&borrowers));
    EXPECT_EQ(detail.GetBorrCat(), CText("T"));
    EXPECT_EQ(detail.GetBorrowView()->GetString("BARCODE"), CText("B2"));

    // A view on no record moves nothing there and leaves the category.
    borrowers.GoTo(-1);
    EXPECT_FALSE(detail.SetBorrowerRecord(&borrowers));
    EXPECT_EQ(detail.GetBorrCat(), CText("T"));
    EXPECT_FALSE(detail.SetCopyRecord(nullptr));
}

// A run hands the views of an ended transaction to the next: the same
// views, standing nowhere as new ones would, following the record they are
// given; a view the new detail has already opened stays its own.
TEST_F(CLoanDetailTableTest, ViewsHandedOnStandNowhereAndFollowTheNextRecord)
{
    Library().AddBorrower("B1", {{"BORRCAT", "S"}});
    Library().AddBorrower("B2", {{"BORRCAT", "T"}});
    CBorrBarcode borrowers;
    ASSERT_TRUE(borrowers.Use(0, 1));
    ASSERT_TRUE(borrowers.Seek(borrowers.Key("B1")));

    auto pEnded = std::make_unique<CLoanDetail>(nullptr, false, nullptr);
    ASSERT_TRUE(pEnded->SetBorrowerRecord(&borrowers));
    CLBorrow* pBorrow = pEnded->GetBorrowView();
    CLBaritem* pCopy = pEnded->GetCopyView();
    CTransactionDetail::SViews views = pEnded->TakeViews();
    pEnded.reset();
    ASSERT_EQ(views.pBorrow.get(), pBorrow);
    EXPECT_EQ(views.pBorrow->RecNo(), -1);
    EXPECT_EQ(views.pLoan, nullptr) << "never opened, so nothing to hand on";

    CReturnDetail next(reinterpret_cast<HWND>(1), false);
    CLBaritem* pOwnCopy = next.GetCopyView();
    next.GiveViews(std::move(views));
    EXPECT_EQ(next.GetBorrowView(), pBorrow);
    EXPECT_EQ(next.GetBorrowView()->RecNo(), -1);
    EXPECT_EQ(next.GetCopyView(), pOwnCopy);
    EXPECT_NE(next.GetCopyView(), pCopy);
    ASSERT_TRUE(borrowers.Seek(borrowers.Key("B2")));
    ASSERT_TRUE(next.SetBorrowerRecord(&borrowers));
    EXPECT_EQ(next.GetBorrCat(), CText("T"));
    EXPECT_EQ(next.GetBorrowView()->GetString("BARCODE"), CText("B2"));
}

} // namespace
