// The borrower loan category file: the rows of the limit categories the
// library names, the system's reservation settings beside a 0, reservations
// enabled shown inverted from DISABLED, the Loans and Contract buttons (off
// while empty or editing; the category locked while their dialog is open),
// and the file through its menu entry.
#include "CircFilesTestSupport.h"

#include "circfiles/BorrowerLoanCategoryDlg.h"
#include "circfiles/ContractFeeRuleDlg.h"
#include "circfiles/LoanRuleDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "VUMAX32/LBorrCat.h"

#include <memory>

namespace borrowerloancategorydlgtest
{

// Declared by hand because the menu test at the end registers its address with CMenuComponents as
// the module's way to its menu entries.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace circfilestest;

namespace
{

using Dlg = CBorrowerLoanCategoryDlg;
// The longest a test waits, in milliseconds, for the limits group to reach its new height; the
// wait ends as soon as the height fits.
constexpr unsigned kWaitMs = 5000;

class CBorrowerLoanCategoryDlgTest : public CCircFileTest
{
protected:
    // Writes all five SpecTerm parameters on every call, so a short list blanks the rest and no
    // name from an earlier call in the same test survives. For {"", "Fiction", "", "", "Videos"}
    // only SpecTerm2 and SpecTerm5 end up named. The tests call it before they create the dialog.
    void NameLimitCategories(const std::vector<const char*>& vecNames)
    {
        for (int i = 0; i < 5; ++i)
            m_library.SetParameter(("SpecTerm" + std::to_string(i + 1)).c_str(),
                                   i < static_cast<int>(vecNames.size()) ? vecNames[i] : "");
    }
    // The same button starts the edit and saves it, so the state is checked after each press. A
    // failed ASSERT here leaves only this helper, and the calling test carries on.
    void EditAndSave(Dlg& dlg, const std::function<void()>& fnEdit)
    {
        Click(dlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
        fnEdit();
        Click(dlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    }
};

// Reads through a table of its own, so it sees what was written to the file and not what the
// dialog shows. -1 stands for "no such record", which the delete check of the menu test relies on.
long StoredLong(const char* pszCode, const char* pszField)
{
    CLBorrCat table;
    EXPECT_TRUE(table.Use(0, 1));
    return table.Seek(table.Key(pszCode)) ? table.GetLong(pszField) : -1;
}

// False means either a stored F or a missing record, so only a true result proves that the record
// exists.
bool StoredBool(const char* pszCode, const char* pszField)
{
    CLBorrCat table;
    EXPECT_TRUE(table.Use(0, 1));
    return table.Seek(table.Key(pszCode)) && table.GetBool(pszField);
}

// GetWindowRect gives a position and a size, not two corners, so y is already the top edge.
int Top(CQorDlg& dlg, int nID)
{
    int x = 0, y = 0, cx = 0, cy = 0;
    GetDlgItemAs<CCtrlWnd>(&dlg, nID)->GetWindowRect(x, y, cx, cy);
    return y;
}

// cy is the height itself; subtracting y from it would be wrong.
int Height(CQorDlg& dlg, int nID)
{
    int x = 0, y = 0, cx = 0, cy = 0;
    GetDlgItemAs<CCtrlWnd>(&dlg, nID)->GetWindowRect(x, y, cx, cy);
    return cy;
}

} // namespace

TEST_F(CBorrowerLoanCategoryDlgTest, OnlyTheNamedLimitCategoriesHaveRowsAndAreWritten)
{
    // Each limit holds its own number, so a digit read later tells which of the five fields it
    // came from.
    m_library.AddBorrowerCategory(
        "S", "Students",
        {{"DEFLIMITS", "T"}, {"LOANLIMIT1", "1"}, {"LOANLIMIT2", "2"}, {"LOANLIMIT3", "3"}, {"LOANLIMIT4", "4"},
         {"LOANLIMIT5", "5"}});
    int nAllFiveHeight = 0;
    {
        // The first dialog, with all five categories named, only supplies the full height that the
        // two later blocks must stay below.
        NameLimitCategories({"A", "B", "C", "D", "E"});
        Dlg dlg(nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        // A condition that never holds and a wait of 0: this just lets waiting messages run before
        // the height is measured.
        PumpMessagesUntil([] { return false; }, 0);
        nAllFiveHeight = Height(dlg, Dlg::IDC_LIMITS_GROUP);
        dlg.DestroyWindow();
    }
    {
        SCOPED_TRACE("no limit category named");
        NameLimitCategories({});
        Dlg dlg(nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        // The ids of the five labels and of the five edits are consecutive, so adding i to the
        // first one reaches each row.
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_LIMIT_LABEL1 + i)->IsWindowVisible()) << i;
            EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_LIMIT1 + i)->IsWindowVisible()) << i;
        }
        // The group shrinks through messages handled after Create, so the height is polled and not
        // compared at once.
        EXPECT_TRUE(PumpMessagesUntil([&] { return Height(dlg, Dlg::IDC_LIMITS_GROUP) < nAllFiveHeight; }, kWaitMs));
        dlg.DestroyWindow();
    }
    {
        SCOPED_TRACE("names for 2 and 5");
        // The gaps matter: a dialog that gave names to rows by position, not by category number,
        // would pair Fiction with limit 1.
        NameLimitCategories({"", "Fiction", "", "", "Videos"});
        Dlg dlg(nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        std::string strShown;
        // Hidden rows are skipped, so the text lists exactly the rows the user sees, each as
        // label=limit.
        for (int i = 0; i < 5; ++i)
            if (dlg.GetDlgItem(Dlg::IDC_LIMIT1 + i)->IsWindowVisible())
                strShown += dlg.GetDlgItemText(Dlg::IDC_LIMIT_LABEL1 + i).str() + "=" +
                            dlg.GetDlgItemText(Dlg::IDC_LIMIT1 + i).str() + ";";
        EXPECT_EQ(strShown, "Fiction=2;Videos=5;");
        // Offset 1 is category 2 and offset 4 is category 5; the rows must keep that order when
        // the empty ones between them are gone.
        EXPECT_LT(Top(dlg, Dlg::IDC_LIMIT1 + 1), Top(dlg, Dlg::IDC_LIMIT1 + 4));
        EXPECT_TRUE(PumpMessagesUntil([&] { return Height(dlg, Dlg::IDC_LIMITS_GROUP) < nAllFiveHeight; }, kWaitMs));
        // The 9 is typed into the hidden edits as well. Only the named categories may reach the
        // record, so 1, 2, 3, 4, 5 must become 1, 9, 3, 4, 9.
        EditAndSave(dlg, [&] {
            for (int i = 0; i < 5; ++i)
                dlg.SetDlgItemText(Dlg::IDC_LIMIT1 + i, "9");
        });
        EXPECT_EQ(StoredLong("S", "LOANLIMIT1"), 1);
        EXPECT_EQ(StoredLong("S", "LOANLIMIT2"), 9);
        EXPECT_EQ(StoredLong("S", "LOANLIMIT3"), 3);
        EXPECT_EQ(StoredLong("S", "LOANLIMIT4"), 4);
        EXPECT_EQ(StoredLong("S", "LOANLIMIT5"), 9);
        dlg.DestroyWindow();
    }
}

TEST_F(CBorrowerLoanCategoryDlgTest, ReservationsShownInvertedAndTheSystemLimitsInBracketsBesideAZero)
{
    m_library.SetParameter("ReservationExpiryDays", "14");
    m_library.SetParameter("ReservationLimit", "6");
    // MAXRES is 0, so the system's 6 is shown beside it; MAXRESDAYS is 7, so the system's 14 must
    // stay hidden.
    m_library.AddBorrowerCategory("S", "Students", {{"MAXRES", "0"}, {"MAXRESDAYS", "7"}, {"DISABLED", "F"}});
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    // DISABLED is F, so the box that says "enabled" is checked.
    EXPECT_EQ(dlg.IsDlgButtonChecked(Dlg::IDC_ENABLE_RES), 1);
    EXPECT_TRUE(dlg.GetDlgItem(Dlg::IDC_MAXRES_HINT)->IsWindowVisible());
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_MAXRES_HINT), "(6)");
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_MAXRESDAYS_HINT)->IsWindowVisible());

    // A limit of its own hides the hint.
    EditAndSave(dlg, [&] { dlg.SetDlgItemText(Dlg::IDC_MAXRES, "3"); });
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_MAXRES_HINT)->IsWindowVisible());

    // Unchecking makes both numbers read-only at once; DISABLED is stored,
    // the numbers kept.
    EditAndSave(dlg, [&] {
        // The box is still checked at this point, so while editing the number can be typed into.
        auto* pMaxRes = GetDlgItemAs<CEdit>(&dlg, Dlg::IDC_MAXRES);
        EXPECT_FALSE(pMaxRes->IsReadOnly());
        Click(dlg, Dlg::IDC_ENABLE_RES);
        EXPECT_EQ(dlg.IsDlgButtonChecked(Dlg::IDC_ENABLE_RES), 0);
        EXPECT_TRUE(pMaxRes->IsReadOnly());
        EXPECT_TRUE(GetDlgItemAs<CEdit>(&dlg, Dlg::IDC_MAXRESDAYS)->IsReadOnly());
    });
    EXPECT_TRUE(StoredBool("S", "DISABLED"));
    // 3 is the limit saved by the edit before this one, not the 0 the category was added with.
    EXPECT_EQ(StoredLong("S", "MAXRES"), 3);
    EXPECT_EQ(StoredLong("S", "MAXRESDAYS"), 7);
    EXPECT_EQ(dlg.IsDlgButtonChecked(Dlg::IDC_ENABLE_RES), 0);
    dlg.DestroyWindow();
}

TEST_F(CBorrowerLoanCategoryDlgTest, LoansAndContractOpenOnlyWhileBrowsingWithTheCategoryLocked)
{
    // The dialog reports the empty file while it is being created, so the answer has to be in
    // place before Create.
    m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File");
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_LOANS)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_CONTRACT)->IsWindowEnabled());

    // The add dialog runs inside the click, so its answer must be set first; the same holds for
    // each modal dialog below.
    m_user.OnModal(CAddBorrowerLoanCategoryDlg::IDD, TypeAndOK(Dlg::IDC_CODE, "S"));
    Click(dlg, IDC_FM_ADD);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_LOANS)->IsWindowEnabled());
    // This description is what both captions checked below begin with.
    dlg.SetDlgItemText(Dlg::IDC_DESC, "Seniors");
    Click(dlg, IDC_FM_EDITSAVE);
    EXPECT_TRUE(dlg.GetDlgItem(Dlg::IDC_LOANS)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(Dlg::IDC_CONTRACT)->IsWindowEnabled());

    // The casts give both tuples the same type; without that the braced list has no single element
    // type and the loop does not compile.
    for (auto [nButton, nTemplate, pszCaption] :
         {std::tuple{int(Dlg::IDC_LOANS), UINT(CLoanRuleDlg::IDD), "Seniors: Loans: BLC: Circulation: Kel"},
          std::tuple{int(Dlg::IDC_CONTRACT), UINT(CContractFeeRuleDlg::IDD),
                     "Seniors: Contract fee rule: BLC: Circulation: Kel"}})
    {
        SCOPED_TRACE(pszCaption);
        // The checks inside the callback prove nothing if it is not called, so the flag shows that
        // the dialog really opened.
        bool bRan = false;
        m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File");
        // The caption is copied under a new name because a lambda cannot capture a structured
        // binding before C++20.
        m_user.OnModal(nTemplate, [&, strCaption = std::string(pszCaption)](CWnd* pWnd) -> INT_PTR {
            bRan = true;
            EXPECT_EQ(static_cast<CQorDlg*>(pWnd)->GetCaption(), CText(strCaption));
            // While the rule dialog is open the list is off, so the user cannot move from it to
            // another category than the locked one.
            EXPECT_TRUE(dlg.GetFindDlg()->IsDisabled());
            CLBorrCat other;
            // A second table object plays another user; its Lock can fail only if the dialog holds
            // the record.
            EXPECT_TRUE(other.Use(1, 1));
            EXPECT_TRUE(other.Seek(other.Key("S")));
            EXPECT_FALSE(other.Lock(0, -1)) << "the category must stay locked while its rules are open";
            return IDCANCEL;
        });
        Click(dlg, nButton);
        EXPECT_TRUE(bRan);
        EXPECT_FALSE(dlg.GetFindDlg()->IsDisabled());
        CLBorrCat other;
        ASSERT_TRUE(other.Use(1, 1));
        ASSERT_TRUE(other.Seek(other.Key("S")));
        // Success shows that the dialog gave its lock back. The lock taken here is released again,
        // or the next pass of the loop could not open its dialog.
        EXPECT_TRUE(other.Lock(0, -1));
        other.Unlock(-1);
    }

    // Held elsewhere: nothing opens.
    CLBorrCat other;
    // Now the test holds the record itself, and no answer for a rule dialog is prepared before the
    // click.
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.Seek(other.Key("S")));
    ASSERT_TRUE(other.Lock(0, -1));
    Click(dlg, Dlg::IDC_LOANS);
    other.Unlock(-1);
    dlg.DestroyWindow();
}

// Through the menu entry: add (an existing code refused), edit, delete.
// A change log that cannot be opened: the save writes nothing.
TEST_F(CBorrowerLoanCategoryDlgTest, ASaveWithoutItsChangeLogWritesNothing)
{
    m_library.AddBorrowerCategory("S", "Students", {{"MAXRES", "3"}});
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    {
        // The change log is refused only while this object lives, so the save must happen inside
        // the block.
        const CRefusedChangeLog refused("LBorrCat");
        EditAndSave(dlg, [&] { dlg.SetDlgItemText(Dlg::IDC_MAXRES, "9"); });
    }
    EXPECT_EQ(StoredLong("S", "MAXRES"), 3);
    dlg.DestroyWindow();
}

TEST_F(CBorrowerLoanCategoryDlgTest, MenuEntryAddsEditsAndDeletes)
{
    m_library.AddBorrowerCategory("A", "Students");
    CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("155"));
    ASSERT_NE(pComponent, nullptr);
    // The rights are given to the component before Do, since the dialog it runs gets no permission
    // from this test directly.
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    // The steps run inside the dialog's modal call, so the nested answers and message boxes are
    // set from within it, each just before the click that needs it.
    m_user.OnModal(Dlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<Dlg*>(pWnd);
        m_user.OnModal(CAddBorrowerLoanCategoryDlg::IDD, TypeAndOK(Dlg::IDC_CODE, "A"));
        m_user.ExpectMessageBox("Unable to add.  Code already exists.", IDOK, "Add");
        Click(dlg, IDC_FM_ADD);
        m_user.OnModal(CAddBorrowerLoanCategoryDlg::IDD, TypeAndOK(Dlg::IDC_CODE, "T"));
        Click(dlg, IDC_FM_ADD);
        dlg.SetDlgItemText(Dlg::IDC_DESC, "Teachers");
        // Dates are typed day first: 15/12/2024 must be stored as CDate(15, 12, 2024).
        dlg.SetDlgItemText(Dlg::IDC_MASTERDUE, "15/12/2024");
        dlg.SetDlgItemText(Dlg::IDC_FINELIMIT, "12.50");
        Click(dlg, IDC_FM_EDITSAVE);
        {
            // The block closes this table again before the record is deleted.
            CLBorrCat table;
            EXPECT_TRUE(table.Use(0, 1));
            EXPECT_TRUE(table.Seek(table.Key("T")));
            EXPECT_EQ(table.GetString("DESC"), "Teachers");
            EXPECT_EQ(table.GetDate("MASTERDUE"), CDate(15, 12, 2024));
            EXPECT_DOUBLE_EQ(table.GetDouble("FINELIMIT"), 12.5);
            EXPECT_FALSE(table.GetBool("DISABLED"));
        }
        m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete");
        Click(dlg, IDC_FM_DELETE);
        // -1 means that T is gone; A still has its value, so the delete took one record only.
        EXPECT_EQ(StoredLong("T", "MAXRES"), -1);
        EXPECT_EQ(StoredLong("A", "MAXRES"), 5);
        return IDCANCEL;
    });
    EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
    // The component came from the module, so it is destroyed before the module is unregistered.
    pComponent.reset();
    CMenuComponents::UnregisterModule(&GetMenuComponent);
}

} // namespace borrowerloancategorydlgtest
