// The circulation helper on a small library: what a barcode is, the status
// cache and the once-only correction of missing copies, loans and their
// borrowers, and the move of a returned loan into the history.
#include "circulation/CirculationHelper.h"

#include "desk/LoanDetail.h"
#include "desk/ReturnDetail.h"

#include "QORDB32/LogFile.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LAdvhist.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCirtrns.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LTmploan.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kLoans = CCirculationHelper::MODE_LOANS;
constexpr int kReturns = CCirculationHelper::MODE_RETURNS;
constexpr int kReservations = 1059;

class CirculationHelperTest : public CLibraryTest
{
protected:
    void SetUp() override { Library().SetToday(14, 12, 2026); }

    // The copy record as it stands now.
    CText CopyField(const char* pszBarcode, const char* pszField)
    {
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        EXPECT_TRUE(copies.Seek(copies.Key(pszBarcode))) << pszBarcode;
        return copies.GetString(pszField);
    }
    CDate CopyDate(const char* pszBarcode, const char* pszField)
    {
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        EXPECT_TRUE(copies.Seek(copies.Key(pszBarcode))) << pszBarcode;
        return copies.GetDate(pszField);
    }
    // How many changes of one kind ("A" append, "D" delete) the change log
    // holds for a table (its name upper case, as the log writes it).
    static int LoggedChanges(const char* pszType, const char* pszTable)
    {
        CDBViewOuter log(CChangeLog::Definition());
        if (!log.MustUse(0, 1))
            return 0;
        int n = 0;
        for (int b = log.GoTop(); b; b = log.Skip(1))
            n += log.GetString("TYPE") == pszType && log.GetString("FNAME") == pszTable;
        return n;
    }
    void AddTempItem(const char* pszBarcode)
    {
        CLTmploan temps;
        CTestLibrary::AddRecord(temps, {{"BARCODE", pszBarcode}, {"TITLE", "Temporary"}}, {});
    }

    CCirculationHelper m_helper;
};

TEST_F(CirculationHelperTest, EmptyBarcodeEmptiesTheCacheWithoutTouchingTheDetail)
{
    m_helper.SetLastBarcode("X");
    m_helper.SetStatus("M");
    CLoanDetail detail(nullptr, false, nullptr);
    detail.SetOnFile(1);
    EXPECT_EQ(m_helper.ClassifyBarcode("", kLoans, &detail), 0);
    EXPECT_TRUE(m_helper.GetLastBarcode().IsEmpty());
    EXPECT_TRUE(m_helper.GetStatus().IsEmpty());
    EXPECT_TRUE(m_helper.GetStatusDate().IsEmpty());
    EXPECT_EQ(detail.IsOnFile(), 1);
}

TEST_F(CirculationHelperTest, ClassifiesCopiesTempItemsAndContainers)
{
    Library().AddTitle("T1");
    Library().AddCopy("C1", "T1");
    Library().AddBorrower("B1");
    Library().AddLoan("C1", "B1", CDate(1, 1, 2027));
    AddTempItem("TMP1");
    Library().AddLoan("BOX1", "B1", CDate(1, 1, 2027), {{"CONTAINER", "BOX1"}});
    Library().AddLoan("NOBOX", "B1", CDate(1, 1, 2027));

    struct Row
    {
        const char* pszBarcode;
        int nResult, nOnFile, nTemp, nOnLoan;
        bool bContainer;
    };
    const Row rows[] = {
        {"C1", 1, 1, 0, 1, false},
        {"TMP1", 1, 0, 1, 0, false},
        {"BOX1", 1, 0, 0, 0, true},   // a container: on loan, yet m_nOnLoan stays 0
        {"NOBOX", 0, 0, 0, 0, false}, // in the loans only, with no CONTAINER: not classified
        {"NONE", 0, 0, 0, 0, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszBarcode);
        CLoanDetail detail(nullptr, false, nullptr);
        EXPECT_EQ(m_helper.ClassifyBarcode(row.pszBarcode, kLoans, &detail), row.nResult);
        EXPECT_EQ(detail.IsOnFile(), row.nOnFile);
        EXPECT_EQ(detail.IsTempItem(), row.nTemp);
        EXPECT_EQ(detail.GetOnLoan() != 0, row.nOnLoan != 0);
        EXPECT_EQ(detail.IsContainer(), row.bContainer);
    }
    // The detail's views follow the records found.
    CReturnDetail ret(reinterpret_cast<HWND>(1), false);
    ASSERT_EQ(m_helper.ClassifyBarcode("C1", kReturns, &ret), 1);
    EXPECT_TRUE(ret.IsOnFile());
    EXPECT_EQ(ret.GetCopyView()->GetString("BARCODE"), CText("C1"));
    EXPECT_EQ(ret.GetLoanView()->GetString("BORRCODE"), CText("B1"));
}

TEST_F(CirculationHelperTest, MissingCopyIsMarkedFoundOnceAndTheDetailSeesTheOldStatus)
{
    CLLucodes codes;
    CTestLibrary::AddRecord(codes, {{"TYPE", "J"}, {"CODE", "F"}, {"DESC", "Found"}}, {});
    Library().AddTitle("T1");
    Library().AddCopy("M1", "T1", {{"STATUS", "M"}, {"STATUSDESC", "Missing"}, {"DISPMISS", CTestLibrary::Day(3, 5, 2025)},
                                   {"STOCKTAKE", "P"}});
    CLoanDetail first(nullptr, false, nullptr);
    ASSERT_EQ(m_helper.ClassifyBarcode("M1", kLoans, &first), 1);
    EXPECT_EQ(first.GetStatus(), CText("M"));
    EXPECT_EQ(first.GetStatusDesc(), CText("Missing"));
    EXPECT_EQ(first.GetStatusDate(), CDate(3, 5, 2025));
    EXPECT_EQ(CopyField("M1", "STATUS"), CText("F"));
    EXPECT_EQ(CopyField("M1", "STATUSDESC"), CText("Found")); // never "Missing" beside F
    EXPECT_EQ(CopyDate("M1", "PREVMISS"), CDate(3, 5, 2025));
    EXPECT_TRUE(CopyDate("M1", "DISPMISS").IsEmpty());
    EXPECT_EQ(CopyField("M1", "STOCKTAKE"), CText("C"));

    // The loan worker classifies the same barcode again: nothing is read
    // or written and the uncorrected status still reaches its detail.
    CLoanDetail second(nullptr, false, nullptr);
    ASSERT_EQ(m_helper.ClassifyBarcode("M1", kLoans, &second), 1);
    EXPECT_EQ(second.GetStatus(), CText("M"));
    EXPECT_EQ(m_helper.GetStatus(), CText("M"));
}

TEST_F(CirculationHelperTest, ReservationModeNeitherReadsNorCorrectsAndALaterLoanDoes)
{
    Library().AddTitle("T1");
    Library().AddCopy("D1", "T1", {{"STATUS", "D"}});
    CLoanDetail detail(nullptr, false, nullptr);
    ASSERT_EQ(m_helper.ClassifyBarcode("D1", kReservations, &detail), 1);
    EXPECT_TRUE(detail.GetStatus().IsEmpty());
    EXPECT_EQ(CopyField("D1", "STATUS"), CText("D"));

    // The same, unchanged barcode in loan mode was neither read nor
    // corrected when the cache was keyed on the barcode alone.
    CLoanDetail loan(nullptr, false, nullptr);
    ASSERT_EQ(m_helper.ClassifyBarcode("D1", kLoans, &loan), 1);
    EXPECT_EQ(loan.GetStatus(), CText("D"));
    EXPECT_EQ(CopyField("D1", "STATUS"), CText("F"));
}

TEST_F(CirculationHelperTest, NextBarcodeWithoutReadStatusDoesNotInheritThePreviousCopys)
{
    Library().AddTitle("T1");
    Library().AddCopy("M1", "T1", {{"STATUS", "M"}});
    AddTempItem("TMP1");
    CLoanDetail first(nullptr, false, nullptr);
    ASSERT_EQ(m_helper.ClassifyBarcode("M1", kLoans, &first), 1);
    ASSERT_EQ(first.GetStatus(), CText("M"));
    // A temporary item next: the missing note of M1 must not follow it.
    CLoanDetail next(nullptr, false, nullptr);
    ASSERT_EQ(m_helper.ClassifyBarcode("TMP1", kLoans, &next), 1);
    EXPECT_TRUE(next.GetStatus().IsEmpty());
    EXPECT_TRUE(m_helper.GetStatus().IsEmpty());
}

TEST_F(CirculationHelperTest, LoanBorrowerOfAnItem)
{
    Library().AddBorrower("B1");
    Library().AddBorrower("B2", {{"BORRCAT", "S"}});
    Library().AddLoan("I1", "B2", CDate(1, 1, 2027));
    Library().AddLoan("I10", "B1", CDate(1, 1, 2027));

    CReturnDetail ret(reinterpret_cast<HWND>(1), false);
    CText strBorrower = m_helper.FindLoanBorrower("I1", kReturns, &ret);
    EXPECT_EQ(strBorrower.Trim(), CText("B2"));
    EXPECT_EQ(strBorrower.GetLength(), 14); // untrimmed
    EXPECT_EQ(ret.GetBorrCat(), CText("S"));
    EXPECT_EQ(ret.GetLoanView()->GetString("BORRCODE"), CText("B2"));

    // "I" is only the beginning of loaned barcodes.
    CLoanDetail loan(nullptr, false, nullptr);
    EXPECT_TRUE(m_helper.FindLoanBorrower("I", kLoans, &loan).IsEmpty());
    EXPECT_EQ(m_helper.GetLoanBarcodeView()->RecNo(), -1);
    EXPECT_TRUE(m_helper.FindLoanBorrower("NONE", kLoans, nullptr).IsEmpty());
}

TEST_F(CirculationHelperTest, LoanBorrowerAfterClassifyingIsTheLoanAsItStandsWhereverTheViewWent)
{
    Library().AddTitle("T1");
    for (const char* pszCopy : {"I1", "I10", "C9"})
        Library().AddCopy(pszCopy, "T1");
    Library().AddBorrower("B1");
    Library().AddBorrower("B2");
    Library().AddLoan("I1", "B2", CDate(1, 1, 2027));
    Library().AddLoan("I10", "B1", CDate(1, 1, 2027));
    struct Row
    {
        const char* pszWhy;
        const char* pszClassified;
        const char* pszAsked;
        bool bMoveView;    // the helper's loans view is moved in between
        bool bReturnFirst; // the loan is returned in between
        const char* pszBorrower;
    };
    const Row rows[] = {
        {"the same item", "I1", "I1", false, false, "B2"},
        {"the same item, the view moved", "I1", "I1", true, false, "B2"},
        {"another item", "I1", "I10", false, false, "B1"},
        {"an item not on loan", "C9", "C9", false, false, ""},
        {"an item not on loan, then one on loan", "C9", "I1", false, false, "B2"},
        {"the same item, returned in between", "C9", "C9", false, true, ""},
    };
    for (int nMode : {kLoans, kReturns})
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string(row.pszWhy) + (nMode == kLoans ? " (loans)" : " (returns)"));
            if (row.bReturnFirst)
                Library().AddLoan(row.pszClassified, "B1", CDate(1, 1, 2027));
            CLoanDetail loan(nullptr, false, nullptr);
            CReturnDetail ret(reinterpret_cast<HWND>(1), false);
            void* pDetail = nMode == kLoans ? static_cast<void*>(&loan) : static_cast<void*>(&ret);
            (void)m_helper.ClassifyBarcode(row.pszClassified, nMode, pDetail);
            if (row.bMoveView)
            {
                CDBView* pLoans = m_helper.GetLoanBarcodeView();
                ASSERT_TRUE(pLoans->Seek(pLoans->Key("I10")));
            }
            if (row.bReturnFirst)
            {
                CReturnDetail returned(reinterpret_cast<HWND>(1), false);
                ASSERT_TRUE(m_helper.ReturnToHistory(row.pszClassified, &returned));
            }
            EXPECT_EQ(m_helper.FindLoanBorrower(row.pszAsked, nMode, pDetail).Trim(), CText(row.pszBorrower));
            EXPECT_EQ(m_helper.GetLoanBarcodeView()->RecNo() > 0, *row.pszBorrower != 0);
        }
}

TEST_F(CirculationHelperTest, FindBorrowerOnFilePositionsTheLoanDetail)
{
    Library().AddBorrower("B7", {{"BORRCAT", "T"}});
    CLoanDetail detail(nullptr, false, nullptr);
    EXPECT_EQ(m_helper.FindBorrower("B7", kLoans, &detail), 1);
    EXPECT_EQ(detail.GetBorrCat(), CText("T"));
    EXPECT_EQ(m_helper.FindBorrower("B8", kLoans, &detail), 0); // no live folder set
    // Other modes leave the detail alone.
    CLoanDetail other(nullptr, false, nullptr);
    EXPECT_EQ(m_helper.FindBorrower("B7", kReturns, &other), 1);
    EXPECT_TRUE(other.GetBorrCat().IsEmpty());
}

// The helper's borrower view stays on the last borrower found; the same
// borrower asked again (the next item of a run) must be the record as it
// stands now, or none.
TEST_F(CirculationHelperTest, FindBorrowerAgainSeesTheBorrowerAsItNowStands)
{
    struct Row
    {
        const char* pszWhy;
        const char* pszBarcode;
        const char* pszChange;   // "category", "barcode", "delete", "readd" or ""
        int nFound;
        const char* pszBorrCat;  // as the second detail reads it
    };
    const Row rows[] = {
        {"unchanged", "B1", "", 1, "S"},
        {"its category changed", "B2", "category", 1, "T"},
        {"its barcode changed", "B3", "barcode", 0, ""},
        {"deleted", "B4", "delete", 0, ""},
        {"deleted and added again", "B5", "readd", 1, "U"},
    };
    for (const Row& row : rows)
        Library().AddBorrower(row.pszBarcode, {{"BORRCAT", "S"}});
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszWhy);
        CLoanDetail first(nullptr, false, nullptr);
        ASSERT_EQ(m_helper.FindBorrower(row.pszBarcode, kLoans, &first), 1);
        EXPECT_EQ(first.GetBorrCat(), CText("S"));
        const CText strChange(row.pszChange);
        if (!strChange.IsEmpty())
        {
            CBorrBarcode other;
            other.MustUse(1, 1);
            ASSERT_TRUE(other.Seek(other.Key(row.pszBarcode)));
            ASSERT_TRUE(other.Lock(1, -1));
            if (strChange == "category")
                other.Replace("BORRCAT", "T");
            else if (strChange == "barcode")
                other.Replace("BARCODE", "B9");
            else
                other.Delete();
            other.ReplaceRecord();
            other.Unlock(-1);
            if (strChange == "readd")
                Library().AddBorrower(row.pszBarcode, {{"BORRCAT", "U"}});
        }
        CLoanDetail again(nullptr, false, nullptr);
        EXPECT_EQ(m_helper.FindBorrower(row.pszBarcode, kLoans, &again), row.nFound);
        EXPECT_EQ(again.GetBorrCat(), CText(row.pszBorrCat));
        if (row.nFound)
        {
            EXPECT_EQ(again.GetBorrowView()->GetString("BARCODE"), CText(row.pszBarcode));
        }
    }
}

// The same item located twice, its loan returned (and lent again) in
// between: the second time tells the loan as it now stands.
TEST_F(CirculationHelperTest, LocateCopyAgainSeesTheLoanAsItNowStands)
{
    Library().AddTitle("T1");
    Library().AddCopy("I1", "T1");
    Library().AddBorrower("B1");
    Library().AddBorrower("B2");
    Library().AddLoan("I1", "B1", CDate(1, 1, 2027));
    CLoanDetail first(nullptr, false, nullptr);
    ASSERT_TRUE(m_helper.LocateCopy("I1", kLoans, &first));
    EXPECT_NE(first.GetOnLoan(), 0);

    CReturnDetail returned(reinterpret_cast<HWND>(1), false);
    ASSERT_TRUE(m_helper.ReturnToHistory("I1", &returned));
    CLoanDetail afterReturn(nullptr, false, nullptr);
    ASSERT_TRUE(m_helper.LocateCopy("I1", kLoans, &afterReturn));
    EXPECT_EQ(afterReturn.GetOnLoan(), 0);
    EXPECT_EQ(afterReturn.GetCopyView()->GetString("BARCODE"), CText("I1"));

    Library().AddLoan("I1", "B2", CDate(1, 1, 2027));
    CLoanDetail relent(nullptr, false, nullptr);
    ASSERT_TRUE(m_helper.LocateCopy("I1", kLoans, &relent));
    EXPECT_NE(relent.GetOnLoan(), 0);
    EXPECT_EQ(relent.GetLoanView()->GetString("BORRCODE"), CText("B2"));
}

// Import looks an item up before its transaction: the copy is found where
// the transaction's own lookup will read it, and the lookup changes nothing
// of the status cache that the classification reads and corrects.
TEST_F(CirculationHelperTest, FindCopyLeavesTheCopyForTheTransactionAndTheCacheAlone)
{
    Library().AddTitle("T1");
    Library().AddCopy("I1", "T1", {{"STATUS", "M"}});
    EXPECT_EQ(m_helper.FindCopy(""), 0);
    EXPECT_EQ(m_helper.FindCopy("NONE"), 0);
    EXPECT_EQ(m_helper.GetCopyBarcodeView()->RecNo(), -1);
    EXPECT_EQ(m_helper.FindCopy("I1"), 1);
    EXPECT_EQ(m_helper.GetCopyBarcodeView()->GetString("BARCODE"), CText("I1"));
    EXPECT_TRUE(m_helper.GetLastBarcode().IsEmpty());
    EXPECT_EQ(CopyField("I1", "STATUS"), CText("M"));

    CReturnDetail ret(reinterpret_cast<HWND>(1), false);
    EXPECT_EQ(m_helper.ClassifyBarcode("I1", kReturns, &ret), 1);
    EXPECT_EQ(ret.GetStatus(), CText("M"));
    EXPECT_EQ(ret.GetCopyView()->GetString("BARCODE"), CText("I1"));
    EXPECT_EQ(CopyField("I1", "STATUS"), CText("F"));
}

TEST_F(CirculationHelperTest, HistoryTakesTheTitleOfTheLoansCopyWhereverTheReturnsCopyViewStands)
{
    Library().AddTitle("T1");
    Library().AddTitle("T2");
    Library().AddCopy("C1", "T1");
    Library().AddCopy("C2", "T2");
    Library().AddCopy("C3", "T1");
    Library().AddBorrower("B1");
    struct Row
    {
        const char* pszWhy;
        const char* pszLoan;
        const char* pszCopyView; // where the return's copy view stands; null: nowhere
        const char* pszTitle;
    };
    const Row rows[] = {
        {"on the loan's copy", "C1", "C1", "T1"},
        {"on another copy", "C2", "C3", "T2"},
        {"on none", "C3", nullptr, "T1"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszWhy);
        Library().AddLoan(row.pszLoan, "B1", CDate(20, 12, 2026));
        CReturnDetail detail(reinterpret_cast<HWND>(1), false);
        detail.SetReturnDate(CDate(15, 12, 2026));
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        if (row.pszCopyView)
        {
            ASSERT_TRUE(copies.Seek(copies.Key(row.pszCopyView)));
            ASSERT_TRUE(detail.SetCopyRecord(&copies));
        }
        ASSERT_TRUE(m_helper.ReturnToHistory(row.pszLoan, &detail));

        CLoanHisBorr history;
        history.MustUse(0, 1);
        int nFound = 0;
        for (int b = history.GoTop(); b; b = history.Skip(1))
            if (history.GetString("BARCODE") == row.pszLoan)
            {
                ++nFound;
                EXPECT_EQ(history.GetString("BRLK"), CText(row.pszTitle));
            }
        EXPECT_EQ(nFound, 1);
    }
}

TEST_F(CirculationHelperTest, ReturnMovesTheLoanIntoTheHistory)
{
    Library().AddTitle("T1");
    Library().AddCopy("C1", "T1");
    Library().AddBorrower("B1");
    Library().AddLoan("C1", "B1", CDate(20, 12, 2026), {{"RENEWED", "2"}, {"LIMITCAT", "3"}});
    Library().AddLoan("BOX1", "B1", CDate(21, 12, 2026), {{"CONTAINER", "BOX1"}, {"ITEMSLENT", "5"}});
    Library().SetParameter("MCMobile", "T");

    struct Row
    {
        const char* pszWhy;
        const char* pszBarcode;
        bool bContainer;
        const char* pszHistoryBarcode;
        const char* pszFolder;
        CDate dDue;
    };
    const Row rows[] = {
        {"item", "C1", false, "C1", "", CDate(20, 12, 2026)},
        {"container", "BOX1", true, "BOX1", "BOX1", CDate(21, 12, 2026)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszWhy);
        CReturnDetail detail(reinterpret_cast<HWND>(1), false);
        detail.SetReturnDate(CDate(15, 12, 2026));
        detail.SetContainer(row.bContainer);
        m_helper.ReturnToHistory(row.pszBarcode, &detail);

        CLoanBarcode loans;
        loans.MustUse(0, 1);
        EXPECT_FALSE(loans.Seek(loans.Key(row.pszBarcode)));
        CLoanHisBorr history;
        history.MustUse(0, 1);
        bool bFound = false;
        for (int b = history.GoTop(); b; b = history.Skip(1))
        {
            if (history.GetString("BARCODE") != row.pszHistoryBarcode)
                continue;
            bFound = true;
            EXPECT_EQ(history.GetString("BORRCODE"), CText("B1"));
            EXPECT_EQ(history.GetDate("DUEDATE"), CDate(15, 12, 2026)); // the return date
            EXPECT_EQ(history.GetDate("ACTUAL"), row.dDue);             // the due date before
            EXPECT_EQ(history.GetString("FOLDER"), CText(row.pszFolder));
            EXPECT_EQ(history.GetDate("SENT"), CDate(14, 12, 2026));
            if (row.bContainer)
                EXPECT_EQ(history.GetLong("ITEMSLENT"), 5);
            else
            {
                EXPECT_EQ(history.GetLong("RENEWED"), 2);
                EXPECT_EQ(history.GetString("BRLK"), CText("T1"));
            }
        }
        EXPECT_TRUE(bFound);
    }
    // The history records reach the log applier with the loans' deletes.
    EXPECT_EQ(LoggedChanges("A", "LLOANHIS"), 2);
    EXPECT_EQ(LoggedChanges("D", "LLOAN"), 2);
    // A satellite hears of the item's return, with whose loan it was; a
    // container's return is not sent.
    CLCirtrns transactions;
    transactions.MustUse(0, 1);
    ASSERT_EQ(transactions.RecCount(), 1);
    transactions.GoTop();
    EXPECT_EQ(transactions.GetString("COMMAND"), CText("RETURN"));
    EXPECT_EQ(transactions.GetString("BORRCODE"), CText("B1"));
    EXPECT_EQ(transactions.GetString("BARCODE"), CText("C1"));
}

// What the log applier replays of a return, in order: the loan's new dates,
// the history record's append and an edit for each field it was given (in
// the table's field order), the loan's return mark, its delete.
TEST_F(CirculationHelperTest, ReturnIsLoggedAsTheLoansDatesTheHistoryRecordThenTheLoansMarkAndDelete)
{
    Library().AddTitle("T1");
    Library().AddCopy("C1", "T1");
    Library().AddBorrower("B1");
    Library().AddLoan("C1", "B1", CDate(20, 12, 2026), {{"RENEWED", "2"}, {"LIMITCAT", "3"}});
    CReturnDetail detail(reinterpret_cast<HWND>(1), false);
    detail.SetReturnDate(CDate(15, 12, 2026));
    ASSERT_TRUE(m_helper.ReturnToHistory("C1", &detail));

    // The fields of view's record that a blank record would not have, in
    // the table's order, among those named (all when none are).
    auto given = [](CDBView& view, const std::string& strPrefix, std::vector<std::string> aOnly = {}) {
        std::vector<std::string> a;
        for (int i = 0; i < view.GetFieldCount(); ++i)
        {
            const std::string strName = view.GetFieldName(i).Upper().str();
            const char* psz = strName.c_str();
            bool bGiven = false;
            switch (view.GetFieldType(psz))
            {
            case 'N': bGiven = view.GetDouble(psz) != 0; break;
            case 'L': bGiven = view.GetBool(psz); break;
            case 'D': bGiven = !view.GetDate(psz).IsEmpty(); break;
            default: bGiven = !view.GetString(psz).IsEmpty(); break;
            }
            if (bGiven && (aOnly.empty() || std::find(aOnly.begin(), aOnly.end(), strName) != aOnly.end()))
                a.push_back(strPrefix + strName);
        }
        return a;
    };
    CLLoanhis history;
    history.MustUse(0, 1);
    ASSERT_TRUE(history.GoTop());
    std::vector<std::string> expected;
    {
        // The loan as it was written before its delete: its dates in its
        // own field order.
        CLLoan loans;
        loans.MustUse(0, 1);
        ASSERT_TRUE(loans.GoTo(1));
        ASSERT_EQ(loans.GetString("BARCODE"), CText("C1"));
        expected = given(loans, "LLOAN E ", {"ACTUAL", "DUEDATE"});
    }
    expected.push_back("LLOANHIS A");
    for (const std::string& str : given(history, "LLOANHIS E "))
        expected.push_back(str);
    expected.push_back("LLOAN E UPDATED");
    expected.push_back("LLOAN D");

    CDBViewOuter log(CChangeLog::Definition());
    log.MustUse(0, 1);
    std::vector<std::string> logged;
    for (int b = log.GoTop(); b; b = log.Skip(1))
    {
        const std::string strTable = log.GetString("FNAME").str();
        const std::string strType = log.GetString("TYPE").str();
        if ((strTable == "LLOAN" || strTable == "LLOANHIS") && !strType.empty() && strType != "O" && strType != "C")
            logged.push_back(strTable + " " + strType + (strType == "E" ? " " + log.GetString("FLDNAME").Upper().str() : ""));
    }
    EXPECT_EQ(logged, expected);
}

TEST_F(CirculationHelperTest, ReturnOfAnAdvanceBookingLoanMovesTheDispatchedBooking)
{
    Library().AddTitle("T1");
    Library().AddCopy("C1", "T1");
    Library().AddBorrower("B1");
    Library().AddLoan("C1", "B1", CDate(20, 12, 2026), {{"ADVBOOK", "T"}});
    CAdvBorrower bookings;
    CTestLibrary::AddRecord(bookings, {{"BOOKNUM", "7"}, {"BORRCODE", "B1"}, {"BARCODE", "C1"}, {"BRLK", "T1"},
                                       {"DESPATCHED", "T"}, {"FEE", "2.5"}},
                            {});
    CReturnDetail detail(reinterpret_cast<HWND>(1), false);
    detail.SetReturnDate(CDate(16, 12, 2026));
    m_helper.ReturnToHistory("C1", &detail);

    CAdvBorrower after;
    after.MustUse(0, 1);
    EXPECT_EQ(after.RecCount(), 0);
    CLAdvhist history;
    history.MustUse(0, 1);
    ASSERT_TRUE(history.GoTop());
    EXPECT_EQ(history.GetString("BORRCODE"), CText("B1"));
    EXPECT_EQ(history.GetDate("ACTLRETURN"), CDate(16, 12, 2026));
    EXPECT_EQ(history.GetDouble("FEE"), 2.5);
    EXPECT_EQ(LoggedChanges("A", "LADVHIST"), 1);
    EXPECT_EQ(LoggedChanges("D", "LADVBOOK"), 1);
}

TEST_F(CirculationHelperTest, ClearStocktakeMarksOnlyMissingOrPending)
{
    Library().AddTitle("T1");
    Library().AddCopy("P1", "T1", {{"STOCKTAKE", "P"}});
    Library().AddCopy("X1", "T1", {{"STOCKTAKE", "X"}});
    m_helper.ClearStocktake("P1");
    m_helper.ClearStocktake("X1");
    m_helper.ClearStocktake("NONE");
    EXPECT_EQ(CopyField("P1", "STOCKTAKE"), CText("C"));
    EXPECT_EQ(CopyField("X1", "STOCKTAKE"), CText("X"));
}

} // namespace

// Two desks found the same loan; the first returns it. The second, going to
// the loan by the record number it read before, finds it returned under the
// lock: it says so and writes nothing, and tells the chain it was not the
// loan's failure to move.
TEST_F(CirculationHelperTest, SecondReturnOfTheSameLoanSaysItWasAlreadyReturnedAndWritesNothing)
{
    Library().AddTitle("T1");
    Library().AddCopy("C1", "T1");
    Library().AddBorrower("B1");
    Library().AddLoan("C1", "B1", CDate(20, 12, 2026));
    CLoanBarcode found;
    found.MustUse(0, 1);
    ASSERT_TRUE(found.Seek(found.Key("C1")));
    CReturnDetail first(reinterpret_cast<HWND>(1), false);
    CReturnDetail second(reinterpret_cast<HWND>(1), false);
    for (CReturnDetail* pDetail : {&first, &second})
    {
        pDetail->SetReturnDate(CDate(15, 12, 2026));
        ASSERT_TRUE(pDetail->SetLoanRecord(&found));
    }

    EXPECT_TRUE(m_helper.ReturnToHistory("C1", &first));
    EXPECT_FALSE(m_helper.WasAlreadyReturned());
    EXPECT_FALSE(m_helper.ReturnToHistory("C1", &second));
    EXPECT_TRUE(m_helper.WasAlreadyReturned());
    EXPECT_EQ(second.GetErrorMessage(), "The item has already been returned.  ");

    CLLoanhis history;
    history.MustUse(0, 1);
    EXPECT_EQ(history.RecCount(), 1);
    EXPECT_EQ(LoggedChanges("A", "LLOANHIS"), 1);
    EXPECT_EQ(LoggedChanges("D", "LLOAN"), 1);
}
