// The borrower record through the frame, driven by the scripted user:
// adding (the checks under the borrower table's lock, the address record,
// the family code), deleting (the refusals, made again after the question,
// and what goes with the borrower), the Limits page's save, and the
// borrower table's own operations behind them.
#include "BorrowerFrameFixture.h"

#include "borrowers/AddBorrowerDlg.h"
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerLimitsPage.h"
#include "borrowers/BorrowerMainDlg.h"
#include "borrowers/BorrowerPage.h"
#include "borrowers/EditMembershipDlg.h"
#include "circulation/1005Component.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KelDlg/LookUpCombos.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrhol.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFP.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinelog.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LMemtype.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LReserve.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "win/SecureRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace borrowerframetest;

namespace
{

using CFrame = CBorrowerMainDlg;

// The tests drive the whole frame: answers are queued with the scripted user, RunFrame opens the
// frame, and clicks on its buttons start the add, the edit, the save or the delete. Add puts one
// answer to the add dialog in the queue and clicks the button that opens it. Find and Count then
// read the tables through views of their own, so the results come from the file and not from what
// the frame shows. Message boxes must be queued before the click that brings them up.
class CBorrowerRecordTest : public CBorrowerFrameTest
{
protected:
    // Add with the add dialog answered: barcode, type letter.
    void Add(CFrame& frame, const char* pszBarcode, char cType)
    {
        // The answer is queued first, because the click on Add below does not return until the
        // dialog is closed. Add does not check that the borrower was made, as it also serves the
        // tests in which he is refused; each test looks at the outcome itself.
        m_user.OnModal(IDD_ADD_BORROWER, [pszBarcode, cType](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CAddBorrowerDlg*>(pWnd);
            pDlg->SetDlgItemText(CAddBorrowerDlg::IDC_BARCODE, pszBarcode);
            pDlg->m_cmbBorrowerType.SelectText(CBorrowerType::GetName(cType).c_str());
            Click(*pDlg, IDOK);
            return pDlg->GetResult();
        });
        Click(frame, IDC_FM_ADD);
    }

    // The borrower's record in a view of its own.
    static bool Find(CBorrBarcode& view, const char* pszBarcode)
    {
        if (!view.Use(0, 1))
            return false;
        // The seek alone does not decide: the barcode of the record it stops on must be equal as a
        // whole, so that 1234 is not taken for 123.
        return view.Seek(view.Key(pszBarcode)) && view.GetString("BARCODE") == pszBarcode;
    }

    // Takes a temporary view of whichever table is to be counted, as in Count(CLBorrow(), ...). It
    // walks every record without an index and compares the field whole. Deleted records are left
    // out, and a table that does not open counts as 0.
    static int Count(CDBViewOuter&& view, const char* pszField, const char* pszValue)
    {
        view.SetOrderTo(0);
        if (!view.Use(0, 1))
            return 0;
        int n = 0;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            n += !view.IsDeleted() && view.GetString(pszField) == pszValue;
        return n;
    }
};

// ---- add ------------------------------------------------------------------------------

TEST_F(CBorrowerRecordTest, AddMakesTheBorrowerWithHisAddressRecord)
{
    Library().SetToday(14, 12, 2026);
    // With this parameter at "T" the borrowers made below are expected to have BHMEMBER set.
    Library().SetParameter("MemberDef", "T");
    // The existing student and his family record hold STU0000007, the highest code with these
    // letters. The next family made for a barcode containing STU must therefore be number 8.
    Library().AddBorrower("9001", {{"SURNAME", "Existing"}, {"INTEXT", "D"}, {"FAMCODE", "STU0000007"}});
    CLFamily family;
    CLibraryBuilder::AddRecord(family, {{"FAMCODE", "STU0000007"}}, {});
    struct SCase
    {
        const char* pszBarcode;
        char cType;
        const char* pszFamCode; // for a student
    };
    // A student gets a new family code: 123STU45 gives STU0000008, next after the one on file, and
    // 77, which has no letters, gives 0000000001. Both are ten characters long. Staff and
    // institutions get no family code but an address record under their own barcode.
    for (const SCase& c : {SCase{"123STU45", 'D', "STU0000008"}, SCase{"77", 'D', "0000000001"},
                           SCase{"5005", 'F', ""}, SCase{"6006", 'I', ""}})
    {
        SCOPED_TRACE(c.pszBarcode);
        RunFrame([&](CFrame& frame) {
            Add(frame, c.pszBarcode, c.cType);
            // A successful add leads straight into an edit of the new record, with the flag
            // m_bNewBorrower on. The save that follows ends the edit and clears the flag.
            EXPECT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
            EXPECT_EQ(Shown(frame), c.pszBarcode);
            EXPECT_TRUE(frame.m_bNewBorrower);
            EXPECT_EQ(frame.HasInstitution(), c.cType == 'I');
            // The first thing typed is the name: an organisation's for "I".
            EXPECT_EQ(CWnd::GetFocus(), frame.GetBorrowerPage()->GetDlgItem(c.cType == 'I' ? CBorrowerPage::IDC_INSTITUTION
                                                                                          : CBorrowerPage::IDC_SURNAME));
            Click(frame, IDC_FM_EDITSAVE); // the Borrower page's save
            EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
            EXPECT_FALSE(frame.m_bNewBorrower);
        });
        CBorrBarcode borrower;
        ASSERT_TRUE(Find(borrower, c.pszBarcode));
        EXPECT_EQ(borrower.GetString("INTEXT"), std::string(1, c.cType));
        EXPECT_EQ(borrower.GetDate("MEMBSTART").Export(-1), "20261214");
        EXPECT_EQ(borrower.GetDate("MEMSINCE").Export(-1), "20261214");
        EXPECT_TRUE(borrower.GetBool("BHMEMBER"));
        EXPECT_EQ(borrower.GetString("FAMCODE"), c.pszFamCode);
        EXPECT_EQ(borrower.GetDate("DATEADDED").Export(-1), "20261214");
        EXPECT_EQ(borrower.GetString("OPERATOR"), CQorControl::GetOperatorInitials());
        EXPECT_EQ(borrower.GetString("INSTITUTION"), ""); // the barcode is shown, not typed
        // The address record is in one of two tables: the family table, found by FAMCODE, for a
        // student, and the non-student table, found by BARCODE, for the others. Exactly one is
        // expected, so a second one made by the save would be noticed.
        if (c.cType == 'D')
            EXPECT_EQ(Count(CLFamily(), "FAMCODE", c.pszFamCode), 1);
        else
            EXPECT_EQ(Count(CLNonStud(), "BARCODE", c.pszBarcode), 1);
    }
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

TEST_F(CBorrowerRecordTest, HeldBarcodeIsRefusedAndAShorterOneAdded)
{
    Library().AddBorrower("1234", {{"SURNAME", "Cole"}});
    Library().AddBorrower("2000", {{"SURNAME", "Adams"}});
    m_user.ExpectMessageBox("Unable to add.  Barcode already exists.", IDOK, std::string("Add"),
                            MB_OK | MB_ICONEXCLAMATION);
    RunFrame([&](CFrame& frame) {
        // The frame is placed on 2000 first. That it shows 1234 after the refusal then means it
        // moved to the borrower who holds the barcode.
        Show(frame, "2000");
        Add(frame, "1234", 'F');
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_EQ(Shown(frame), "1234");
        // 123 is the beginning of 1234 but a barcode of its own, so the check for a held barcode
        // must compare the whole of it.
        Add(frame, "123", 'F');
        EXPECT_EQ(Shown(frame), "123");
    });
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "1234"), 1);
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "123"), 1);
}

TEST_F(CBorrowerRecordTest, LoanHistoryBarcodeAsksWithNoPreselected)
{
    Library().AddBorrower("1000", {{"SURNAME", "Present"}});
    CLLoanhis history;
    // 4004 exists in loan history alone and not among the borrowers, so the add is not refused but
    // put to the user.
    CLibraryBuilder::AddRecord(history, {{"BORRCODE", "4004"}, {"BARCODE", "C9"}}, {});
    const std::string strQuestion =
        "WARNING: This barcode has previously been used.  It exists in loan history.\r\n\r\n"
        "Reusing this barcode will compromise the integrity of your loan history.\r\n\r\n"
        "Do you wish to reuse this barcode?";
    // No comes first and must leave nothing behind; only then can the second round meet the same
    // question again. After Yes the barcode would be held and the add refused.
    for (int nAnswer : {IDNO, IDYES})
    {
        SCOPED_TRACE(nAnswer);
        m_user.ExpectMessageBox(strQuestion, nAnswer, std::string("Add"), MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION);
        RunFrame([&](CFrame& frame) { Add(frame, "4004", 'E'); });
        EXPECT_EQ(Count(CLBorrow(), "BARCODE", "4004"), nAnswer == IDYES ? 1 : 0);
    }
}

// Another workstation adds the barcode while the question is open: Yes
// finds it taken under the lock taken again, and adds nothing.
TEST_F(CBorrowerRecordTest, BarcodeAddedElsewhereDuringTheQuestionIsRefused)
{
    Library().AddBorrower("1000", {{"SURNAME", "Present"}});
    CLLoanhis history;
    CLibraryBuilder::AddRecord(history, {{"BORRCODE", "4004"}, {"BARCODE", "C9"}}, {});
    // Runs while the box is on the screen and so plays the other workstation. It acts on the
    // warning alone: the refusal that follows is a box too and must not add the borrower a second
    // time.
    m_user.fnOnBox = [this](const std::string& strText) {
        if (strText.rfind("WARNING", 0) == 0)
            Library().AddBorrower("4004", {{"SURNAME", "Other desk"}});
    };
    m_user.AnswerMessageBox(IDYES);
    m_user.ExpectMessageBox("Unable to add.  Barcode already exists.", IDOK);
    RunFrame([&](CFrame& frame) {
        Add(frame, "4004", 'E');
        // The frame ends on the borrower the other desk added, as with any barcode that is already
        // held.
        EXPECT_EQ(frame.GetView()->GetString("SURNAME"), "Other desk");
    });
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "4004"), 1);
}

TEST_F(CBorrowerRecordTest, AddRefusedWhileAnotherDeskHoldsTheLock)
{
    Library().AddBorrower("1000", {{"SURNAME", "Present"}});
    CBorrBarcode otherDesk;
    ASSERT_TRUE(otherDesk.Use(1, 1));
    // A second view stands for the other workstation and holds the borrower table's lock
    // throughout the add. The lock is given back after the frame has closed, so the refusal is
    // made while it is held.
    ASSERT_TRUE(otherDesk.LogicalLock(1));
    m_user.ExpectMessageBox(
        "The borrower file is being changed at another workstation; the borrower was not added.  Try again.", IDOK,
        std::string("Add"));
    RunFrame([&](CFrame& frame) { Add(frame, "5005", 'F'); });
    otherDesk.LogicalUnlock();
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "5005"), 0);
}

// ---- delete ------------------------------------------------------------------------------

class CBorrowerDeleteTest : public CBorrowerRecordTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first. The two barcodes are chosen so that one begins with the
        // other: work on 123 must leave 1234 alone. 123 is a student and the one member of family
        // F1, which decides what happens to the family record.
        CBorrowerRecordTest::SetUp();
        Library().AddBorrower("1234", {{"SURNAME", "Long"}});
        Library().AddBorrower("123", {{"SURNAME", "Short"}, {"INTEXT", "D"}, {"FAMCODE", "F1"}});
        CLFamily family;
        CLibraryBuilder::AddRecord(family, {{"FAMCODE", "F1"}}, {});
    }
    void Delete(const char* pszBarcode)
    {
        // Opens a frame of its own for each delete. The boxes expected must be queued before the
        // call; what came of the delete is read from the tables afterwards.
        RunFrame([&](CFrame& frame) {
            Show(frame, pszBarcode);
            Click(frame, IDC_FM_DELETE);
        });
    }
};

// Each case gives the long barcode what stands in the way: the shorter one
// beside it is deleted, the long one refused with the case's text.
TEST_F(CBorrowerRecordTest, WhatHeStillHasRefusesTheDelete)
{
    struct SCase
    {
        // The prefix keeps the cases apart in one library: case "L" works with L1234 and L123,
        // case "F" with F1234 and F123. fnGive puts the obstacle on the long barcode.
        const char* pszPrefix;
        std::function<void(CTestLibrary&, const std::string&)> fnGive;
        const char* pszText;
    };
    const SCase aCases[] = {
        {"L", [](CTestLibrary& lib, const std::string& b) { lib.AddLoan("C1", b.c_str(), CDate(1, 6, 2031)); },
         "Unable to delete due to outstanding loans."},
        {"F",
         [](CTestLibrary& lib, const std::string& b) {
             // The fine is put on the master, F1234M, and not on the borrower to be deleted. What
             // is owed on the master's account is enough to refuse the delete of his member.
             lib.AddBorrower((b + "M").c_str(), {{"SURNAME", "Master"}});
             lib.AddFine((b + "M").c_str(), "2.50");
         },
         "Unable to delete due to outstanding fines."},
        {"M", [](CTestLibrary& lib, const std::string& b) { lib.AddBorrower((b + "X").c_str(), {{"MASTER", b}}); },
         "Unable to delete due to members."},
        {"R", [](CTestLibrary& lib, const std::string& b) { lib.AddReservation(b.c_str(), "T1", {{"AVAIL", "T"}}); },
         "Unable to delete due to available reservations."},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszText);
        const std::string strLong = std::string(c.pszPrefix) + "1234";
        const std::string strShort = std::string(c.pszPrefix) + "123";
        const bool bFine = std::string(c.pszPrefix) == "F";
        // In the fines case the borrower names his master before the master's record exists;
        // fnGive adds it just below. In the other cases MASTER is blank.
        Library().AddBorrower(strLong.c_str(), {{"SURNAME", "Long"}, {"MASTER", bFine ? strLong + "M" : ""}});
        Library().AddBorrower(strShort.c_str(), {{"SURNAME", "Short"}});
        c.fnGive(Library(), strLong);
        // The short barcode is deleted after one plain question, which shows that the loan, fine,
        // member or reservation of the longer one is not counted against it.
        m_user.ExpectMessageBox("Are you sure?", IDYES, std::string("Delete"), MB_YESNO | MB_ICONQUESTION);
        RunFrame([&](CFrame& frame) {
            Show(frame, strShort.c_str());
            Click(frame, IDC_FM_DELETE);
        });
        EXPECT_EQ(Count(CLBorrow(), "BARCODE", strShort.c_str()), 0);
        // The refusal is the one box expected: when something stands in the way the user is told
        // at once and not asked whether he is sure.
        m_user.ExpectMessageBox(c.pszText, IDOK, std::string("Delete"), MB_OK | MB_ICONINFORMATION);
        RunFrame([&](CFrame& frame) {
            Show(frame, strLong.c_str());
            Click(frame, IDC_FM_DELETE);
        });
        EXPECT_EQ(Count(CLBorrow(), "BARCODE", strLong.c_str()), 1);
    }
}

TEST_F(CBorrowerDeleteTest, HisOwnRecordsGoAndHistoryStays)
{
    // Neither reservation is available, so they do not refuse the delete as in the "R" case above.
    // The one of 123 goes with him and the one of 1234 stays.
    Library().AddReservation("123", "T1", {{"AVAIL", "F"}});
    Library().AddReservation("1234", "T2", {{"AVAIL", "F"}});
    // A fine of 1.00 with a credit of 1.00 leaves nothing owing. The entry does not stop the
    // delete but must go with the borrower.
    Library().AddFine("123", "1.00", {{"CREDIT", "1.00"}});
    CLLoanhis history;
    CLibraryBuilder::AddRecord(history, {{"BORRCODE", "123"}, {"BARCODE", "C9"}}, {});
    CLNonStud nonStud;
    CLibraryBuilder::AddRecord(nonStud, {{"BARCODE", "123"}}, {});
    CLUdborr udborr;
    CLibraryBuilder::AddRecord(udborr, {{"BARCODE", "123"}, {"PROMPT1", "x"}}, {});
    CLBorrhol holidays;
    CLibraryBuilder::AddRecord(holidays, {{"BORRCODE", "123"}}, {});
    CLOverFlw overflow;
    CLibraryBuilder::AddRecord(overflow, {{"OFKEY", "123"}}, {});
    // The record is added through CFPBorr and counted below through CLFP.
    CFPBorr fingers;
    CLibraryBuilder::AddRecord(fingers, {{"BARCODE", "123"}, {"KIND", "F"}, {"FINGER", "1"}}, {});
    m_user.ExpectMessageBox("Are you sure?", IDYES, std::string("Delete"));
    Delete("123");
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "123"), 0);
    EXPECT_EQ(Count(CLReserve(), "BORRCODE", "123"), 0);
    // The neighbour's reservation is the check on the matching: removing by the beginning of the
    // barcode would take the records of 1234 along with those of 123.
    EXPECT_EQ(Count(CLReserve(), "BORRCODE", "1234"), 1);
    EXPECT_EQ(Count(CLFineled(), "BORRCODE", "123"), 0);
    EXPECT_EQ(Count(CLNonStud(), "BARCODE", "123"), 0);
    EXPECT_EQ(Count(CLUdborr(), "BARCODE", "123"), 0);
    EXPECT_EQ(Count(CLBorrhol(), "BORRCODE", "123"), 0);
    EXPECT_EQ(Count(CLOverFlw(), "OFKEY", "123"), 0);
    EXPECT_EQ(Count(CLFamily(), "FAMCODE", "F1"), 0); // nobody else lived there
    // Loan history is kept although the borrower is gone. It is this record that brings up the
    // question about a used barcode when 123 is added again.
    EXPECT_EQ(Count(CLLoanhis(), "BORRCODE", "123"), 1);
    EXPECT_EQ(Count(CLFP(), "BARCODE", "123"), 0);
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "1234"), 1);
}

TEST_F(CBorrowerDeleteTest, SharedFamilyStaysAndBookingsAreAskedAbout)
{
    // A second student with the same family code. The family record is still needed after 123 has
    // gone, so it must not be removed.
    Library().AddBorrower("124", {{"SURNAME", "Sister"}, {"INTEXT", "D"}, {"FAMCODE", "F1"}});
    CLAdvbook bookings;
    CLibraryBuilder::AddRecord(bookings, {{"BORRCODE", "123"}, {"BOOKNUM", "1"}}, {});
    // A booking does not refuse the delete; it changes the question. No keeps the borrower, and
    // the same question comes again at the next try, where Yes removes him and his booking.
    m_user.ExpectMessageBox("Are you sure?  Client has future bookings.", IDNO, std::string("Delete"));
    Delete("123");
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "123"), 1);
    m_user.ExpectMessageBox("Are you sure?  Client has future bookings.", IDYES);
    Delete("123");
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "123"), 0);
    EXPECT_EQ(Count(CLAdvbook(), "BORRCODE", "123"), 0);
    EXPECT_EQ(Count(CLFamily(), "FAMCODE", "F1"), 1);
}

// A loan lent at another desk while the question is open: the checks are
// made again after Yes, and the borrower stays.
TEST_F(CBorrowerDeleteTest, LoanLentDuringTheQuestionRefusesTheDelete)
{
    // The loan is made while the question is open, after the first checks have passed. The text is
    // compared whole, so the refusal box that follows does not add another loan.
    m_user.fnOnBox = [this](const std::string& strText) {
        if (strText == "Are you sure?")
            Library().AddLoan("C7", "123", CDate(1, 6, 2031));
    };
    m_user.ExpectMessageBox("Are you sure?", IDYES);
    m_user.ExpectMessageBox("Unable to delete due to outstanding loans.", IDOK);
    Delete("123");
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "123"), 1);
}

// ---- the Borrower page's save ----------------------------------------------------------------

// The new-membership fee of event "N" is pszMinimum for everyone.
void AddNewMembershipCharge(const char* pszMinimum)
{
    // The rule and the schedule share the FINECODE "N". The function also adds the membership type
    // TWO, two weeks, so a test that calls it must not add that type again.
    CLFinevnt rules;
    CTestLibrary::AddRecord(rules, {{"EVENTID", "N"}, {"FINECODE", "N"}}, {});
    CLFineSch schedules;
    CTestLibrary::AddRecord(schedules, {{"FINETYPE", "N"}, {"FINECODE", "N"}, {"FINEMIN", pszMinimum}}, {});
    CLMemtype types;
    CTestLibrary::AddRecord(types, {{"CODE", "TWO"}, {"DESC", "Two weeks"}, {"PERIOD", "2"}, {"UNIT", "W"}}, {});
}

// Ledger entries "CONTEXT|BORRCODE|MEMBER|ITEM|DEBIT" in record order.
std::vector<std::string> Ledger()
{
    std::vector<std::string> rows;
    CLFineled ledger;
    if (!ledger.Use(0, 1))
        return rows;
    ledger.SetOrderTo(0);
    for (int bOn = ledger.GoTop(); bOn && !ledger.IsEof(); bOn = ledger.Skip(1))
        rows.push_back((ledger.GetString("CONTEXT") + "|" + ledger.GetString("BORRCODE") + "|" +
                        ledger.GetString("MEMBER") + "|" + ledger.GetString("ITEM") + "|" +
                        CText(std::to_string(ledger.GetLong("DEBIT"))))
                           .str());
    return rows;
}

// Change-log openings "FNAME DATA" (DATA is the title).
std::vector<std::string> LogOpenings()
{
    std::vector<std::string> rows;
    CDBViewOuter log(CChangeLog::Definition());
    if (!log.Use(0, 1))
        return rows;
    // Only lines of type "O" are kept. For a ledger entry the title is the account and the member,
    // so a borrower who pays for himself gives "LFINELED NEW1 NEW1".
    for (int bOn = log.GoTop(); bOn && !log.IsEof(); bOn = log.Skip(1))
        if (log.GetString("TYPE") == "O")
            rows.push_back((log.GetString("FNAME") + " " + log.GetString("DATA")).str());
    return rows;
}

// A borrower added with a membership type pays the new-membership fee at
// his first save, once, under the ledger's own change log; one whose type
// the membership dialog set and charged during the same edit is not
// charged again by the save.
TEST_F(CBorrowerRecordTest, NewMembershipIsChargedOnceAtTheFirstSave)
{
    Library().AddBorrower("1000", {{"SURNAME", "Present"}});
    AddNewMembershipCharge("10");
    // Answered here and not by Add, because this borrower also gets a membership type in the add
    // dialog.
    m_user.OnModal(IDD_ADD_BORROWER, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CAddBorrowerDlg*>(pWnd);
        pDlg->SetDlgItemText(CAddBorrowerDlg::IDC_BARCODE, "NEW1");
        pDlg->m_cmbBorrowerType.SelectText(CBorrowerType::GetName('E').c_str());
        EXPECT_TRUE(pDlg->m_cmbMembershipType.SelectCode("TWO"));
        Click(*pDlg, IDOK);
        return pDlg->GetResult();
    });
    m_user.ExpectMessageBox("An amount has been charged for new membership: 10.00", IDOK, std::string("New membership"),
                            MB_OK | MB_ICONINFORMATION);
    RunFrame([&](CFrame& frame) {
        Click(frame, IDC_FM_ADD);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        // The first save of the new borrower, and the moment the fee is charged and the box shown.
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        // The next save of him is no new membership.
        Click(frame, IDC_FM_EDITSAVE);
        // An edit and a save more of the same borrower. No further box is queued and the ledger
        // must still hold one entry.
        Click(frame, IDC_FM_EDITSAVE);
    });
    EXPECT_EQ(Ledger(), std::vector<std::string>{"M|NEW1|NEW1|New member|10"});
    CBorrBarcode added;
    ASSERT_TRUE(Find(added, "NEW1"));
    // The add gave no expiry, so the save takes it from the type: the start of the period and 14
    // days.
    EXPECT_EQ(added.GetDate("EXPIRY"), added.GetDate("MEMSINCE") + 14); // no expiry: the type's
    const std::vector<std::string> openings = LogOpenings();
    EXPECT_NE(std::find(openings.begin(), openings.end(), "LFINELED NEW1 NEW1"), openings.end())
        << ::testing::PrintToString(openings);

    // No type at the add: the membership dialog sets it (through the
    // renewal calculation) and charges it.
    struct SRenewal
    {
        // Registers the renewal calculation for the rest of this test. The destructor takes it out
        // again, also when an ASSERT leaves the test early.
        SRenewal() { CMenuComponents::RegisterFactory("1005", [] { return new C1005Component; }); }
        ~SRenewal() { CMenuComponents::RegisterFactory("1005", {}); }
    } renewal;
    m_user.OnModal(IDD_EDIT_MEMBERSHIP, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CEditMembershipDlg*>(pWnd);
        pDlg->GetMemtypeCombo().SelectCode("TWO");
        Click(*pDlg, IDOK);
        return pDlg->GetResult();
    });
    // This charge is asked about in the dialog. The save that follows finds it already made, so
    // two boxes in the whole test and one ledger entry for each borrower are right.
    m_user.ExpectMessageBox("Do you wish to generate the new membership charge?\r\n10.00", IDYES);
    RunFrame([&](CFrame& frame) {
        Add(frame, "NEW2", 'E');
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        Click(*frame.GetBorrowerPage(), CBorrowerPage::IDC_EDIT_MEMBERSHIP);
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
    });
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"M|NEW1|NEW1|New member|10", "M|NEW2|NEW2|New member|10"}));
    EXPECT_EQ(m_user.MessageBoxCount(), 2u);
    // Both charges are in the fines log as membership charges.
    std::vector<std::string> vecLog;
    CLFinelog log;
    ASSERT_TRUE(log.Use(0, 1));
    // The fines log must agree with the ledger: one line for each charge, with the event "M" and
    // the amount in two decimals, whether the save or the dialog made it.
    for (int bOn = log.GoTop(); bOn; bOn = log.Skip(1))
        vecLog.push_back((log.GetString("EVENT") + "|" + log.GetString("BORRCODE") + "|" +
                          CText().FromDouble(log.GetDouble("AMOUNT"), 2, 0))
                             .str());
    EXPECT_EQ(vecLog, (std::vector<std::string>{"M|NEW1|10.00", "M|NEW2|10.00"}));
}

// The Borrower page's save writes its own fields, not what was typed on
// another page; without a membership type the dates are typed, a blank
// start taking today, or the expiry when that is already past.
TEST_F(CBorrowerRecordTest, BorrowerPageSavesItsFieldsAndTheTypedDates)
{
    Library().SetToday(10, 3, 2027);
    Library().AddBorrower("100", {{"INTEXT", "E"}, {"SURNAME", "Old"}, {"RCATLIMIT", "3"}});
    struct SCase
    {
        const char* pszStart;
        const char* pszExpiry;
        const char* pszStored; // MEMSINCE
    };
    // Today is 10/03/2027. A blank start with an expiry of 01/01/2027, already past, takes the
    // expiry itself, so the period does not start after it ends. With 01/06/2027 it takes today,
    // and a typed 05/03/2027 is kept.
    for (const SCase& c : {SCase{"", "01/01/2027", "20270101"}, SCase{"", "01/06/2027", "20270310"},
                           SCase{"05/03/2027", "01/06/2027", "20270305"}})
    {
        SCOPED_TRACE(std::string(c.pszStart) + " " + c.pszExpiry);
        RunFrame([&](CFrame& frame) {
            Show(frame, "100");
            Click(frame, IDC_FM_EDITSAVE);
            ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
            using P = CBorrowerPage;
            CBorrowerPage& page = *frame.GetBorrowerPage();
            // The same borrower is used in all three rounds, so the page opens with the dates of
            // the round before. The start is therefore typed each time, also when it is to be
            // blank.
            const std::pair<int, const char*> aTyped[] = {
                {P::IDC_SURNAME, "Adams"},   {P::IDC_GIVENNAME, "Ann"},        {P::IDC_COMMENT, "Quiet"},
                {P::IDC_MESSAGE, "See desk"}, {P::IDC_LIMIT1, "5"},            {P::IDC_LIMIT5, "6"},
                {P::IDC_SINCE, "01/02/2020"}, {P::IDC_START, c.pszStart},      {P::IDC_EXPIRY, c.pszExpiry},
            };
            for (const auto& [nID, pszText] : aTyped)
                page.SetDlgItemText(nID, pszText);
            GetDlgItemAs<CButton>(&page, P::IDC_HOUSEBOUND)->SetCheck(BST_CHECKED);
            // Typed on the Limits page while the Borrower page is the one being saved. RCATLIMIT
            // must still be 3 afterwards.
            frame.GetPage(CBorrowerDetailsDlg::IDC_THUMB_LIMITS)->SetDlgItemText(CBorrowerLimitsPage::IDC_LIMIT, "9");
            Click(frame, IDC_FM_EDITSAVE);
            EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        });
        CBorrBarcode borrower;
        ASSERT_TRUE(Find(borrower, "100"));
        for (const auto& [pszField, pszValue] :
             {std::pair{"SURNAME", "Adams"}, std::pair{"GIVENNAME", "Ann"}, std::pair{"COMMENT", "Quiet"},
              std::pair{"MESSAGE", "See desk"}, std::pair{"LIMITCAT1", "5"}, std::pair{"LIMITCAT5", "6"},
              std::pair{"HBOUND", "T"}, std::pair{"RCATLIMIT", "3"}})
            EXPECT_EQ(borrower.GetString(pszField).AllTrim(), pszValue) << pszField;
        // The names cross over: IDC_SINCE is stored in MEMBSTART, and IDC_START in MEMSINCE. The
        // 01/02/2020 typed into the first is found here, and the start of each case on the next
        // line.
        EXPECT_EQ(borrower.GetDate("MEMBSTART").Export(-1), "20200201");
        EXPECT_EQ(borrower.GetDate("MEMSINCE").Export(-1), c.pszStored);
        EXPECT_EQ(borrower.GetDate("EXPIRY").Export(-2), c.pszExpiry);
    }
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

// What an edit left unsaved stays out of the next save: the PIN drawn and
// shown in a cancelled edit, and the new borrower's first-save writes
// (date added, operator, membership fee), even for the next borrower saved.
TEST_F(CBorrowerRecordTest, PendingPinIsWrittenBySaveAndACancelledEditLeavesNothing)
{
    Library().AddBorrower("100", {{"SURNAME", "Adams"}, {"PIN", "1111"}});
    // This borrower would show anything left over from the new one. He has a membership type, so a
    // fee could be charged, and a date added of 2020 and a blank operator, so either being filled
    // in again would be seen.
    Library().AddBorrower("200", {{"SURNAME", "Baker"}, {"PIN", "2222"}, {"MEMTYPE", "TWO"}, {"DATEADDED", "20200101"}});
    AddNewMembershipCharge("10");
    // Eight bytes for two PINs: the first four give 1234, which is saved, the next four 5678,
    // which the cancelled edit must drop.
    std::deque<std::uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    securerandom::SetSourceForTest([&bytes] {
        const std::uint8_t b = bytes.front();
        bytes.pop_front();
        return b;
    });
    m_user.ExpectMessageBox("The new PIN for this borrower is: 1234", IDOK, std::string("Borrower PIN"));
    m_user.ExpectMessageBox("The new PIN for this borrower is: 5678", IDOK, std::string("Borrower PIN"));
    RunFrame([&](CFrame& frame) {
        CBorrowerPage& page = *frame.GetBorrowerPage();
        Show(frame, "100");
        Click(frame, IDC_FM_EDITSAVE);
        Click(page, CBorrowerPage::IDC_RESET_PIN);
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_FALSE(page.HasPendingPin());
        Click(frame, IDC_FM_EDITSAVE);
        Click(page, CBorrowerPage::IDC_RESET_PIN);
        // Cancel during an edit goes back to browsing and leaves the frame open; the state checked
        // after it confirms this.
        frame.SendMessage(WM_COMMAND, IDCANCEL);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_FALSE(page.HasPendingPin());
        // A new borrower is added and his edit cancelled, so what was to be written at his first
        // save is still undone when the next borrower is saved.
        Add(frame, "300", 'E');
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        frame.SendMessage(WM_COMMAND, IDCANCEL);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        Show(frame, "200");
        Click(frame, IDC_FM_EDITSAVE);
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
    });
    // The source refers to the local deque and must be removed before the test ends.
    securerandom::SetSourceForTest({});
    CBorrBarcode borrower;
    ASSERT_TRUE(Find(borrower, "100"));
    // The PIN of the first edit, which was saved, and not the later 5678.
    EXPECT_EQ(borrower.GetString("PIN"), "1234");
    ASSERT_TRUE(Find(borrower, "200"));
    EXPECT_EQ(borrower.GetString("PIN"), "2222");
    EXPECT_EQ(borrower.GetDate("DATEADDED").Export(-1), "20200101");
    EXPECT_EQ(borrower.GetString("OPERATOR"), "");
    EXPECT_TRUE(Ledger().empty());
    EXPECT_EQ(m_user.MessageBoxCount(), 2u);
}

// A student's code is his alone, whole; nobody else's code is checked.
TEST_F(CBorrowerRecordTest, StudentCodeMustBeUniqueAmongStudents)
{
    Library().AddBorrower("S1", {{"SURNAME", "One"}, {"INTEXT", "D"}, {"CODE", "ST1"}});
    // ST10 begins with ST1, and both begin with ST. The codes are chosen so that a comparison of
    // beginnings would refuse codes that are free.
    Library().AddBorrower("S2", {{"SURNAME", "Two"}, {"INTEXT", "D"}, {"CODE", "ST10"}});
    Library().AddBorrower("S3", {{"SURNAME", "Three"}, {"INTEXT", "D"}});
    Library().AddBorrower("F1", {{"SURNAME", "Staff"}, {"INTEXT", "F"}, {"CODE", "ST1"}});
    m_user.ExpectMessageBox("Student Code already exists.  Code must be unique.", IDOK, std::string("Borrower"),
                            MB_OK | MB_ICONINFORMATION);
    RunFrame([&](CFrame& frame) {
        CBorrowerPage& page = *frame.GetBorrowerPage();
        Show(frame, "S3");
        Click(frame, IDC_FM_EDITSAVE);
        page.SetDlgItemText(CBorrowerPage::IDC_STUDENT_CODE, "ST1");
        Click(frame, IDC_FM_EDITSAVE);
        // A refused code keeps the edit open and puts the focus back on the code, so it can be
        // corrected and saved without starting again.
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(CBorrowerPage::IDC_STUDENT_CODE));
        // "ST1" is held, "ST" is not: a code is compared whole.
        page.SetDlgItemText(CBorrowerPage::IDC_STUDENT_CODE, "ST");
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        // Two saves that must pass without a box: S1 finds his own ST1 on file and must not be
        // stopped by it, and F1 has the same code as S1 but is no student.
        for (const char* pszBarcode : {"S1", "F1"}) // his own code; staff share codes
        {
            SCOPED_TRACE(pszBarcode);
            Show(frame, pszBarcode);
            Click(frame, IDC_FM_EDITSAVE);
            Click(frame, IDC_FM_EDITSAVE);
            EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        }
    });
    CBorrBarcode borrower;
    ASSERT_TRUE(Find(borrower, "S3"));
    EXPECT_EQ(borrower.GetString("CODE"), "ST");
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
}

// A change of loan category brings its default limits: unasked from no
// category, asked from another, never from one without defaults.
TEST_F(CBorrowerRecordTest, LoanCategoryBringsItsDefaultLimits)
{
    CLBorrCat categories;
    // Each category has limits of its own, so the limits found at the end tell which one they came
    // from. C has 8 and 8 but its DEFLIMITS is "F", so those must not be used.
    for (const auto& [pszCode, pszDefaults, pszFirst, pszFifth] :
         {std::tuple{"A", "T", "4", "6"}, std::tuple{"B", "T", "2", "3"}, std::tuple{"C", "F", "8", "8"}})
        CTestLibrary::AddRecord(categories,
                                {{"BORRCAT", pszCode},
                                 {"DESC", std::string("Category ") + pszCode},
                                 {"DEFLIMITS", pszDefaults},
                                 {"LOANLIMIT1", pszFirst},
                                 {"LOANLIMIT5", pszFifth}},
                                {});
    struct SCase
    {
        const char* pszBarcode;
        const char* pszOld;
        const char* pszNew;
        int nAnswer; // 0: not asked
        const char* pszLimits;
    };
    // Every borrower starts with limits of 1 and 1. BLANK takes 4/6 from A without a question, YES
    // takes 2/3 from B after one, and NO, NODEF and SAME keep 1/1. In each case the new category
    // itself is saved, also when its limits are declined.
    const SCase aCases[] = {
        {"BLANK", "", "A", 0, "4/6"}, {"YES", "A", "B", IDYES, "2/3"}, {"NO", "A", "B", IDNO, "1/1"},
        {"NODEF", "A", "C", 0, "1/1"}, {"SAME", "A", "A", 0, "1/1"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszBarcode);
        Library().AddBorrower(c.pszBarcode, {{"BORRCAT", c.pszOld}, {"LIMITCAT1", "1"}, {"LIMITCAT5", "1"}});
        if (c.nAnswer)
            m_user.ExpectMessageBox("Borrower loan category has changed.  Do you want the default loan limits for "
                                    "the new category to apply?",
                                    c.nAnswer, std::string("Save"), MB_YESNO | MB_ICONQUESTION);
        // The scripted user counts over the whole test, so the boxes of one case are the
        // difference from this number.
        const size_t nBoxes = m_user.MessageBoxCount();
        RunFrame([&](CFrame& frame) {
            Show(frame, c.pszBarcode);
            Click(frame, IDC_FM_EDITSAVE);
            ASSERT_TRUE(GetDlgItemAs<CBorrLoanCatCombo>(frame.GetBorrowerPage(), CBorrowerPage::IDC_LOANCAT)
                            ->SelectCode(c.pszNew));
            Click(frame, IDC_FM_EDITSAVE);
            EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        });
        EXPECT_EQ(m_user.MessageBoxCount(), nBoxes + (c.nAnswer ? 1 : 0));
        CBorrBarcode borrower;
        ASSERT_TRUE(Find(borrower, c.pszBarcode));
        EXPECT_EQ(borrower.GetString("BORRCAT"), c.pszNew);
        EXPECT_EQ(std::to_string(borrower.GetLong("LIMITCAT1")) + "/" + std::to_string(borrower.GetLong("LIMITCAT5")),
                  c.pszLimits);
    }
}

// ---- the Limits page's save ------------------------------------------------------------------

TEST_F(CBorrowerRecordTest, LimitsPageSavesItsFieldsOnly)
{
    Library().AddBorrower("100", {{"SURNAME", "Adams"}, {"COMMENT", "kept"}, {"LXFORMAT", "O"}, {"RENLIMIT", "3"}});
    RunFrame([&](CFrame& frame) {
        Show(frame, "100");
        // The Limits page is brought to the front before the edit, which makes the save below the
        // one for its fields.
        Click(frame, CBorrowerDetailsDlg::IDC_THUMB_LIMITS);
        auto* pPage = static_cast<CBorrowerLimitsPage*>(frame.GetPage(CBorrowerDetailsDlg::IDC_THUMB_LIMITS));
        auto* pFormat = GetDlgItemAs<CComboBox>(pPage, CBorrowerLimitsPage::IDC_FORMAT);
        EXPECT_EQ(pFormat->GetCurSel(), 2); // "O": USMARC - ISO
        auto* pRestrict = GetDlgItemAs<CButton>(pPage, CBorrowerLimitsPage::IDC_RESTRICT);
        CWnd* pRenewal = pPage->GetDlgItem(CBorrowerLimitsPage::IDC_RENEWAL_LIMIT);
        // Browsing, then editing: the renewal limit stays closed in both, because it depends on
        // the restriction as well as on the edit. The borrower has a limit of 3 on file but no
        // restriction.
        EXPECT_FALSE(pRenewal->IsWindowEnabled());
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        EXPECT_FALSE(pRenewal->IsWindowEnabled()); // not restricted
        // Switched on, off and on again. The limit field must follow each click at once, and the 7
        // is typed after the last one, since clearing the restriction clears the limit.
        pRestrict->Click();
        EXPECT_TRUE(pRenewal->IsWindowEnabled());
        pRestrict->Click(); // cleared: the limit goes at once
        EXPECT_FALSE(pRenewal->IsWindowEnabled());
        pRestrict->Click();
        pRenewal->SetWindowText("7");
        pFormat->SetCurSel(0); // QORMARC
        GetDlgItemAs<CButton>(pPage, CBorrowerLimitsPage::IDC_IMMEDIATE)->Click();
        pPage->SetDlgItemText(CBorrowerLimitsPage::IDC_LIMIT, "4");
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_EQ(pFormat->GetCurSel(), 0);
    });
    CBorrBarcode borrower;
    ASSERT_TRUE(Find(borrower, "100"));
    // The first choice is stored as the letter "A". With the "O" of the start this shows that the
    // save turns the position in the list back into its letter.
    EXPECT_EQ(borrower.GetString("LXFORMAT"), "A");
    EXPECT_TRUE(borrower.GetBool("RESRENEW"));
    EXPECT_EQ(borrower.GetLong("RENLIMIT"), 7);
    EXPECT_TRUE(borrower.GetBool("LXDISK"));
    EXPECT_EQ(borrower.GetLong("RCATLIMIT"), 4);
    // The name and the comment belong to the Borrower page and keep what was on file.
    EXPECT_EQ(borrower.GetString("COMMENT"), "kept");
    EXPECT_EQ(borrower.GetString("SURNAME"), "Adams");
}

// Build bit 0x20: no textbook hire or restrictive loans, not even while
// editing.
TEST_F(CBorrowerRecordTest, NoHireBuildHidesHireAndRestrictiveLoan)
{
    // The build number is static, so the old value is kept and put back after the frame has
    // closed. An ASSERT in the body leaves only the lambda, so the line that restores it is still
    // reached.
    const unsigned nOld = CQorComponent::m_nCurrentBuild;
    CQorComponent::m_nCurrentBuild = 0x20;
    Library().AddBorrower("100");
    RunFrame([&](CFrame& frame) {
        Click(frame, CBorrowerDetailsDlg::IDC_THUMB_LIMITS);
        CQorDlg* pPage = frame.GetPage(CBorrowerDetailsDlg::IDC_THUMB_LIMITS);
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        using L = CBorrowerLimitsPage;
        // Looked at during the edit, when the page opens its fields, since that is when a hidden
        // control could come back. The immediate choice is not part of the hire options and must
        // be open.
        for (int nID : {L::IDC_BOOKHIRE, L::IDC_CATEGORY, L::IDC_LIMIT, L::IDC_CATEGORY_LABEL, L::IDC_LIMIT_LABEL,
                        L::IDC_RESTRICTIVE_GROUP})
            EXPECT_FALSE(pPage->GetDlgItem(nID)->IsWindowVisible()) << nID;
        for (int nID : {L::IDC_BOOKHIRE, L::IDC_CATEGORY})
            EXPECT_FALSE(pPage->GetDlgItem(nID)->IsWindowEnabled()) << nID;
        EXPECT_TRUE(pPage->GetDlgItem(L::IDC_IMMEDIATE)->IsWindowEnabled());
    });
    CQorComponent::m_nCurrentBuild = nOld;
}

TEST_F(CBorrowerRecordTest, DataFormatLettersShowTheirChoice)
{
    struct SCase
    {
        const char* pszLetter;
        int nChoice;
    };
    // A, O and M have choices of their own. A blank, an unknown letter and a lower-case "a" all
    // give choice 1, so the letter is compared by case.
    for (const SCase& c : {SCase{"A", 0}, SCase{"O", 2}, SCase{"M", 3}, SCase{"", 1}, SCase{"U", 1}, SCase{"a", 1}})
        EXPECT_EQ(CBorrowerLimitsPage::FormatChoice(c.pszLetter), c.nChoice) << c.pszLetter;
}

// ---- the borrower table's own operations ----------------------------------------------------

TEST_F(CBorrowerRecordTest, UserDefinedRecordIsMadeOnce)
{
    Library().AddBorrower("100");
    CBorrBarcode borrower;
    ASSERT_TRUE(Find(borrower, "100"));
    EXPECT_TRUE(borrower.UDBorrRecord());
    // The second call finds the record the first one made and also reports success, without adding
    // another.
    EXPECT_TRUE(borrower.UDBorrRecord());
    EXPECT_EQ(Count(CLUdborr(), "BARCODE", "100"), 1);
}

// The expiry a membership type gives, one rule for the computed field and
// the membership calculation: fixed date, each unit, and a letter that is
// no unit (lower case included) leaving the start.
TEST_F(CBorrowerRecordTest, ExpiryCalcFollowsTheMembershipRule)
{
    struct SCase
    {
        const char* pszCode;
        const char* pszPeriod;
        const char* pszUnit;
        const char* pszFixed;
        const char* pszExpected;
    };
    // All periods start on 1 January 2026. Ten days give 11 January, two weeks 15 January, one
    // month 1 February and two years 1 January 2028. FIX has a period of three months as well, and
    // its fixed date wins. X, the lower-case m and a blank unit leave the start unchanged.
    const SCase aCases[] = {
        {"FIX", "3", "M", "20271231", "20271231"}, {"DAY", "10", "D", "", "20260111"},
        {"WK", "2", "W", "", "20260115"},          {"MON", "1", "M", "", "20260201"},
        {"YR", "2", "Y", "", "20280101"},          {"BAD", "3", "X", "", "20260101"},
        {"LOW", "3", "m", "", "20260101"},         {"NUN", "0", "", "", "20260101"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszCode);
        CLMemtype types;
        CLibraryBuilder::AddRecord(
            types, {{"CODE", c.pszCode}, {"PERIOD", c.pszPeriod}, {"UNIT", c.pszUnit}, {"EXPIRY", c.pszFixed}}, {});
        const std::string strBarcode = std::string("B") + c.pszCode;
        Library().AddBorrower(strBarcode.c_str(), {{"MEMTYPE", c.pszCode}, {"MEMSINCE", "20260101"}});
        CBorrBarcode borrower;
        ASSERT_TRUE(Find(borrower, strBarcode.c_str()));
        // The same expected date is asked of the field computed from the borrower's record and of
        // PeriodEnd called directly, so the two cannot drift apart.
        EXPECT_EQ(borrower.GetDate("EXPIRY_CALC").Export(-1), c.pszExpected);
        CDate start;
        ASSERT_TRUE(start.Import("20260101", -1));
        // Only FIX has a fixed date to import. The result of the import is dropped on purpose,
        // because for the other seven there is nothing to read.
        CDate fixed;
        (void)fixed.Import(c.pszFixed, -1);
        EXPECT_EQ(CLMemtype::PeriodEnd(start, fixed, std::atol(c.pszPeriod), c.pszUnit).Export(-1), c.pszExpected);
    }
}

TEST_F(CBorrowerRecordTest, DisplayImageStaysInTheImageDirectory)
{
    Library().SetParameter("BIPath", "pictures");
    // A stored name is shown when it is a plain file name. A step up, an absolute path, a
    // subdirectory, the parent itself and a blank name each give no image.
    for (const char* pszFile : {"../secret.jpg", "/etc/passwd", "sub/a.jpg", "..", ""})
    {
        SCOPED_TRACE(pszFile);
        // The barcode is made from the length of the name: P13, P11, P9, P2 and P0. The lengths
        // differ, so the borrowers do too; a name added to the list needs a length not yet used.
        const std::string strBarcode = "P" + std::to_string(std::string(pszFile).size());
        Library().AddBorrower(strBarcode.c_str(), {{"IMAGEFILE", pszFile}});
        CBorrBarcode borrower;
        ASSERT_TRUE(Find(borrower, strBarcode.c_str()));
        EXPECT_EQ(borrower.GetString("DISPLAY_IMAGE"), "");
    }
    Library().AddBorrower("OK", {{"IMAGEFILE", "face.jpg"}});
    CBorrBarcode borrower;
    ASSERT_TRUE(Find(borrower, "OK"));
    const std::string strShown = borrower.GetString("DISPLAY_IMAGE").str();
    EXPECT_NE(strShown.find("pictures"), std::string::npos);
    // "face.jpg" has eight characters. The name must come last, and the directory from the
    // parameter somewhere in the path.
    EXPECT_EQ(strShown.substr(strShown.size() - 8), "face.jpg");
}

} // namespace
