// Resource boxes and binders: the contents dialog (adds and their refusals,
// binder mode, editing, Total), the box dialog (add, list, delete, find),
// the three components and both menu entries driven through the scripted
// user.
#include "circfiles/AddResourceBoxDlg.h"
#include "circfiles/ResourceBoxContentsDlg.h"
#include "circfiles/ResourceBoxDlg.h"
#include "circfiles/ResourceBoxListView.h"

#include "KELCPNT/DlgComponent.h"
#include "KelDlg/FindDlg.h"
#include "KelDlg/LookUpCombo.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLucodes.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Declared here with C linkage and passed by address to CheckFrameRows, which compares the
// module's components with the expected menu rows.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

// Expected once each time a list opens empty or loses its last row, so a test that passes through
// several empty states must register it several times.
const std::string kNoRecords = "There are no records available.";

// Fills a small library with copies whose barcodes are chosen for the tests, and supplies helpers
// that write and read box rows directly, so that a dialog's effect is checked against the tables
// and not against its own display.
class CResourceBoxTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        Library().AddTitle("T1", "Box of maps");
        Library().AddTitle("T2", "Atlas");
        // 123, 1234 and 12345 each begin the next one, so a search that matched only the start of
        // a key would mix up the boxes. BX stands apart from them.
        for (const char* psz : {"123", "1234", "12345", "BX"})
            Library().AddCopy(psz, "T1");
        // The copy exists but its title record does not, which gives the tests a box whose own
        // title cannot be found.
        Library().AddCopy("9", "NOTITLE");
        for (const char* psz : {"A", "B", "C", "D", "Z"})
            Library().AddCopy(psz, "T2");
        // Flagged as a binder yet owning no rows, which makes it the "empty binder" that needs a
        // confirmation before it goes into a box.
        Library().AddCopy("EB", "T2", {{"BINDER", "T"}});
    }

    // A box has no record of its own here: it exists as soon as a row names it as OWNING. The
    // BINDER flag sits on the copy and is not touched, so a test that wants a binder sets it with
    // SetCopyFlag.
    static void AddRow(const char* pszBox, const char* pszItem, const char* pszStatus = " ")
    {
        CLGroupl rows;
        CTestLibrary::AddRecord(rows, {{"OWNING", pszBox}, {"OWNED", pszItem}, {"STATUS", pszStatus}}, {});
    }

    // The items of box pszBox, in order.
    static std::vector<std::string> Items(const char* pszBox)
    {
        CGrOwning rows;
        rows.MustUse(0, 1);
        // The prefix must be set before GoTop so that the walk starts and ends within this box.
        // The expected result for "123" leaves out the rows of "12345".
        rows.SetKeyPrefix(0, pszBox);
        std::vector<std::string> vec;
        for (int bOn = rows.GoTop(); bOn; bOn = rows.Skip(1))
            vec.push_back(rows.GetString("OWNED").str());
        return vec;
    }

    // Returns "?" when the box has no such item, which keeps a missing row apart from a row whose
    // status is blank, read back as " ".
    static std::string Status(const char* pszBox, const char* pszItem)
    {
        CGrOwning rows;
        rows.MustUse(0, 1);
        return rows.Seek(rows.Key(pszBox, pszItem)) ? rows.GetString("STATUS", 0).str() : "?";
    }

    // Also false when no such copy exists, so a mistyped barcode would satisfy an EXPECT_FALSE.
    // Use barcodes that SetUp has added.
    static bool CopyFlag(const char* pszCopy, const char* pszField)
    {
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        return copies.Seek(copies.Key(pszCopy)) && copies.GetBool(pszField);
    }

    // Opens the table for writing, then finds, locks, changes, writes and unlocks the record.
    // Replace alters the field in the record and ReplaceRecord stores it, so neither can be left
    // out. A failed assertion ends this helper but not the calling test.
    static void SetCopyFlag(const char* pszCopy, const char* pszField, bool bOn)
    {
        CCopyBarcode copies;
        copies.MustUse(1, 1);
        ASSERT_TRUE(copies.Seek(copies.Key(pszCopy)));
        copies.Lock(1, -1);
        copies.Replace(pszField, bOn);
        copies.ReplaceRecord();
        copies.Unlock(-1);
    }

    // Static, so that dialog handlers with an empty capture list can call it. A missing button is
    // reported with its ID and ends the helper before the null pointer is used.
    static void Click(CWnd* pDlg, int nID)
    {
        auto* pButton = GetDlgItemAs<CButton>(pDlg, nID);
        ASSERT_NE(pButton, nullptr) << nID;
        pButton->Click();
    }

    // Types the barcode as given, with its blanks and case, and presses Add. It does not check
    // whether the item was taken, so it serves refused adds as well.
    static void AddItem(CWnd* pDlg, const char* pszItem)
    {
        static_cast<CQorDlg*>(pDlg)->SetDlgItemText(CResourceBoxContentsDlg::IDC_BARCODE, pszItem);
        Click(pDlg, IDC_FM_ADD);
    }

    // Runs the contents dialog of pszBox with fnBody inside it.
    void RunContents(const char* pszBox, bool bBinder, const std::function<void(CResourceBoxContentsDlg&)>& fnBody)
    {
        CResourceBoxContentsDlg dlg(pszBox, nullptr, bBinder);
        // The handler is registered first because DoModal blocks until it returns. Capturing by
        // reference is sound here, as fnBody and the dialog both outlive that call. IDCANCEL
        // closes the dialog without saving a pending edit.
        m_user.OnModal(IDD_RESOURCE_BOX_CONTENTS, [&](CWnd* pWnd) -> INT_PTR {
            fnBody(*static_cast<CResourceBoxContentsDlg*>(pWnd));
            return IDCANCEL;
        });
        dlg.DoModal();
    }

    void RunBoxes(bool bBinder, const std::function<void(CResourceBoxDlg&)>& fnBody)
    {
        CPermission rights;
        // 31 is 1 + 2 + 4 + 8 + 16, so it includes the 4 | 8 | 16 = 28 that the box components
        // name as their rights.
        rights.SetRights(31);
        CResourceBoxDlg dlg(nullptr, &rights, bBinder);
        m_user.OnModal(IDD_RESOURCE_BOX, [&](CWnd* pWnd) -> INT_PTR {
            fnBody(*static_cast<CResourceBoxDlg*>(pWnd));
            return IDCANCEL;
        });
        dlg.DoModal();
    }

    static void Find(CFileMainDlg& dlg, const char* pszText)
    {
        dlg.SetDlgItemText(IDC_FM_FINDEDIT, pszText);
        Click(&dlg, IDC_FM_FIND);
    }

    // Holds the scripted answers. Message boxes are answered in the order in which they were
    // registered, so expectations must follow the order of the screens.
    CScriptedUser m_user;
};

TEST_F(CResourceBoxTest, EachRefusedAddGetsItsWarningAndWritesNothing)
{
    // Each row serves a refusal: Z is already in 123, 1234 counts as a box because it owns C, and
    // B belongs to 12345. Every box opened below owns a row, so no empty list message comes in
    // between.
    AddRow("123", "Z");
    AddRow("9", "D");
    AddRow("1234", "C");
    AddRow("12345", "B");
    struct Case
    {
        const char* pszName;
        bool bBinder;
        const char* pszBox;
        const char* pszItem;
        // The complete text, compared exactly. The binder wording for an item already present
        // differs in capitals and has no full stop.
        std::string strText;
    };
    // The first seven cases run in box mode and the other seven repeat the same refusals in binder
    // mode. Barcode "A" is a good item, so with box "9" the refusal can only come from the box's
    // missing title.
    const Case aCases[] = {
        {"empty barcode", false, "123", "  ", "Barcode must be non-blank."},
        {"not on file", false, "123", "NOPE", "Unable to add.  Invalid barcode."},
        {"box title missing", false, "9", "A", "Unable to add.  Invalid resource barcode."},
        {"already in this box", false, "123", "Z", "Unable to add.  Item already in Resource Box."},
        {"the box itself", false, "123", "123", "Unable to add.  Item is a Resource Box."},
        {"an item owning rows", false, "123", "1234", "Unable to add.  Item is a Resource Box."},
        {"in another box", false, "123", "B", "Unable to add.  Item belongs to another Resource Box - 12345."},
        {"binder: empty barcode", true, "123", "", "Barcode must be non-blank."},
        {"binder: not on file", true, "123", "NOPE", "Unable to add.  Invalid barcode."},
        {"binder: title missing", true, "9", "A", "Unable to add.  Invalid resource barcode."},
        {"binder: already in", true, "123", "Z", "Unable to Add.  Item already in binder"},
        {"binder: itself", true, "123", "123", "Unable to add.  Item is a binder."},
        {"binder: owning rows", true, "123", "1234", "Unable to add.  Item is a binder."},
        {"binder: in another", true, "123", "B", "Unable to add.  Item belongs to another binder - 12345."},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Compared with the state before the add and not with a fixed list, since the boxes differ
        // from case to case.
        const std::vector<std::string> vecBefore = Items(c.pszBox);
        m_user.ExpectMessageBox(c.strText, IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
        RunContents(c.pszBox, c.bBinder, [&](CResourceBoxContentsDlg& dlg) { AddItem(&dlg, c.pszItem); });
        EXPECT_EQ(Items(c.pszBox), vecBefore);
        // In binder mode a successful first add sets this flag, so a refused one must leave it
        // clear.
        EXPECT_FALSE(CopyFlag(c.pszBox, "BINDER"));
    }
}

TEST_F(CResourceBoxTest, AnEmptyBinderCopyIsAddedToABoxOnlyAfterYes)
{
    AddRow("123", "Z");
    SetCopyFlag("123", "TOBIND", true);
    const std::string kAsk = "This resource box is a binder\nContinue to add?";
    // The first add is answered No and must write nothing; the second is answered Yes and goes
    // through.
    m_user.ExpectMessageBox(kAsk, IDNO, "Add", MB_YESNO | MB_ICONEXCLAMATION);
    m_user.ExpectMessageBox(kAsk, IDYES, "Add", MB_YESNO | MB_ICONEXCLAMATION);
    RunContents("123", false, [&](CResourceBoxContentsDlg& dlg) {
        AddItem(&dlg, "EB");
        EXPECT_EQ(Items("123"), (std::vector<std::string>{"Z"}));
        // Lower case with a trailing blank: the dialog has to turn "eb " into "EB" before it looks
        // the copy up, as the stored row below shows.
        AddItem(&dlg, "eb ");
        EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 2);
    });
    EXPECT_EQ(Items("123"), (std::vector<std::string>{"EB", "Z"}));
    // The to-be-bound step clears the flag on the box's copy.
    EXPECT_FALSE(CopyFlag("123", "TOBIND"));
    // Putting the binder into a box leaves its own flag set.
    EXPECT_TRUE(CopyFlag("EB", "BINDER"));
}

TEST_F(CResourceBoxTest, AnItemIsAddedToABoxWhoseBarcodeBeginsAnotherBox)
{
    // A key that only begins with the barcode must not pass for it: box
    // "12345" neither makes item "1234" a box nor lends box "123" its rows.
    AddRow("123", "Z");
    AddRow("12345", "B");
    // Without prefix mix-ups the list opens with one row, Z, and 1234 may be added although 12345
    // is a box.
    RunContents("123", false, [&](CResourceBoxContentsDlg& dlg) {
        EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 1);
        AddItem(&dlg, "1234");
        EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 2);
    });
    EXPECT_EQ(Items("123"), (std::vector<std::string>{"1234", "Z"}));
    EXPECT_EQ(Items("12345"), (std::vector<std::string>{"B"}));
}

TEST_F(CResourceBoxTest, ABoxWhoseTitleIsHeldElsewhereTakesNoItemAndSaysNothing)
{
    AddRow("123", "Z");
    // A second view plays another workstation and holds the record of T1, the title of box 123.
    // The item A belongs to T2, so it is the box's title and not the item's that blocks the add.
    CResBRLK other;
    other.MustUse(1, 1);
    ASSERT_TRUE(other.Seek(other.Key("T1")));
    ASSERT_TRUE(other.Lock(1, -1));
    RunContents("123", false, [&](CResourceBoxContentsDlg& dlg) {
        AddItem(&dlg, "A");
        EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 1);
    });
    other.Unlock(-1);
    EXPECT_EQ(Items("123"), (std::vector<std::string>{"Z"}));
    // The add is given up without a word, so any message box would be a failure.
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

TEST_F(CResourceBoxTest, TheBoxListKeepsOneRowPerBoxAndItsBinderFilterInANewView)
{
    for (const char* psz : {"A", "B"})
        AddRow("123", psz);
    AddRow("BX", "C");
    AddRow("BX", "D");
    SetCopyFlag("BX", "BINDER", true);
    CResourceBoxListView list;
    list.SetBinderOnly(true);
    list.SetOwningOnly(true);
    // The copy belongs to the caller, hence the unique_ptr. Both settings are made on the original
    // and read from the copy, because a view opened without them would list every row.
    std::unique_ptr<CDBViewOuter> pCopy(list.NewView());
    auto* pNew = dynamic_cast<CResourceBoxListView*>(pCopy.get());
    ASSERT_NE(pNew, nullptr);
    EXPECT_TRUE(pNew->IsBinderOnly());
    EXPECT_TRUE(pNew->IsOwningOnly());
    ASSERT_TRUE(pNew->MustUse(0, 1));
    std::vector<std::string> vecBoxes;
    for (int bOn = pNew->GoTop(); bOn; bOn = pNew->Skip(1))
        vecBoxes.push_back(pNew->GetString("OWNING").str());
    // BX owns two rows but appears once, thanks to the one-row-per-box setting, and 123 is missing
    // because its copy has no BINDER flag.
    EXPECT_EQ(vecBoxes, (std::vector<std::string>{"BX"}));
}

TEST_F(CResourceBoxTest, InBinderModeTheFirstItemMakesTheBinderAndTheLastRemovedUnmakesIt)
{
    // Three boxes in this order: the binder opens empty, the delete is confirmed, and the list is
    // empty again after its last item has gone.
    m_user.ExpectMessageBox(kNoRecords, IDOK, "Empty File");
    m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
    m_user.ExpectMessageBox(kNoRecords, IDOK, "Empty File");
    RunContents("BX", true, [&](CResourceBoxContentsDlg& dlg) {
        EXPECT_EQ(dlg.GetCaption(), "Content: BX: : Binder: Periodicals: Kel");
        EXPECT_EQ(dlg.GetDlgItemText(CResourceBoxContentsDlg::IDC_BARCODE_LABEL), "Binder barcode");
        EXPECT_FALSE(dlg.GetDlgItem(CResourceBoxContentsDlg::IDC_TOTAL)->IsWindowVisible());
        AddItem(&dlg, "A");
        EXPECT_EQ(Items("BX"), (std::vector<std::string>{"A"}));
        // Checked while the dialog is still open, since the flag must be set by the add itself and
        // not on closing.
        EXPECT_TRUE(CopyFlag("BX", "BINDER"));
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
        Click(&dlg, IDC_FM_DELETE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
    });
    EXPECT_TRUE(Items("BX").empty());
    EXPECT_FALSE(CopyFlag("BX", "BINDER"));
}

TEST_F(CResourceBoxTest, EditingWritesTheStatusAndTotalCountsTheItemsOnLoan)
{
    // The status combo can select only codes that exist, so the type "N" records must be written
    // before the dialog opens.
    CLLucodes codes;
    CTestLibrary::AddRecord(codes, {{"TYPE", "N"}, {"CODE", "G"}, {"DESC", "Good"}}, {});
    CTestLibrary::AddRecord(codes, {{"TYPE", "N"}, {"CODE", "R"}, {"DESC", "Repair"}}, {});
    for (const char* psz : {"A", "B", "C"})
        AddRow("123", psz);
    Library().AddBorrower("P1");
    // One of the three items is out, which gives the "1/3" below.
    Library().AddLoan("B", "P1", CDate::GetSysDate());
    RunContents("123", false, [&](CResourceBoxContentsDlg& dlg) {
        EXPECT_EQ(dlg.GetView()->GetString("OWNED"), "A");
        // The same button starts the edit and saves it; the state check between the two clicks
        // makes sure that the combo is used while editing.
        Click(&dlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
        auto* pCombo = GetDlgItemAs<CLookUpCombo>(&dlg, CResourceBoxContentsDlg::IDC_STATUS);
        ASSERT_NE(pCombo, nullptr);
        EXPECT_TRUE(pCombo->IsWindowEnabled());
        EXPECT_TRUE(pCombo->SelectCode("R"));
        Click(&dlg, IDC_FM_EDITSAVE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
        Click(&dlg, CResourceBoxContentsDlg::IDC_TOTAL);
        EXPECT_EQ(dlg.GetDlgItemText(CResourceBoxContentsDlg::IDC_TEXTLINE), "On loan: 1/3");
    });
    EXPECT_EQ(Status("123", "A"), "R");
    // Its neighbour keeps the blank status, so the save changed the selected row and not the whole
    // box.
    EXPECT_EQ(Status("123", "B"), " ");

    m_user.ExpectMessageBox(kNoRecords, IDOK, "Empty File");
    RunContents("BX", false, [&](CResourceBoxContentsDlg& dlg) {
        // Calls the method directly, so the count for a box without items is tested whatever state
        // the button is in. Nothing is on loan and nothing is owned, hence "0/0".
        dlg.OnTotal();
        EXPECT_EQ(dlg.GetDlgItemText(CResourceBoxContentsDlg::IDC_TEXTLINE), "On loan: 0/0");
    });
}

TEST_F(CResourceBoxTest, AddingAnInvalidBarcodeOpensNothing)
{
    AddRow("123", "Z");
    m_user.OnModal(IDD_ADD_RESOURCE_BOX, [](CWnd* pWnd) -> INT_PTR {
        static_cast<CQorDlg*>(pWnd)->SetDlgItemText(CAddResourceBoxDlg::IDC_BARCODE, "NOPE");
        Click(pWnd, IDOK);
        return IDOK;
    });
    m_user.ExpectMessageBox("Unable to add.  Invalid barcode.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    RunBoxes(false, [&](CResourceBoxDlg& dlg) { Click(&dlg, IDC_FM_ADD); });
    // The scripted user records each dialog shown, which lets the test prove that the contents
    // dialog never came up after the refusal.
    for (const auto& shown : m_user.Dialogs())
        EXPECT_NE(shown.nIDTemplate, IDD_RESOURCE_BOX_CONTENTS);
}

TEST_F(CResourceBoxTest, ABlankBarcodeKeepsTheAddDialogOpen)
{
    m_user.ExpectMessageBox("Barcode must be non-blank.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    m_user.OnModal(IDD_ADD_RESOURCE_BOX, [](CWnd* pWnd) -> INT_PTR {
        auto& add = *static_cast<CAddResourceBoxDlg*>(pWnd);
        // Nothing was typed, so OK is refused. The dialog must be looked at from inside the
        // handler, because returning IDCANCEL closes it and gives DoModal its result.
        Click(&add, IDOK);
        EXPECT_FALSE(add.IsAccepted());
        EXPECT_TRUE(add.IsOpen());
        return IDCANCEL;
    });
    CAddResourceBoxDlg add(nullptr, false);
    EXPECT_EQ(add.DoModal(), IDCANCEL);
}

TEST_F(CResourceBoxTest, ClosingTheContentsWithoutAnItemLeavesNoBox)
{
    AddRow("123", "Z");
    m_user.OnModal(IDD_ADD_RESOURCE_BOX, [](CWnd* pWnd) -> INT_PTR {
        // Typed as " a " to show that the add dialog trims and capitalises; the contents dialog's
        // caption then names box A and its title Atlas.
        static_cast<CQorDlg*>(pWnd)->SetDlgItemText(CAddResourceBoxDlg::IDC_BARCODE, " a ");
        Click(pWnd, IDOK);
        return IDOK;
    });
    m_user.ExpectMessageBox(kNoRecords, IDOK, "Empty File");
    m_user.OnModal(IDD_RESOURCE_BOX_CONTENTS, [](CWnd* pWnd) -> INT_PTR {
        EXPECT_EQ(static_cast<CQorDlg*>(pWnd)->GetCaption(), "Content: A: Atlas: Resource Box: Circulation: Kel");
        return IDCANCEL;
    });
    RunBoxes(false, [&](CResourceBoxDlg& dlg) {
        Click(&dlg, IDC_FM_ADD);
        // Back in the list the selection is still on 123 with one line, as a box without rows is
        // not a box.
        EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 1);
        EXPECT_EQ(dlg.GetDlgItemText(CResourceBoxDlg::IDC_BARCODE), "123");
    });
    EXPECT_TRUE(Items("A").empty());
}

TEST_F(CResourceBoxTest, BinderModeListsOnlyBindersAndBoxModeNotesThem)
{
    AddRow("123", "A");
    AddRow("BX", "B");
    SetCopyFlag("BX", "BINDER", true);
    RunBoxes(true, [&](CResourceBoxDlg& dlg) {
        EXPECT_EQ(dlg.GetCaption(), "Binder: Periodicals: Kel");
        ASSERT_EQ(dlg.GetFindDlg()->GetLineCount(), 1);
        EXPECT_EQ(dlg.GetDlgItemText(CResourceBoxDlg::IDC_BARCODE), "BX");
        // In binder mode the note stays hidden even on a binder, since everything listed there is
        // one.
        EXPECT_FALSE(dlg.GetDlgItem(CResourceBoxDlg::IDC_BINDER_NOTE)->IsWindowVisible());
    });
    RunBoxes(false, [&](CResourceBoxDlg& dlg) {
        EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 2);
        EXPECT_EQ(dlg.GetDlgItemText(CResourceBoxDlg::IDC_BARCODE), "123");
        EXPECT_FALSE(dlg.GetDlgItem(CResourceBoxDlg::IDC_BINDER_NOTE)->IsWindowVisible());
        // Moves from 123, which has no flag, to BX, which has, so the note must follow the
        // selection.
        Find(dlg, "BX");
        EXPECT_EQ(dlg.GetDlgItemText(CResourceBoxDlg::IDC_BARCODE), "BX");
        EXPECT_TRUE(dlg.GetDlgItem(CResourceBoxDlg::IDC_BINDER_NOTE)->IsWindowVisible());
        EXPECT_EQ(dlg.GetDlgItem(CResourceBoxDlg::IDC_BINDER_NOTE)->GetWindowTextString(), "This resource box is a binder");
    });
}

TEST_F(CResourceBoxTest, DeletingABoxEmptiesItAndClearsItsBinderFlagOnly)
{
    for (const char* psz : {"A", "B"})
        AddRow("123", psz);
    // 1234 begins with the barcode of the box to be deleted. Its row and flag must survive, which
    // would fail if the delete matched by the start of the key.
    AddRow("1234", "C");
    SetCopyFlag("123", "BINDER", true);
    SetCopyFlag("1234", "BINDER", true);
    m_user.ExpectMessageBox("Are you sure?   Contents will be removed from binder.", IDYES, "Delete",
                            MB_YESNO | MB_ICONQUESTION);
    RunBoxes(true, [&](CResourceBoxDlg& dlg) {
        ASSERT_EQ(dlg.GetDlgItemText(CResourceBoxDlg::IDC_BARCODE), "123");
        Click(&dlg, IDC_FM_DELETE);
        // The selection moves on to the box that is left, so the list is not empty and no further
        // message is expected.
        EXPECT_EQ(dlg.GetDlgItemText(CResourceBoxDlg::IDC_BARCODE), "1234");
        EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 1);
    });
    EXPECT_TRUE(Items("123").empty());
    EXPECT_FALSE(CopyFlag("123", "BINDER"));
    EXPECT_EQ(Items("1234"), (std::vector<std::string>{"C"}));
    EXPECT_TRUE(CopyFlag("1234", "BINDER"));
}

TEST_F(CResourceBoxTest, TheFindEditIsRearrangedBeforeTheSearch)
{
    AddRow("123", "A");
    AddRow("1234", "B");
    AddRow("BX", "C");
    RunBoxes(false, [&](CResourceBoxDlg& dlg) {
        // The blanks around the text would spoil the search. The edit is rewritten as "1234", and
        // the box found must be that one and not 123, which merely begins it.
        Find(dlg, "  1234 ");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_FM_FINDEDIT), "1234");
        EXPECT_EQ(dlg.GetDlgItemText(CResourceBoxDlg::IDC_BARCODE), "1234");
    });
}

TEST_F(CResourceBoxTest, TheComponentsGiveTheirMenuPlacesRightsAndBuildMask)
{
    // Each row ties a component number to its place in the module, its menu path with position,
    // and its rights. The two box components carry 4 | 8 | 16 = 28, the category component 4
    // alone; bOnlyTheseRights asks that no other right be present.
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "152",
                     .nEntryIndex = 3,
                     .nBuildMask = 0,
                     .vecAliases = {{"Circulation", "Utilities", "Resource Box", 15}},
                     .nRights = 4 | 8 | 16,
                     .bOnlyTheseRights = true},
                    {.pszNumber = "1152",
                     .nEntryIndex = 64,
                     .nBuildMask = 2,
                     .vecAliases = {{"Periodicals", "Binder", "", 10}},
                     .nRights = 4 | 8 | 16,
                     .bOnlyTheseRights = true},
                    {.pszNumber = "163",
                     .nEntryIndex = 8,
                     .nBuildMask = 0,
                     .vecAliases = {{"Circulation", "Utilities", "Change Resource Category", 10}},
                     .nRights = 4,
                     .bOnlyTheseRights = true}});
}

TEST_F(CResourceBoxTest, TheMenuEntriesMakeFillEditEmptyAndDeleteABox)
{
    CLLucodes codes;
    CTestLibrary::AddRecord(codes, {{"TYPE", "N"}, {"CODE", "R"}, {"DESC", "Repair"}}, {});
    // Loads the built module and starts the entries as the menu would, so this test covers the
    // exported entry points as well as the dialogs. The rights "31" match those that RunBoxes
    // grants.
    CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    ASSERT_NE(runner.Find("Circulation", "Utilities", "Resource Box"), nullptr);
    EXPECT_EQ(runner.Find("Circulation", "Utilities", "Resource Box")->nPosition, 15u);
    ASSERT_NE(runner.Find("Periodicals", "Binder", ""), nullptr);
    EXPECT_EQ(runner.Find("Periodicals", "Binder", "")->nPosition, 10u);

    m_user.ExpectMessageBox(kNoRecords, IDOK, "Empty File"); // the box list
    m_user.OnModal(IDD_RESOURCE_BOX, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CResourceBoxDlg*>(pWnd);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
        // The inner handlers are registered from inside the outer one, just before the click that
        // opens their dialogs, since they belong to steps that happen while the box list is open.
        m_user.OnModal(IDD_ADD_RESOURCE_BOX, [](CWnd* pAdd) -> INT_PTR {
            static_cast<CQorDlg*>(pAdd)->SetDlgItemText(CAddResourceBoxDlg::IDC_BARCODE, "123");
            Click(pAdd, IDOK);
            return IDOK;
        });
        m_user.ExpectMessageBox(kNoRecords, IDOK, "Empty File"); // the new box
        m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete");
        m_user.OnModal(IDD_RESOURCE_BOX_CONTENTS, [&](CWnd* pContents) -> INT_PTR {
            auto& contents = *static_cast<CResourceBoxContentsDlg*>(pContents);
            AddItem(&contents, "A");
            AddItem(&contents, "B");
            AddItem(&contents, "C");
            EXPECT_EQ(Items("123"), (std::vector<std::string>{"A", "B", "C"}));
            Click(&contents, IDC_FM_EDITSAVE);
            EXPECT_TRUE(GetDlgItemAs<CLookUpCombo>(&contents, CResourceBoxContentsDlg::IDC_STATUS)->SelectCode("R"));
            Click(&contents, IDC_FM_EDITSAVE);
            // Which item is selected after three adds is not assumed. The test asks the view for
            // the current row and checks the status of that one.
            const std::string strEdited = contents.GetView()->GetString("OWNED").str();
            EXPECT_EQ(Status("123", strEdited.c_str()), "R");
            Click(&contents, IDC_FM_DELETE);
            EXPECT_EQ(Items("123").size(), 2u);
            return IDCANCEL;
        });
        Click(&dlg, IDC_FM_ADD);
        // The list began empty. Closing the contents must make it read the new box and select it,
        // or the delete below would have no current row.
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_EQ(dlg.GetDlgItemText(CResourceBoxDlg::IDC_BARCODE), "123");
        // These belong to the deletion of the whole box and come after the contents dialog's own
        // messages, so they are registered only now.
        m_user.ExpectMessageBox("Are you sure?   Contents will be removed from Resource Box.", IDYES, "Delete");
        m_user.ExpectMessageBox(kNoRecords, IDOK, "Empty File");
        Click(&dlg, IDC_FM_DELETE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Circulation", "Utilities", "Resource Box"));
    EXPECT_TRUE(Items("123").empty());

    // The second half goes through the other menu entry and prepares its binder directly in the
    // tables, since BinderOnly lists need both a row and the flag.
    AddRow("BX", "D");
    SetCopyFlag("BX", "BINDER", true);
    m_user.OnModal(IDD_RESOURCE_BOX, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CResourceBoxDlg*>(pWnd);
        EXPECT_EQ(dlg.GetCaption(), "Binder: Periodicals: Kel");
        m_user.OnModal(IDD_RESOURCE_BOX_CONTENTS, [&](CWnd* pContents) -> INT_PTR {
            AddItem(pContents, "A");
            return IDCANCEL;
        });
        // Opens the contents of the selected binder, which is BX, the one binder in the list.
        Click(&dlg, CResourceBoxDlg::IDC_CONTENT);
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Periodicals", "Binder", ""));
    // A was added after D but comes first, because the rows are read in key order.
    EXPECT_EQ(Items("BX"), (std::vector<std::string>{"A", "D"}));
}

} // namespace
