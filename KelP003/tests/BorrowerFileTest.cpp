// The borrower file's frame over a fixture library, run modally through the
// scripted user: the empty file, browsing, the type flags, the two
// templates, finding, the change of a barcode (everywhere, whole, under the
// borrower table's lock), the two barcode dialogs and the group dialog.
#include "BorrowerFrameFixture.h"

#include "borrowers/AddBorrowerDlg.h"
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerGroupDlg.h"
#include "borrowers/BorrowerMainDlg.h"
#include "borrowers/BorrowerPage.h"
#include "borrowers/ChangeBarcodeDlg.h"
#include "borrowers/FilteredBorrName.h"

#include "KELCPNT/QorComponent.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFP.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LMemtype.h"
#include "VUMAX32/LReserve.h"
#include "VUMAX32/LVFFP.h"
#include "outside/FingerprintMonitorComponent.h"
#include "testing/Library.h"
#include "testing/ScopedBuild.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace borrowerframetest;

namespace
{

using CFrame = CBorrowerMainDlg;

// Adds the steps that several borrower file tests share. A test fills the library, queues the
// scripted answers on m_user and only then calls RunFrame, whose lambda acts on the open frame.
// The answers have to be queued beforehand because dialogs and message boxes come up inside the
// very click or opening that causes them.
class CBorrowerFileTest : public CBorrowerFrameTest
{
protected:
    // The barcode change from the Borrower page's Change button, typing
    // pszNew into the change dialog.
    void ChangeBarcode(CFrame& frame, const char* pszNew)
    {
        // Registered before the click below: the change dialog runs modally inside that click, so
        // nothing after it could still type into the dialog.
        m_user.OnModal(IDD_CHANGE_BARCODE, [pszNew](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CChangeBarcodeDlg*>(pWnd);
            pDlg->SetDlgItemText(CChangeBarcodeDlg::IDC_BARCODE, pszNew);
            Click(*pDlg, IDOK);
            // Passes on what the dialog made of the OK instead of a fixed IDOK, so the page goes
            // on with the dialog's own outcome.
            return pDlg->GetResult();
        });
        Click(*frame.GetBorrowerPage(), CBorrowerPage::IDC_CHANGE_BARCODE);
    }

    static CText Field(CDBViewOuter& view, const char* pszField) { return view.GetString(pszField); }
};

// ---- the frame -----------------------------------------------------------------

TEST_F(CBorrowerFileTest, EmptyFileSaysSoAndOffersNoPages)
{
    // Expected before RunFrame, since the box appears while the frame runs and no click in the
    // lambda causes it.
    m_user.ExpectMessageBox("There are no records available.", IDOK, std::string("Empty File"),
                            MB_OK | MB_ICONINFORMATION);
    RunFrame([](CFrame& frame) {
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateEmpty);
        for (int nThumb : {CFrame::IDC_THUMB_ADDRESS, CFrame::IDC_THUMB_LIMITS, CFrame::IDC_THUMB_OTHER,
                           CFrame::IDC_THUMB_SPECIAL, CFrame::IDC_THUMB_CONTRACT})
            EXPECT_FALSE(Enabled(frame, nThumb)) << nThumb;
        EXPECT_EQ(frame.GetDlgItemText(CFrame::IDC_TYPE_TEXT), "");
        EXPECT_FALSE(Enabled(frame, CFrame::IDC_GROUP));
        // Add stays enabled while the pages and the group are off: an empty file can still be
        // given its first borrower.
        EXPECT_TRUE(Enabled(frame, IDC_FM_ADD));
    });
}

TEST_F(CBorrowerFileTest, BrowsesInNameAndBarcodeOrder)
{
    // Names and barcodes sort differently here: by name 300, 100, 200, by barcode 100, 200, 300. A
    // frame that browses in the wrong order cannot give the expected sequence.
    Library().AddBorrower("300", {{"SURNAME", "Adams"}});
    Library().AddBorrower("100", {{"SURNAME", "Brown"}});
    Library().AddBorrower("200", {{"SURNAME", "Cole"}});
    RunFrame([](CFrame& frame) {
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        std::vector<std::string> vecByName;
        // Next is clicked after each of the three reads, so the third click runs past the last
        // name. The frame must stay on 200, which the check after the change of order relies on.
        for (int i = 0; i < 3; ++i, Click(frame, CFrame::IDC_NEXT))
            vecByName.push_back(Shown(frame).str());
        EXPECT_EQ(vecByName, (std::vector<std::string>{"300", "100", "200"}));
        Click(frame, CFrame::IDC_ORDER_BARCODE);
        EXPECT_EQ(frame.GetCurrentIndex(), 1);
        EXPECT_EQ(Shown(frame), "200"); // the order changes, the borrower stays
        // Both orders have 100 just before 200, so this step alone does not tell them apart. The
        // next Previous does: in name order it would go on to 300, in barcode order 100 is already
        // the first.
        Click(frame, CFrame::IDC_PREVIOUS);
        EXPECT_EQ(Shown(frame), "100");
        Click(frame, CFrame::IDC_PREVIOUS); // past the start: stays
        EXPECT_EQ(Shown(frame), "100");
        EXPECT_EQ(frame.GetBorrowerPage()->GetDlgItemText(CBorrowerPage::IDC_BARCODE), "100");
        EXPECT_TRUE(Enabled(frame, CFrame::IDC_THUMB_ADDRESS));
        EXPECT_FALSE(Enabled(frame, CFrame::IDC_THUMB_CONTRACT));
    });
}

TEST_F(CBorrowerFileTest, TypeTextAndFlagsFollowTheBorrowerType)
{
    // What the frame should offer for one borrower type. bStudent stands for five flags that go
    // together: student code, birth date, scholastic year, roll class and parent phones.
    struct SCase
    {
        const char* pszType;
        bool bInstitution, bSex, bDepartment, bStudent;
    };
    const SCase aCases[] = {
        {"D", false, true, false, true},
        {"F", false, true, true, false},
        {"E", false, true, false, false},
        {"I", true, false, false, false},
    };
    // The barcode is made from the type letter, BD for type D and BF for type F, so the loop in
    // the frame can find each borrower from its case alone.
    for (const SCase& c : aCases)
        Library().AddBorrower((std::string("B") + c.pszType).c_str(), {{"INTEXT", c.pszType}});
    RunFrame([&](CFrame& frame) {
        Click(frame, CFrame::IDC_ORDER_BARCODE);
        for (const SCase& c : aCases)
        {
            SCOPED_TRACE(c.pszType);
            Find(frame, (std::string("B") + c.pszType).c_str());
            // An ASSERT, because the flags checked below would otherwise be those of some other
            // borrower.
            ASSERT_EQ(Shown(frame), CText("B") + c.pszType);
            // The expected text is built from the description in the current record, so the test
            // holds no wording of its own for the types; only the square brackets are fixed here.
            EXPECT_EQ(frame.GetTypeText(), "[" + frame.GetView()->GetString("INTEXT_DESC") + "]");
            EXPECT_EQ(frame.GetDlgItemText(CFrame::IDC_TYPE_TEXT), frame.GetTypeText());
            EXPECT_EQ(frame.HasInstitution(), c.bInstitution);
            EXPECT_EQ(frame.HasSex(), c.bSex);
            EXPECT_EQ(frame.HasDepartment(), c.bDepartment);
            for (bool bFlag : {frame.HasStudentCode(), frame.HasBirthDate(), frame.HasScholasticYear(),
                               frame.HasRollClass(), frame.HasParentPhones()})
                EXPECT_EQ(bFlag, c.bStudent);
        }
    });
}

TEST_F(CBorrowerFileTest, CompactTemplateShowsOtherAndNeverContract)
{
    Library().AddBorrower("100");
    // Build 0 gives the standard template and build 2 the alternative one. The Contract thumb is
    // visible in build 0 only, and disabled in both.
    for (unsigned nBuild : {0u, 2u})
    {
        SCOPED_TRACE(nBuild);
        // Set before the frame is made, because the template the frame chooses depends on the
        // build.
        CScopedBuild build(nBuild);
        RunFrame([nBuild](CFrame& frame) {
            EXPECT_EQ(frame.GetTemplateID(), nBuild ? IDD_BORROWER_DETAILS_ALT : IDD_BORROWER_DETAILS);
            EXPECT_TRUE(Visible(frame, CFrame::IDC_THUMB_OTHER));
            EXPECT_EQ(Visible(frame, CFrame::IDC_THUMB_CONTRACT), nBuild == 0);
            EXPECT_FALSE(Enabled(frame, CFrame::IDC_THUMB_CONTRACT));
            Click(frame, CFrame::IDC_THUMB_OTHER);
            EXPECT_EQ(frame.GetCurrentPage(), CFrame::IDC_THUMB_OTHER);
            // Checked again after the change of page, as switching pages also switches controls on
            // and off: the Group button goes off on the Other page and comes back on the Borrower
            // page.
            EXPECT_FALSE(Enabled(frame, CFrame::IDC_THUMB_CONTRACT));
            EXPECT_FALSE(Enabled(frame, CFrame::IDC_GROUP)); // the Other page offers no group
            Click(frame, CFrame::IDC_THUMB_BORROWER);
            EXPECT_TRUE(Enabled(frame, CFrame::IDC_GROUP));
        });
    }
}

// The frame as it shows a borrower, with its list and each page: it fits
// the screen and nothing lies over anything else.
TEST_F(CBorrowerFileTest, FrameWithListAndPagesLaysOutSoundly)
{
    // Two borrowers, one with the other as master, give the list the two lines counted at the end.
    Library().AddBorrower("100", {{"SURNAME", "Adams"}});
    Library().AddBorrower("200", {{"SURNAME", "Brown"}, {"MASTER", "100"}});
    for (unsigned nBuild : {0u, 2u})
    {
        SCOPED_TRACE(nBuild);
        CScopedBuild build(nBuild);
        RunFrame([nBuild](CFrame& frame) {
            auto* pWindow = static_cast<QWidget*>(frame.GetNativeWidget());
            screencheck::Show(pWindow);
            EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
            for (int nThumb : {CFrame::IDC_THUMB_BORROWER, CFrame::IDC_THUMB_ADDRESS, CFrame::IDC_THUMB_OTHER})
            {
                Click(frame, nThumb);
                // Each fault becomes a failure of its own, marked with the page's thumb, and the
                // loop goes on. One run thus reports the faults of all three pages in both builds.
                for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
                    ADD_FAILURE() << nThumb << ": " << strFault;
            }
            Click(frame, CFrame::IDC_THUMB_BORROWER);
            // Taken after the return to the Borrower page. The build number in the name keeps the
            // second pass from using the first one's name.
            EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "borrower-details-" + std::to_string(nBuild)).empty());
            EXPECT_EQ(frame.GetFindDlg()->GetLineCount(), 2);
        });
    }
}

// ---- finding ---------------------------------------------------------------------

TEST_F(CBorrowerFileTest, FindingByNameBarcodeAndCommaForms)
{
    // By name the order is 7777 (AB,CD), 5678 (Adams), AB12 (Moss), 1234 (Zed); by barcode it is
    // 1234, 5678, 7777, AB12. The expected borrowers below follow from these two orders.
    Library().AddBorrower("1234", {{"SURNAME", "Zed"}});
    Library().AddBorrower("5678", {{"SURNAME", "Adams"}});
    Library().AddBorrower("AB12", {{"SURNAME", "Moss"}});
    Library().AddBorrower("7777", {{"SURNAME", "AB,CD"}});
    struct SCase
    {
        const char* pszWhat;
        unsigned nBuild;
        int nOrder;           // 0 name, 1 barcode
        const char* pszTyped;
        const char* pszShown; // barcode of the borrower shown
        const char* pszEdit;  // the find edit after (null: as typed)
    };
    // Some cases traced: " ab12 " in barcode order loses its blanks, goes to upper case and stays
    // so in the edit. "123" begins the barcode 1234 but is not a whole one, so it is sought as a
    // name and, sorting before the letters, shows the first, 7777. "ABCD" without the build bit
    // falls between AB,CD and Adams and shows 5678; with 0x200 it matches AB,CD.
    const SCase aCases[] = {
        {"barcode order rearranges", 0, 1, " ab12 ", "AB12", "AB12"},
        {"name order, a whole barcode shows its holder", 0, 0, "5678", "5678", nullptr},
        {"name order, 123 is no barcode: a name (the first)", 0, 0, "123", "7777", nullptr},
        {"name order, a name", 0, 0, "Mo", "AB12", nullptr},
        {"comma forms: AB,CD for ABCD", 0x200, 0, "ABCD", "7777", nullptr},
        {"without the build bit ABCD is only a name", 0, 0, "ABCD", "5678", nullptr},
        {"after the last key: the last borrower", 0, 0, "ZZZZ", "1234", nullptr},
        {"after the last barcode: the last borrower", 0, 1, "ZZZZ", "AB12", "ZZZZ"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        CScopedBuild build(c.nBuild);
        RunFrame([&c](CFrame& frame) {
            // Only the barcode cases click: the frame opens in name order, which the others use as
            // it is.
            if (c.nOrder == 1)
                Click(frame, CFrame::IDC_ORDER_BARCODE);
            Find(frame, c.pszTyped);
            EXPECT_EQ(Shown(frame), c.pszShown);
            EXPECT_EQ(frame.GetDlgItemText(IDC_FM_FINDEDIT), c.pszEdit ? c.pszEdit : c.pszTyped);
            // A find has to move the list and the view together; if only one moved, the
            // highlighted line and the borrower shown would differ.
            EXPECT_EQ(frame.GetFindDlg()->GetSelectedRecNo(), frame.GetView()->RecNo());
        });
    }
}

// The Group button: a borrower chosen in the group dialog is shown; without
// a choice the frame stays where it was.
TEST_F(CBorrowerFileTest, GroupDialogChoiceMovesTheFrame)
{
    Library().AddBorrower("100", {{"SURNAME", "Adams"}});
    Library().AddBorrower("200", {{"SURNAME", "Brown"}, {"MASTER", "100"}});
    Library().AddBorrower("300", {{"SURNAME", "Cole"}});
    RunFrame([this](CFrame& frame) {
        Find(frame, "200");
        ASSERT_EQ(Shown(frame), "200");
        // Stands in for the operator: clicking the master and returning IDOK chooses 100, the
        // master of 200, so the frame has to leave 200 for it.
        m_user.OnModal(IDD_BORROWER_GROUP, [](CWnd* pWnd) -> INT_PTR {
            Click(*static_cast<CQorDlg*>(pWnd), CBorrowerGroupDlg::IDC_MASTER);
            return IDOK;
        });
        Click(frame, CFrame::IDC_GROUP);
        EXPECT_EQ(Shown(frame), "100");
        // The second opening is cancelled while 100 is shown, so a frame that moved without a
        // choice would no longer show 100.
        m_user.AnswerModal(IDD_BORROWER_GROUP, IDCANCEL);
        Click(frame, CFrame::IDC_GROUP);
        EXPECT_EQ(Shown(frame), "100");
        EXPECT_EQ(frame.GetFindDlg()->GetSelectedRecNo(), frame.GetView()->RecNo());
    });
}

// ---- change of barcode ---------------------------------------------------------------

class CBarcodeChangeTest : public CBorrowerFileTest
{
protected:
    // The base class sets up first, as the calls after it add to the library. Barcode 1001 is then
    // put into each table the change has to follow, both as the borrower's own code and as another
    // borrower's master or member.
    void SetUp() override
    {
        CBorrowerFileTest::SetUp();
        Library().AddBorrower("1001", {{"SURNAME", "Adams"}});
        Library().AddBorrower("1002", {{"SURNAME", "Brown"}, {"MASTER", "1001"}});
        Library().AddBorrower("1234", {{"SURNAME", "Cole"}});
        Library().AddBorrower("10011", {{"SURNAME", "Dunn"}}); // begins with 1001: not his
        Library().AddLoan("C1", "1001", CDate(1, 6, 2031));
        // Lent to 1002 but with 1001 as its member: a change that followed BORRCODE alone would
        // leave the old barcode in this loan.
        Library().AddLoan("C2", "1002", CDate(1, 6, 2031), {{"MEMBER", "1001"}});
        Library().AddLoan("C3", "10011", CDate(1, 6, 2031));
        Library().AddReservation("1001", "T1");
        Library().AddFine("1001", "2.50", {{"MEMBER", "1001"}});
        // Finger records of 1001 in two tables. These are not carried over to the new barcode but
        // must be gone after the change.
        CFPBorr fingers;
        CLibraryBuilder::AddRecord(fingers, {{"BARCODE", "1001"}, {"KIND", "F"}, {"FINGER", "1"}}, {});
        CVFFPBarcode veins;
        CLibraryBuilder::AddRecord(veins, {{"BARCODE", "1001"}, {"FINGER", "2"}}, {});
    }

    // Records of a table whose field holds the barcode.
    static int Count(CDBViewOuter&& view, const char* pszField, const char* pszBarcode)
    {
        // Order 0 is, as in xBase, the plain record order, so the count does not depend on an
        // index that the barcode change itself has altered.
        view.SetOrderTo(0);
        // A table that cannot be opened counts 0, the same as one without a matching record.
        if (!view.Use(0, 1))
            return 0;
        int n = 0;
        // The loop does not start on an empty table, where GoTop gives 0. Records marked deleted
        // are passed over, and the field is compared whole, so 10011 does not count for 1001.
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            n += !view.IsDeleted() && view.GetString(pszField) == pszBarcode;
        return n;
    }

    // Tables whose field changed from one barcode to another in the change
    // log, under a log bracket titled with the old barcode.
    static std::set<std::string> LoggedChanges(const char* pszOld, const char* pszNew)
    {
        std::set<std::string> setTables;
        CDBViewOuter log;
        log.SetName("LCHGLOG");
        if (!log.Use(0, 1))
            return setTables;
        // Tables whose bracket for the old barcode has been met so far. The log is read from the
        // top, so a change counts only if its table's "O" entry came before it.
        std::set<std::string> setOpened;
        for (int bOn = log.GoTop(); bOn; bOn = log.Skip())
        {
            if (log.GetString("TYPE") == "O" && log.GetString("DATA") == pszOld)
                setOpened.insert(log.GetString("FNAME").str());
            // An edit entry holds old and new value joined by a bar, such as "1001|3003". It is
            // kept as table and field, such as "LLOAN.MEMBER"; a set, so several changed records
            // of one field give one entry.
            if (log.GetString("TYPE") == "E" && log.GetString("DATA") == CText(pszOld) + "|" + pszNew &&
                setOpened.count(log.GetString("FNAME").str()))
                setTables.insert((log.GetString("FNAME") + "." + log.GetString("FLDNAME")).str());
        }
        return setTables;
    }

    // The ASSERT leaves only this helper, as GoogleTest does in a void function: the failure is
    // recorded, but the calling lambda goes on.
    void ShowBorrower(CFrame& frame, const char* pszBarcode)
    {
        Find(frame, pszBarcode);
        ASSERT_EQ(Shown(frame), pszBarcode);
    }
};

TEST_F(CBarcodeChangeTest, FreeBarcodeFollowsEverywhereAndFingersAreForgotten)
{
    // The second pass works on the library the first one leaves, so the order matters: 1001
    // becomes 3003, then with FP2 set 3003 becomes 1001 again.
    for (bool bFP2 : {false, true})
    {
        SCOPED_TRACE(bFP2 ? "FP2" : "1020");
        const char* pszOld = bFP2 ? "3003" : "1001";
        const char* pszNew = bFP2 ? "1001" : "3003";
        if (bFP2)
        {
            Library().SetParameter("FP2", "T");
            // The first change has removed the finger records, so the second pass needs a new one
            // under 3003 to have something to forget.
            CFPBorr fingers;
            CLibraryBuilder::AddRecord(fingers, {{"BARCODE", pszOld}, {"KIND", "F"}, {"FINGER", "4"}}, {});
        }
        RunFrame([&](CFrame& frame) {
            ShowBorrower(frame, pszOld);
            ChangeBarcode(frame, pszNew);
            EXPECT_EQ(Shown(frame), pszNew);
            EXPECT_EQ(frame.GetBarcode().AllTrim(), pszNew);
        });
        // No borrower and no loan history holds the new barcode, so the change must go through
        // without a question.
        EXPECT_EQ(m_user.MessageBoxCount(), 0u);
        // One record each: C1 has the barcode as its borrower, C2 as its member. More than one
        // would mean that a stranger's loan had been changed too.
        EXPECT_EQ(Count(CLLoan(), "BORRCODE", pszNew), 1);
        EXPECT_EQ(Count(CLLoan(), "MEMBER", pszNew), 1);
        EXPECT_EQ(Count(CLLoan(), "BORRCODE", pszOld), 0);
        EXPECT_EQ(Count(CLLoan(), "BORRCODE", "10011"), 1); // the longer barcode keeps its loan
        EXPECT_EQ(Count(CLReserve(), "BORRCODE", pszNew), 1);
        EXPECT_EQ(Count(CLFineled(), "BORRCODE", pszNew), 1);
        EXPECT_EQ(Count(CLFineled(), "MEMBER", pszNew), 1);
        EXPECT_EQ(Count(CLBorrow(), "MASTER", pszNew), 1);
        EXPECT_EQ(Count(CLFP(), "BARCODE", pszOld), 0);
        EXPECT_EQ(Count(CLVFFP(), "BARCODE", pszOld), 0);
        const std::set<std::string> setLogged = LoggedChanges(pszOld, pszNew);
        // LBORROW appears twice because the change touches two borrowers: the MASTER of 1002 and
        // the BARCODE of the borrower himself.
        for (const char* pszChange : {"LLOAN.BORRCODE", "LLOAN.MEMBER", "LRESERVE.BORRCODE", "LFINELED.BORRCODE",
                                      "LFINELED.MEMBER", "LBORROW.MASTER", "LBORROW.BARCODE"})
            EXPECT_EQ(setLogged.count(pszChange), 1u) << pszChange;
    }
}

TEST_F(CBarcodeChangeTest, HeldBarcodeIsRefusedAndItsHolderShown)
{
    // The text is compared as it stands, including the two spaces before the barcode.
    m_user.ExpectMessageBox("Unable to change barcode.  Barcode  1234 already exists.", IDOK,
                            std::string("Change Barcode"), MB_OK | MB_ICONEXCLAMATION);
    RunFrame([&](CFrame& frame) {
        ShowBorrower(frame, "1001");
        ChangeBarcode(frame, "1234");
        EXPECT_EQ(Shown(frame), "1234");
    });
    // The refusal must leave the borrower and his loan under 1001; the frame showing 1234 does not
    // by itself prove that.
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "1001"), 1);
    EXPECT_EQ(Count(CLLoan(), "BORRCODE", "1001"), 1);
}

TEST_F(CBarcodeChangeTest, ShorterBarcodeThanAHeldOneIsFree)
{
    // 123 begins the borrower's own 1234. A check that compared only the typed length would find
    // the barcode held and refuse it.
    RunFrame([&](CFrame& frame) {
        ShowBorrower(frame, "1234");
        ChangeBarcode(frame, "123");
        EXPECT_EQ(Shown(frame), "123");
    });
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "123"), 1);
}

TEST_F(CBarcodeChangeTest, LoanHistoryBarcodeAsksFirstWithNoPreselected)
{
    CLLoanhis history;
    // No borrower has 4004; it stands in the loan history alone, so the question can come from
    // nowhere else.
    CLibraryBuilder::AddRecord(history, {{"BORRCODE", "4004"}, {"BARCODE", "C9"}}, {});
    const std::string strQuestion =
        "WARNING: This barcode has previously been used.  It exists in loan history.\r\n\r\n"
        "Reusing this barcode will compromise the integrity of your loan history.\r\n\r\n"
        "Do you wish to reuse this barcode?";
    // No comes first because it leaves 1234 in place for the second pass. After a Yes there would
    // be no 1234 left to show.
    for (int nAnswer : {IDNO, IDYES})
    {
        SCOPED_TRACE(nAnswer);
        m_user.ExpectMessageBox(strQuestion, nAnswer, std::string("Change Barcode"),
                                MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION);
        RunFrame([&](CFrame& frame) {
            ShowBorrower(frame, "1234");
            ChangeBarcode(frame, "4004");
        });
        EXPECT_EQ(Count(CLBorrow(), "BARCODE", "4004"), nAnswer == IDYES ? 1 : 0);
        EXPECT_EQ(Count(CLBorrow(), "BARCODE", "1234"), nAnswer == IDYES ? 0 : 1);
    }
}

TEST_F(CBarcodeChangeTest, NextAutomaticNumberAdvances)
{
    // The borrower is given by hand the very number due next. The parameter must move on, or the
    // next automatic barcode would be one already held; the test leaves open which number follows.
    Library().SetParameter("NextBorr", "5000");
    RunFrame([&](CFrame& frame) {
        ShowBorrower(frame, "1234");
        ChangeBarcode(frame, "5000");
    });
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "5000"), 1);
    EXPECT_NE(CQorControl::m_sParams.GetNextBorr(), "5000");
}

// Another workstation adds the barcode while the operator reads the
// loan-history question: the Yes finds it taken, and nothing is changed.
TEST_F(CBarcodeChangeTest, BarcodeTakenWhileTheQuestionIsOpenIsRefused)
{
    CLLoanhis history;
    CLibraryBuilder::AddRecord(history, {{"BORRCODE", "4004"}, {"BARCODE", "C9"}}, {});
    // Runs for each box, so the text is checked: only the question starting with WARNING adds the
    // borrower. The refusal that follows must not add him a second time.
    m_user.fnOnBox = [this](const std::string& strText) {
        if (strText.rfind("WARNING", 0) == 0)
            Library().AddBorrower("4004", {{"SURNAME", "Other desk"}});
    };
    // Answers are queued in the order of the boxes: Yes to the question, then OK to the refusal.
    m_user.AnswerMessageBox(IDYES);
    m_user.ExpectMessageBox("Unable to change barcode.  Barcode  4004 already exists.", IDOK);
    RunFrame([&](CFrame& frame) {
        ShowBorrower(frame, "1234");
        ChangeBarcode(frame, "4004");
        // The surname tells that the frame has moved to the other desk's new borrower and not to
        // Cole under a changed barcode.
        EXPECT_EQ(frame.GetView()->GetString("SURNAME"), "Other desk");
    });
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "4004"), 1);
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "1234"), 1);
}

TEST_F(CBarcodeChangeTest, LockHeldElsewhereChangesNothing)
{
    // A second view of the borrower table, opened by the test, holds the logical lock as another
    // workstation would. Both steps are asserted, for without the lock the change would simply
    // succeed.
    CBorrBarcode otherDesk;
    ASSERT_TRUE(otherDesk.Use(1, 1));
    ASSERT_TRUE(otherDesk.LogicalLock(1));
    m_user.ExpectMessageBox(
        "The borrower file is being changed at another workstation; the barcode was not changed.  Try again.", IDOK,
        std::string("Change Barcode"));
    RunFrame([&](CFrame& frame) {
        ShowBorrower(frame, "1001");
        ChangeBarcode(frame, "3003");
        EXPECT_EQ(Shown(frame), "1001");
    });
    // Released only after the frame has closed, so the lock is held during the whole attempt.
    otherDesk.LogicalUnlock();
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "3003"), 0);
    EXPECT_EQ(Count(CLLoan(), "BORRCODE", "1001"), 1);
}

} // namespace
