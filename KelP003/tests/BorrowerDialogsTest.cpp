// The add-borrower and change-barcode dialogs (a table of typed barcodes for
// both), and the group dialog with its candidate filter.
#include "borrowers/AddBorrowerDlg.h"
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerGroupDlg.h"
#include "borrowers/ChangeBarcodeDlg.h"
#include "borrowers/FilteredBorrBarcode.h"
#include "borrowers/FilteredBorrName.h"

#include "KelDlg/FPEntryEdit.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBorrow.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace borrowerdialogstest
{

namespace
{

void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }

// The scripted user answers the dialogs and message boxes, so a test must register what it expects
// before the call that opens them.
class CBorrowerDialogsTest : public CLibraryTest
{
protected:
    CScriptedUser m_user;
};

// Both dialogs check a typed barcode the same way.
TEST_F(CBorrowerDialogsTest, TypedBarcodesAreCheckedAndRearranged)
{
    // One case is a typed text together with the library's setting, and what must become of it.
    // The same table serves both dialogs, so a rule changed in just one of them fails here.
    struct SCase
    {
        const char* pszTyped;
        bool bOInBarcode;
        bool bAccepted;
        const char* pszShown;   // the edit after OK
        const char* pszMessage; // the refusal (null: none)
    };
    // Typed text is trimmed and put in capitals before the letter is looked for: " o12 " becomes
    // O12 and is then refused, and the edit shows the changed text even so. A text of blanks alone
    // is left as typed. The digit in 012 is not the letter and passes under either setting.
    const SCase aCases[] = {
        {"", false, false, "", "Barcode must be non-blank."},
        {"   ", false, false, "   ", "Barcode must be non-blank."},
        {" o12 ", false, false, "O12", "Barcode entered contains the letter 'O'."},
        {"O12", false, false, "O12", "Barcode entered contains the letter 'O'."},
        {"012", false, true, "012", nullptr},
        {" o12", true, true, "O12", nullptr},
        {"O12", true, true, "O12", nullptr},
        {"012", true, true, "012", nullptr},
    };
    // A global that another test here leaves switched on, so it is set explicitly and the result
    // does not depend on the order of the tests.
    g_bMembershipTypes = false;
    for (bool bAdd : {true, false})
        for (const SCase& c : aCases)
        {
            SCOPED_TRACE(std::string(bAdd ? "add " : "change ") + "'" + c.pszTyped + "'" +
                         (c.bOInBarcode ? " O allowed" : ""));
            Library().SetParameter("OInBarcode", c.bOInBarcode ? "T" : "F");
            if (c.pszMessage)
            {
                // The two refusals differ in more than their text. A blank barcode is reported
                // under the dialog's own name with an exclamation icon, the letter O under
                // "Barcode" with an information icon.
                const bool bBlank = std::string(c.pszMessage).find("non-blank") != std::string::npos;
                m_user.ExpectMessageBox(c.pszMessage, IDOK,
                                        std::string(bBlank ? (bAdd ? "Add" : "Change Barcode") : "Barcode"),
                                        MB_OK | (bBlank ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
            }
            const int nEdit = bAdd ? CAddBorrowerDlg::IDC_BARCODE : CChangeBarcodeDlg::IDC_BARCODE;
            // The handler refers to variables of this pass through the loop, which is sound
            // because DoModal below runs it before they go out of scope.
            m_user.OnModal(bAdd ? IDD_ADD_BORROWER : IDD_CHANGE_BARCODE, [&](CWnd* pWnd) -> INT_PTR {
                auto* pDlg = static_cast<CQorDlg*>(pWnd);
                pDlg->SetDlgItemText(nEdit, c.pszTyped);
                Click(*pDlg, IDOK);
                EXPECT_EQ(pDlg->GetDlgItemText(nEdit), c.pszShown);
                return IDCANCEL; // a refused barcode leaves the dialog open
            });
            if (bAdd)
            {
                CAddBorrowerDlg dlg;
                dlg.DoModal();
                // The outcome is taken from IsAccepted and not from what DoModal returns, as the
                // script ends with IDCANCEL even after an accepted barcode.
                EXPECT_EQ(dlg.IsAccepted(), c.bAccepted ? 1 : 0);
                if (c.bAccepted)
                {
                    EXPECT_EQ(dlg.GetBarcode(), c.pszShown);
                    // Nothing was chosen in the script, so this is the type the dialog starts
                    // with.
                    EXPECT_EQ(dlg.GetBorrowerType(), "D");
                }
            }
            else
            {
                CChangeBarcodeDlg dlg;
                dlg.DoModal();
                EXPECT_EQ(dlg.IsAccepted(), c.bAccepted ? 1 : 0);
                if (c.bAccepted)
                    EXPECT_EQ(dlg.GetBarcode(), c.pszShown);
            }
        }
}

// The dialog is opened twice, without and with membership types, and cancelled both times. The
// number is taken on opening and not given back on cancel, so the counter goes from 7001 by way of
// 7002 to 7003.
TEST_F(CBorrowerDialogsTest, AddDialogPresetsIgnoresEnterAndHidesMembershipWithoutTypes)
{
    Library().SetParameter("NextBorr", "7001");
    for (bool bTypes : {false, true})
    {
        SCOPED_TRACE(bTypes);
        g_bMembershipTypes = bTypes;
        m_user.OnModal(IDD_ADD_BORROWER, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CAddBorrowerDlg*>(pWnd);
            EXPECT_FALSE(pDlg->GetDlgItemText(CAddBorrowerDlg::IDC_BARCODE).IsEmpty());
            // Labels are checked along with their fields, so that hiding a field cannot leave its
            // caption standing alone.
            for (int nID : {CAddBorrowerDlg::IDC_MEMBERSHIP_TYPE, CAddBorrowerDlg::IDC_MEMBERSHIP_TYPE_LABEL,
                            CAddBorrowerDlg::IDC_START, CAddBorrowerDlg::IDC_START_LABEL})
                EXPECT_EQ(pDlg->GetDlgItem(nID)->IsWindowVisible() != FALSE, bTypes) << nID;
            EXPECT_TRUE(pDlg->GetDlgItem(CAddBorrowerDlg::IDC_BARCODE)->IsWindowVisible());
            // Enter presses the hidden default button, which does nothing.
            EXPECT_TRUE(PressDefaultButton(pDlg));
            EXPECT_TRUE(pDlg->IsOpen());
            return IDCANCEL;
        });
        CAddBorrowerDlg dlg;
        dlg.DoModal();
        EXPECT_EQ(dlg.IsAccepted(), 0);
    }
    // Each opening took a number.
    EXPECT_EQ(CQorControl::m_sParams.GetNextBorr(), "7003");
}

TEST_F(CBorrowerDialogsTest, AddDialogOpensEmptyWhenTheNumberIsHeldElsewhere)
{
    Library().SetParameter("NextBorr", "7001");
    // Plays the other workstation: a second view of the settings table holds the lock while the
    // dialog tries to draw a number. It must stay in scope, and locked, until the dialog has
    // closed.
    CDBViewOuter settings;
    settings.SetName("L9Appl");
    ASSERT_TRUE(settings.Use(1, 1));
    ASSERT_TRUE(settings.LogicalLock(1));
    // Expected before the dialog is created, since the message comes while it opens. The operator
    // can still go on by typing a barcode, so the dialog opens all the same.
    m_user.ExpectMessageBox("The next borrower number is in use at another workstation; enter the barcode.", IDOK,
                            std::string("Add"));
    m_user.OnModal(IDD_ADD_BORROWER, [](CWnd* pWnd) -> INT_PTR {
        EXPECT_EQ(static_cast<CQorDlg*>(pWnd)->GetDlgItemText(CAddBorrowerDlg::IDC_BARCODE), "");
        return IDCANCEL;
    });
    CAddBorrowerDlg dlg;
    dlg.DoModal();
    // The lock is let go before the counter is read. It still stands at 7001, so the failed
    // attempt used up no number.
    settings.LogicalUnlock();
    EXPECT_EQ(CQorControl::m_sParams.GetNextBorr(), "7001");
}

// ---- groups --------------------------------------------------------------------

class CBorrowerGroupTest : public CBorrowerDialogsTest
{
protected:
    void SetUp() override
    {
        // A heads a group of B and C; D heads E; F is alone; G has a master
        // that is not on file.
        m_nA = Library().AddBorrower("A", {{"SURNAME", "Abel"}});
        // Membership is kept on the member's side: MASTER holds the barcode of the head, while the
        // head's own record says nothing about it. A is a head just because B and C name him.
        m_nB = Library().AddBorrower("B", {{"SURNAME", "Baker"}, {"MASTER", "A"}});
        Library().AddBorrower("C", {{"SURNAME", "Cole"}, {"MASTER", "A"}});
        Library().AddBorrower("D", {{"SURNAME", "Dunn"}});
        Library().AddBorrower("E", {{"SURNAME", "Eden"}, {"MASTER", "D"}});
        m_nF = Library().AddBorrower("F", {{"SURNAME", "Frost"}});
        Library().AddBorrower("G", {{"SURNAME", "Grey"}, {"MASTER", "X"}});
        // His barcode begins with that of A, which shows up a comparison that stops at the shorter
        // key.
        Library().AddBorrower("AA", {{"SURNAME", "Aaron"}});
    }

    // Runs the group dialog for a borrower; fn sees it open.
    CBorrowerGroupDlg* m_pOpen = nullptr;
    // Returns the record number the dialog was left with, or 0 when it has none. The script must
    // close the dialog itself through the value fn returns.
    long RunGroup(const char* pszBarcode, const char* pszMaster, const std::function<INT_PTR(CBorrowerGroupDlg&)>& fn)
    {
        m_user.OnModal(IDD_BORROWER_GROUP, [&fn](CWnd* pWnd) { return fn(*static_cast<CBorrowerGroupDlg*>(pWnd)); });
        CBorrowerGroupDlg dlg(pszBarcode, pszMaster, nullptr);
        dlg.DoModal();
        return dlg.HasResult() ? dlg.GetResult() : 0;
    }

    // Reduces each line to its first letter, which is enough to tell the members apart, since
    // barcode and surname begin alike here. It cannot tell A from AA, so the list of candidates is
    // checked by barcode instead.
    static std::vector<std::string> Lines(CFindDlg& list)
    {
        std::vector<std::string> vec;
        for (int i = 0; i < list.GetLineCount(); ++i)
            vec.push_back(list.GetLineText(i).Left(1).str());
        return vec;
    }

    // A question mark stands for a borrower who is not on file, so that he is not mistaken for one
    // who merely has no master.
    static CText MasterOf(const char* pszBarcode)
    {
        CBorrBarcode view;
        view.Use(0, 1);
        return view.Seek(view.Key(pszBarcode)) ? view.GetString("MASTER") : CText("?");
    }

    long m_nA = 0, m_nB = 0, m_nF = 0;
};

TEST_F(CBorrowerGroupTest, MasterWithoutMembersAndMemberOfAGroup)
{
    // F has neither master nor members and is treated as the head of a group that is still empty.
    // There is nothing to delete or view, but going to the master remains possible.
    RunGroup("F", "", [](CBorrowerGroupDlg& dlg) -> INT_PTR {
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
        EXPECT_NE(dlg.GetDlgItemText(CBorrowerGroupDlg::IDC_MASTER_NAME).str().find("Frost"), std::string::npos);
        EXPECT_FALSE(dlg.GetDlgItem(IDC_FM_DELETE)->IsWindowEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(CBorrowerGroupDlg::IDC_VIEW)->IsWindowEnabled());
        EXPECT_TRUE(dlg.GetDlgItem(CBorrowerGroupDlg::IDC_MASTER)->IsWindowEnabled());
        return IDCANCEL;
    });
    // Opened for a member, the dialog shows the whole group of his master: A in the heading, B and
    // C in the list. A himself is not a line of it.
    const long nResult = RunGroup("C", "A", [this](CBorrowerGroupDlg& dlg) -> INT_PTR {
        EXPECT_NE(dlg.GetDlgItemText(CBorrowerGroupDlg::IDC_MASTER_NAME).str().find("Abel"), std::string::npos);
        EXPECT_EQ(Lines(*dlg.GetFindDlg()), (std::vector<std::string>{"B", "C"}));
        EXPECT_EQ(dlg.GetView()->GetString("BARCODE"), "C"); // the list stands on him
        Click(dlg, CBorrowerGroupDlg::IDC_MASTER);
        return IDOK;
    });
    // The Master button makes the master's record the result, which the caller gets once the
    // dialog has closed.
    EXPECT_EQ(nResult, m_nA);
}

TEST_F(CBorrowerGroupTest, AddListOffersOnlyFreeBorrowersAndAddingJoins)
{
    RunGroup("A", "", [this](CBorrowerGroupDlg& dlg) -> INT_PTR {
        // Registered from inside the open group dialog, because the click on Add below opens the
        // second dialog on top of it.
        m_user.OnModal(IDD_BORROWER_GROUP_ADD, [](CWnd* pWnd) -> INT_PTR {
            auto* pList = static_cast<CFindDlg*>(pWnd);
            // Not A (the master), not B, C, E, G (they have masters), not D
            // (heads a group); AA begins with A but is not A.
            EXPECT_EQ(pList->GetLineCount(), 2);
            std::vector<std::string> vecBarcodes;
            CDBViewOuter* pView = pList->GetIndexView();
            for (int b = pView->GoTop(); b; b = pView->Skip(1))
                vecBarcodes.push_back(pView->GetString("BARCODE").str());
            EXPECT_EQ(vecBarcodes, (std::vector<std::string>{"AA", "F"}));
            // The loop above has run the view to its end, so the search comes first to put it on
            // Frost; only then is its record number the one to select.
            pList->FindKey("Frost");
            pList->SelectRecNo(pView->RecNo());
            Click(*pList, IDOK);
            return pList->GetResult();
        });
        Click(dlg, IDC_FM_ADD);
        EXPECT_EQ(Lines(*dlg.GetFindDlg()), (std::vector<std::string>{"B", "C", "F"}));
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
        return IDCANCEL;
    });
    // Joining is stored in the new member's record, so it is still there after the dialog was
    // cancelled.
    EXPECT_EQ(MasterOf("F"), "A");
}

// Deleting takes E out of the group but not off file: his MASTER is empty at the end, where a
// missing record would give the question mark.
TEST_F(CBorrowerGroupTest, RemovingTheLastMemberEmptiesTheListAndViewThenMovesNowhere)
{
    const long nResult = RunGroup("D", "", [this](CBorrowerGroupDlg& dlg) -> INT_PTR {
        EXPECT_EQ(Lines(*dlg.GetFindDlg()), (std::vector<std::string>{"E"}));
        // The answer has to be in place before the click, as deletion asks first and goes on with
        // Yes.
        m_user.ExpectMessageBox("Are you sure?", IDYES, std::string("Delete"), MB_YESNO | MB_ICONQUESTION);
        Click(dlg, IDC_FM_DELETE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
        EXPECT_TRUE(dlg.GetDlgItem(CBorrowerGroupDlg::IDC_MASTER)->IsWindowEnabled());
        EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 0);
        // Called directly, because the button is disabled while the list is empty. With no member
        // to go to, it must leave the dialog without a result, which RunGroup returns as 0.
        dlg.OnView();
        return IDOK;
    });
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(MasterOf("E"), "");
}

// Members are found by the code in their MASTER field, so G is listed although no borrower X
// exists. The master has no record to move to, so his button gives no result.
TEST_F(CBorrowerGroupTest, MasterNotOnFileListsMembersWithoutAName)
{
    const long nResult = RunGroup("G", "X", [](CBorrowerGroupDlg& dlg) -> INT_PTR {
        EXPECT_EQ(dlg.GetDlgItemText(CBorrowerGroupDlg::IDC_MASTER_NAME), "");
        EXPECT_EQ(Lines(*dlg.GetFindDlg()), (std::vector<std::string>{"G"}));
        Click(dlg, CBorrowerGroupDlg::IDC_MASTER);
        return IDOK;
    });
    EXPECT_EQ(nResult, 0);
}

// The Borrower page's master lookup: never the borrower himself, never one
// who has a master.
TEST_F(CBorrowerGroupTest, MasterLookupExcludesTheBorrowerAndMembers)
{
    CFilteredBorrName lookup;
    // Blanks as the master select the borrowers who have none, which drops B, C, E and G.
    lookup.SetMaster("              ");
    // Excludes the whole barcode and not a prefix: A goes, AA stays. D stays as well, since
    // heading a group does not bar him here, unlike in the list for adding members.
    lookup.AddExclusion("A");
    ASSERT_TRUE(lookup.Use(0, 1));
    std::vector<std::string> vecBarcodes;
    for (int b = lookup.GoTop(); b; b = lookup.Skip(1))
        vecBarcodes.push_back(lookup.GetString("BARCODE").str());
    EXPECT_EQ(vecBarcodes, (std::vector<std::string>{"AA", "D", "F"}));
    // The copy must carry the master and the exclusion with it. It finds the same 3 of the 8
    // borrowers; a copy without the filter would run through all of them. The caller owns it,
    // hence the unique_ptr.
    std::unique_ptr<CDBViewOuter> pCopy(lookup.NewView());
    ASSERT_TRUE(pCopy->Use(0, 1));
    int n = 0;
    for (int b = pCopy->GoTop(); b; b = pCopy->Skip(1))
        ++n;
    EXPECT_EQ(n, 3);
}

} // namespace

} // namespace borrowerdialogstest
