// The fine rule tree over small rule sets: the state image and the Edit and
// Delete enabling of chosen entries; saving on an inherited entry, saving
// with no schedule, deleting the last rule by category, a failed append;
// the tree and the locator agreeing on every allowed entry; and a rule
// added, changed and deleted through the menu entry.
#include "circfiles/1030Component.h"
#include "circfiles/FineRuleDlg.h"

#include "QORDB32/DBView.h"
#include "QORDB32/LType.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LMemtype.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The texts of the tree's three root entries, for events "O", "N" and "M" in that order. Paths
// given to Entry begin with one of them.
constexpr const char* kOverdue = "Overdue loan";
constexpr const char* kNew = "New membership";
constexpr const char* kRenewal = "Membership renewal";

// One fine rule. An empty field leaves that part of the key open, so {"O", "", "", "", "X"} is the
// rule on the root of event "O", and {"O", "A", "", "R", "X"} holds for category A with loan
// category R.
struct SRule
{
    const char* pszEvent;
    const char* pszBLC;
    const char* pszMemtype;
    const char* pszRLC;
    const char* pszCode;
};

// Goes through the button instead of calling the handler, so the dialog reacts as it does to a
// user.
void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }

// Every rule as "E/B/M/R=code", in key order.
std::string Rules()
{
    // Opens the table anew, so the text shows what is stored and not what the dialog holds. Each
    // rule ends with a blank, as in "O/A//=X O/A//R=Y ", and an empty table gives "".
    CLFinevnt rules;
    rules.MustUse(0, 1);
    std::string str;
    for (int b = rules.GoTop(); b; b = rules.Skip(1))
        str += rules.GetString("EVENTID").str() + "/" + rules.GetString("BLC").str() + "/" +
               rules.GetString("MEMTYPE").str() + "/" + rules.GetString("RLC").str() + "=" +
               rules.GetString("FINECODE").str() + " ";
    return str;
}

// Each test sets up a few rules, opens the dialog through RunDialog and works on it inside the
// callback. Entries are named by their texts in the tree, and the stored rules are read back with
// Rules().
class CFineRuleDlgTest : public CLibraryTest
{
protected:
    // Two of each kind of code, enough to tell the entry that has a rule from its neighbour.
    // Schedules X and Y exist for each of the three events, so either can be chosen on whichever
    // root a test works.
    void SetUp() override
    {
        Library().AddBorrowerCategory("A", "Adults");
        Library().AddBorrowerCategory("C", "Children");
        AddMemtype("STD", "Standard members");
        AddMemtype("FAM", "Family members");
        Library().AddLoanCategory("S", "Standard loan");
        Library().AddLoanCategory("R", "Reference loan");
        for (const char* pszKind : {"O", "N", "M"})
            for (const char* pszCode : {"X", "Y"})
                AddSchedule(pszKind, pszCode);
    }

    static void AddMemtype(const char* pszCode, const char* pszDesc)
    {
        CLMemtype types;
        CLibraryBuilder::AddRecord(types, {}, {{"CODE", pszCode}, {"DESC", pszDesc}});
    }
    // pszKind takes the same letters as a rule's EVENTID; a schedule is entered for one event at a
    // time.
    static void AddSchedule(const char* pszKind, const char* pszCode)
    {
        CLFineSch table;
        CLibraryBuilder::AddRecord(table, {},
                                   {{"FINETYPE", pszKind}, {"FINECODE", pszCode},
                                    {"FORMULA", std::string("Schedule ") + pszCode}});
    }
    // Rules are written straight to the table, without the dialog's checks, and have to be there
    // before the dialog opens and builds its tree.
    static void AddRules(const std::vector<SRule>& vecRules)
    {
        for (const SRule& r : vecRules)
        {
            CLFinevnt rules;
            CLibraryBuilder::AddRecord(rules, {},
                                       {{"EVENTID", r.pszEvent}, {"BLC", r.pszBLC}, {"MEMTYPE", r.pszMemtype},
                                        {"RLC", r.pszRLC}, {"FINECODE", r.pszCode}});
        }
    }

    // The entry of a path of texts from a root ("Overdue loan/Adults").
    static HTREEITEM Entry(CFineRuleDlg& dlg, const std::string& strPath)
    {
        // Goes down one level for each part between slashes: "Overdue loan/Adults" looks for the
        // first text under the tree's root and for "Adults" below it. The first part not found
        // gives null. A text that itself contains a slash cannot be reached this way.
        HTREEITEM hItem = TVI_ROOT;
        std::stringstream ss(strPath);
        std::string strPart;
        while (std::getline(ss, strPart, '/'))
        {
            hItem = dlg.GetTree().FindChild(hItem, strPart.c_str());
            if (!hItem)
                return nullptr;
        }
        return hItem;
    }
    static void Select(CFineRuleDlg& dlg, const std::string& strPath)
    {
        HTREEITEM hItem = Entry(dlg, strPath);
        // Leaves Select only; the calling test goes on with the old selection, but the failure is
        // recorded with the path.
        ASSERT_NE(hItem, nullptr) << strPath;
        dlg.GetTree().SelectItem(hItem);
    }
    static int Image(CFineRuleDlg& dlg, const std::string& strPath)
    {
        HTREEITEM hItem = Entry(dlg, strPath);
        // -9 marks an entry that was not found. Both variables start with it, so the comparison
        // below passes and the caller's check on the image reports the failure.
        int nImage = -9;
        int nSelected = -9;
        if (hItem)
            dlg.GetTree().GetItemImage(hItem, nImage, nSelected);
        // The normal and the selected image must be the same, so that an entry keeps showing its
        // state while it is selected.
        EXPECT_EQ(nImage, nSelected) << strPath;
        return nImage;
    }

    // Runs the dialog (directly, or through its menu entry) with fn.
    void RunDialog(const std::function<void(CFineRuleDlg&)>& fn, bool bMenu = false)
    {
        // The callback runs inside DoModal, or inside the menu runner's call. If no dialog came
        // up, its checks would be skipped without a trace; bOpened turns that into a failure.
        bool bOpened = false;
        m_user.OnModal(IDD_FINERULE, [&](CWnd* pWnd) -> INT_PTR {
            bOpened = true;
            fn(*static_cast<CFineRuleDlg*>(pWnd));
            return IDCANCEL;
        });
        if (bMenu)
        {
            // The menu route loads the built library and finds the dialog by its menu path, so it
            // covers the registration as well as the dialog.
            CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
            ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
            EXPECT_TRUE(runner.Run("Circulation", "File", "Fine rule"));
        }
        else
        {
            CFineRuleDlg dlg;
            dlg.DoModal();
        }
        EXPECT_TRUE(bOpened);
    }

    // Edit, choose pszCode (null: none) and Save on the selected entry.
    static void EditAndSave(CFineRuleDlg& dlg, const char* pszCode)
    {
        // One button does both jobs: the first click starts editing, the second saves. In between
        // the tree is disabled, so the selection cannot move away from the entry being edited.
        Click(dlg, IDC_FINERULE_EDIT);
        ASSERT_TRUE(dlg.IsEditing());
        EXPECT_TRUE(dlg.GetScheduleCombo().IsWindowEnabled());
        EXPECT_FALSE(dlg.GetTree().IsWindowEnabled());
        if (pszCode)
            ASSERT_TRUE(dlg.GetScheduleCombo().SelectCode(pszCode));
        else
            dlg.GetScheduleCombo().ClearSelection();
        // The mode after saving is left to the caller, since a failed append has to stay in edit
        // mode and a good save has to leave it.
        Click(dlg, IDC_FINERULE_EDIT);
    }

    CScriptedUser m_user;
};

constexpr int kNone = CFineRuleNode::ImageNone;
constexpr int kInherited = CFineRuleNode::ImageInherited;
constexpr int kApplies = CFineRuleNode::ImageApplies;
constexpr int kNotAllowed = CFineRuleNode::ImageNotAllowed;

// For each rule set, compares the image of chosen entries and what selecting them offers. Rules
// are looked at per event: a rule on "O" changes nothing under "N" or "M".
TEST_F(CFineRuleDlgTest, EntriesShowTheirStateAndOfferEditAndDeleteByIt)
{
    struct SEntryCase
    {
        std::string strPath;
        int nImage;
    };
    struct SCase
    {
        const char* pszName;
        std::vector<SRule> vecRules;
        std::vector<SEntryCase> vecEntries;
    };
    const std::string O = kOverdue;
    const std::string N = kNew;
    const std::string M = kRenewal;
    // A rule by borrower category shuts out the membership types of that event, and the reverse:
    // with O/A the members are not allowed, with N by STD it is "Adults" under the same root that
    // is shut out. A root rule names neither, so both kinds inherit from it. In the last set
    // "Reference loan" has its own rule, while "Adults" above it inherits from the root and not
    // from its child.
    const SCase aCases[] = {
        {"a rule on category A",
         {{"O", "A", "", "", "X"}},
         {{O + "/Adults", kApplies},
          {O + "/Adults/Standard loan", kInherited},
          {O + "/Adults/Reference loan", kInherited},
          {O + "/Children", kNone},
          {O + "/Standard members", kNotAllowed},
          {O + "/Standard members/Reference loan", kNotAllowed},
          {O + "/Family members", kNotAllowed},
          {O, kNone},
          {N + "/Standard members", kNone}}},
        {"a root rule",
         {{"O", "", "", "", "X"}},
         {{O, kApplies},
          {O + "/Adults", kInherited},
          {O + "/Adults/Standard loan", kInherited},
          {O + "/Family members", kInherited},
          {O + "/Family members/Reference loan", kInherited},
          {N, kNone}}},
        {"new memberships by membership type",
         {{"N", "", "STD", "", "Y"}},
         {{N + "/Standard members", kApplies},
          {N + "/Family members", kNone},
          {N + "/Adults", kNotAllowed},
          {M + "/Adults", kNone},
          {O + "/Adults", kNone}}},
        {"an item rule under a category and a root rule",
         {{"O", "A", "", "R", "X"}, {"O", "", "", "", "Y"}},
         {{O + "/Adults/Reference loan", kApplies},
          {O + "/Adults/Standard loan", kInherited},
          {O + "/Adults", kInherited},
          {O + "/Standard members", kNotAllowed}}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        {
            // The rules of the previous case go first. The block ends the table object's life
            // before AddRules opens the table again.
            CLFinevnt rules;
            rules.MustUse(1, 1);
            rules.Zap();
        }
        AddRules(c.vecRules);
        RunDialog([&](CFineRuleDlg& dlg) {
            // Events "N" and "M" have no resource loan category entries.
            for (const std::string& strEvent : {N, M})
                for (const char* pszChild : {"Adults", "Standard members"})
                    EXPECT_EQ(dlg.GetTree().GetChildItem(Entry(dlg, strEvent + "/" + pszChild)), nullptr);
            for (const SEntryCase& e : c.vecEntries)
            {
                SCOPED_TRACE(e.strPath);
                EXPECT_EQ(Image(dlg, e.strPath), e.nImage);
                Select(dlg, e.strPath);
                // Edit is open wherever a rule may be placed, including on entries that inherit.
                // Delete needs a rule on the entry itself, since an inherited one belongs to an
                // entry higher up.
                EXPECT_EQ(dlg.GetDlgItem(IDC_FINERULE_EDIT)->IsWindowEnabled() != FALSE, e.nImage != kNotAllowed);
                EXPECT_EQ(dlg.GetDlgItem(IDC_FINERULE_DELETE)->IsWindowEnabled() != FALSE, e.nImage == kApplies);
                // An entry's own schedule is read from the schedule combo and an inherited one
                // from the separate inherited combo. For the other two states the expected text is
                // empty.
                const CText strShown = e.nImage == kApplies     ? dlg.GetScheduleCombo().GetCode()
                                       : e.nImage == kInherited ? dlg.GetInheritedCombo().GetCode()
                                                                : CText();
                EXPECT_EQ(strShown.IsEmpty(), e.nImage != kApplies && e.nImage != kInherited);
            }
        });
    }
}

// Saving on an entry that inherits must add a rule one level down instead of changing the one it
// inherits from.
TEST_F(CFineRuleDlgTest, SavingOnAnInheritedEntryAddsARuleAndLeavesTheParentRule)
{
    AddRules({{"O", "A", "", "", "X"}});
    RunDialog([&](CFineRuleDlg& dlg) {
        Select(dlg, std::string(kOverdue) + "/Adults/Reference loan");
        EXPECT_EQ(dlg.GetInheritedCombo().GetCode(), "X");
        EditAndSave(dlg, "Y");
        EXPECT_FALSE(dlg.IsEditing());
        EXPECT_TRUE(dlg.GetTree().IsWindowEnabled());
        // The tree is refreshed in place: the edited entry now has its own rule, while its sibling
        // still inherits X from "Adults".
        EXPECT_EQ(Image(dlg, std::string(kOverdue) + "/Adults/Reference loan"), kApplies);
        EXPECT_EQ(Image(dlg, std::string(kOverdue) + "/Adults/Standard loan"), kInherited);
        EXPECT_EQ(Image(dlg, std::string(kOverdue) + "/Adults"), kApplies);
    });
    // The parent's rule comes first because its empty loan category sorts before "R".
    EXPECT_EQ(Rules(), "O/A//=X O/A//R=Y ");
}

TEST_F(CFineRuleDlgTest, SavingWithNoScheduleLeavesEditModeAndWritesNothing)
{
    AddRules({{"O", "A", "", "", "X"}});
    RunDialog([&](CFineRuleDlg& dlg) {
        // "Children" has no rule and inherits none, so nothing can be stored by accident when the
        // combo is cleared.
        Select(dlg, std::string(kOverdue) + "/Children");
        EditAndSave(dlg, nullptr);
        EXPECT_FALSE(dlg.IsEditing());
        EXPECT_FALSE(dlg.GetScheduleCombo().IsWindowEnabled());
    });
    EXPECT_EQ(Rules(), "O/A//=X ");
}

// Removing the one category rule must lift the ban on membership types at once, in the open tree,
// down to the loan category entries below them.
TEST_F(CFineRuleDlgTest, DeletingTheLastRuleByCategoryAllowsMembershipTypesAgain)
{
    AddRules({{"O", "A", "", "", "X"}});
    RunDialog([&](CFineRuleDlg& dlg) {
        const std::string strMembers = std::string(kOverdue) + "/Standard members";
        EXPECT_EQ(Image(dlg, strMembers), kNotAllowed);
        // An entry without a rule of its own has nothing to delete.
        Select(dlg, std::string(kOverdue) + "/Adults/Standard loan");
        m_user.ExpectMessageBox("There is no rule defined for this entry", IDOK, "Delete", MB_OK | MB_ICONERROR);
        // Called directly because the Delete button is disabled on an inherited entry; the handler
        // must refuse for itself as well.
        dlg.OnDelete();
        Select(dlg, std::string(kOverdue) + "/Adults");
        m_user.ExpectMessageBox("More than one entry in the tree may be affected.  Are you sure you want to delete "
                                "the selected rule?",
                                IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
        Click(dlg, IDC_FINERULE_DELETE);
        // No root rule stands behind the deleted one, so "Adults" falls back to having none
        // instead of inheriting. The members change from not allowed to the same state.
        EXPECT_EQ(Image(dlg, std::string(kOverdue) + "/Adults"), kNone);
        EXPECT_EQ(Image(dlg, strMembers), kNone);
        EXPECT_EQ(Image(dlg, strMembers + "/Standard loan"), kNone);
        EXPECT_FALSE(dlg.GetDlgItem(IDC_FINERULE_DELETE)->IsWindowEnabled());
    });
    EXPECT_EQ(Rules(), "");
}

// A save that fails must lose neither the stored rules nor the user's choice, so that a second
// click can repeat it.
TEST_F(CFineRuleDlgTest, AFailedAppendWritesNothingAndStaysInEditMode)
{
    AddRules({{"O", "A", "", "", "X"}});
    RunDialog([&](CFineRuleDlg& dlg) {
        Select(dlg, std::string(kOverdue) + "/Adults/Standard loan");
        // Makes one append to the rule table fail. The retry further down goes through without the
        // setting being changed.
        CDBView::FailAppendsForTest("LFinevnt", 1);
        m_user.ExpectMessageBox("The fine rule could not be saved.  Try again.", IDOK, "Save");
        EditAndSave(dlg, "Y");
        EXPECT_TRUE(dlg.IsEditing());
        // Checked while the dialog is still open and before the retry, when the table must hold
        // the old rule alone and the entry must still show as inheriting.
        EXPECT_EQ(Rules(), "O/A//=X ");
        EXPECT_EQ(Image(dlg, std::string(kOverdue) + "/Adults/Standard loan"), kInherited);
        // Still editing with the schedule chosen: the next Save goes through.
        EXPECT_EQ(dlg.GetScheduleCombo().GetCode(), "Y");
        Click(dlg, IDC_FINERULE_EDIT);
        EXPECT_FALSE(dlg.IsEditing());
    });
    // Clears the setting, which is static and would otherwise reach later tests if the dialog had
    // made no append.
    CDBView::FailAppendsForTest("LFinevnt", 0);
    EXPECT_EQ(Rules(), "O/A//=X O/A//S=Y ");
}

// The dialog shows which schedule applies to an entry, and the locator finds the one to charge for
// a borrower and an item. For each allowed entry the test builds a matching borrower and item and
// compares the two answers.
TEST_F(CFineRuleDlgTest, TheTreeAndTheLocatorAgreeOnEveryAllowedEntry)
{
    // Chosen to cover the kinds of place a rule can have: on a loan category, on a borrower
    // category, on a membership type and on a root.
    AddRules({{"O", "A", "", "R", "X"}, {"O", "C", "", "", "Y"}, {"N", "", "FAM", "", "X"}, {"M", "", "", "", "Y"}});
    // A borrower for each category and membership type; one of a category
    // and a type no rule names stands for the root entries.
    Library().AddBorrowerCategory("Z", "Others");
    // ZZZ is paired with the categories, and Z with the membership types, so that just one half of
    // each borrower can match a rule. BZ has both and can match a root rule alone.
    AddMemtype("ZZZ", "Other members");
    Library().AddBorrower("BA", {{"BORRCAT", "A"}, {"MEMTYPE", "ZZZ"}});
    Library().AddBorrower("BC", {{"BORRCAT", "C"}, {"MEMTYPE", "ZZZ"}});
    Library().AddBorrower("BSTD", {{"BORRCAT", "Z"}, {"MEMTYPE", "STD"}});
    Library().AddBorrower("BFAM", {{"BORRCAT", "Z"}, {"MEMTYPE", "FAM"}});
    Library().AddBorrower("BZ", {{"BORRCAT", "Z"}, {"MEMTYPE", "ZZZ"}});
    Library().AddTitle("T000001");
    // The names are part of the test: "C" plus the loan category for copies and "B" plus the
    // category or membership type for borrowers. The loop below builds them from the entry's
    // codes.
    Library().AddCopy("CS", "T000001", {{"LOANSTATUS", "S"}});
    Library().AddCopy("CR", "T000001", {{"LOANSTATUS", "R"}});
    int nChecked = 0;
    RunDialog([&](CFineRuleDlg& dlg) {
        for (HTREEITEM hItem : dlg.GetTree().GetAllItems())
        {
            // Each tree item must have a node, which carries the codes the entry stands for.
            const CFineRuleNode* pNode = dlg.NodeOf(hItem);
            ASSERT_NE(pNode, nullptr);
            // No rule can be placed here, so there is no schedule to compare.
            if (pNode->m_nStateImage == kNotAllowed)
                continue;
            // Trimmed so that a field of blanks counts as empty and the codes can be joined into
            // names.
            const CText strBLC = pNode->m_sBLC.AllTrim();
            const CText strMemtype = pNode->m_sMemtype.AllTrim();
            const CText strRLC = pNode->m_sRLC.AllTrim();
            // For "Overdue loan/Adults/Reference loan" the codes are A and R: borrower BA with
            // copy CR, and both sides must give X. For the root of an event the borrower is BZ and
            // the barcode is empty.
            const std::string strBorrower = !strBLC.IsEmpty()       ? "B" + strBLC.str()
                                            : !strMemtype.IsEmpty() ? "B" + strMemtype.str()
                                                                    : "BZ";
            SCOPED_TRACE(pNode->Title().str() + " " + strBorrower);
            // A new locator for each entry, so that no borrower or barcode of the previous one
            // stays set.
            C1030Component locator;
            auto* pLocator = static_cast<IFineRuleLocator*>(locator.ConvertTo("IFineRuleLocator"));
            pLocator->SetType(pNode->m_sEvent);
            pLocator->SetBorrower(strBorrower.c_str());
            pLocator->SetBarcode(strRLC.IsEmpty() ? "" : ("C" + strRLC.str()).c_str());
            ASSERT_TRUE(locator.Do(true));
            CDBViewOuter* pRule = pLocator->GetFineRule();
            // Record number -1 means that no rule was found. It becomes the empty text, which is
            // also what an entry without a schedule shows.
            const std::string strFound = pRule->RecNo() == -1 ? "" : pRule->GetString("FINECODE").str();

            // The combos follow the selection, so the entry has to be selected before they are
            // read.
            dlg.GetTree().SelectItem(hItem);
            const std::string strShown = pNode->m_nStateImage == kApplies     ? dlg.GetScheduleCombo().GetCode().str()
                                         : pNode->m_nStateImage == kInherited ? dlg.GetInheritedCombo().GetCode().str()
                                                                               : "";
            EXPECT_EQ(strShown, strFound);
            ++nChecked;
        }
    });
    // Keeps the test from passing on a tree that is empty or nearly all shut out.
    EXPECT_GT(nChecked, 20);
}

// Takes one rule through its whole life in the dialog as the menu opens it, reading the table
// after each step.
TEST_F(CFineRuleDlgTest, MenuEntryAddsChangesAndDeletesARule)
{
    RunDialog(
        [&](CFineRuleDlg& dlg) {
            EXPECT_EQ(dlg.GetCaption(), "Fine rule: File: Circulation: Kel");
            // The root of "Overdue loan" is selected as the dialog opens.
            EXPECT_EQ(dlg.GetTree().GetSelectedItem(), Entry(dlg, kOverdue));
            EXPECT_EQ(dlg.GetLegend().GetItemCount(), 4);
            // Works on the root selected at opening, so the stored key has the event alone:
            // "O///=X".
            EditAndSave(dlg, "X");
            EXPECT_EQ(Rules(), "O///=X ");
            // Closing is refused while editing.
            Click(dlg, IDC_FINERULE_EDIT);
            // Sends what Escape or the Cancel button would send. The dialog must stay open, or the
            // edit under way would be dropped.
            dlg.SendMessage(WM_COMMAND, IDCANCEL);
            EXPECT_TRUE(dlg.IsOpen());
            ASSERT_TRUE(dlg.GetScheduleCombo().SelectCode("Y"));
            Click(dlg, IDC_FINERULE_EDIT);
            // One rule with a new code: editing an entry that has its own rule replaces the
            // schedule and adds no second rule.
            EXPECT_EQ(Rules(), "O///=Y ");
            // The answer "no" comes first and must leave the rule in place; the same click
            // answered "yes" then removes it.
            m_user.ExpectMessageBox("More than one entry in the tree may be affected.  Are you sure you want to "
                                    "delete the selected rule?",
                                    IDNO);
            Click(dlg, IDC_FINERULE_DELETE);
            EXPECT_EQ(Rules(), "O///=Y ");
            m_user.AnswerMessageBox(IDYES);
            Click(dlg, IDC_FINERULE_DELETE);
            EXPECT_EQ(Rules(), "");
        },
        true);
}

TEST_F(CFineRuleDlgTest, LegendKeepsItsImagesInOrderThroughResizing)
{
    // The legend explains the tree's images, so each text must stay beside the image number and
    // icon the tree uses for that state.
    RunDialog([&](CFineRuleDlg& dlg) {
        CQorListCtrl& legend = dlg.GetLegend();
        const char* apszTexts[] = {"No fine schedule applies", "Fine schedule applies", "Fine schedule inherited",
                                   "No fine schedule allowed"};
        const int anImages[] = {kNone, kApplies, kInherited, kNotAllowed};
        const char* apszIcons[] = {"IDI_RED", "IDI_GREEN", "IDI_YELLOW", "IDI_BLUE"};
        // Goes through the sizes and back to the first. The count of 4 after each step shows that
        // resizing neither repeats nor loses legend rows.
        for (int nStep : {0, 1, 2, 0})
        {
            dlg.Size(nStep);
            ASSERT_EQ(legend.GetItemCount(), 4);
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_EQ(legend.GetItemText(i, 0), apszTexts[i]);
                EXPECT_EQ(legend.GetItemImage(i), anImages[i]);
                EXPECT_STREQ(GetIconName(dlg.GetImages().GetIcon(anImages[i])), apszIcons[i]);
            }
        }
        // The remaining checks need the real widget on screen; they run on the dialog after it has
        // been resized back to step 0.
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        screencheck::Show(pWindow);
        screencheck::SaveScreenshot(pWindow, "fine-rules");
        EXPECT_TRUE(screencheck::FitsScreen(pWindow));
        // Each fault is added as a separate failure that does not stop the test, so one run lists
        // them all.
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
    });
}

} // namespace
