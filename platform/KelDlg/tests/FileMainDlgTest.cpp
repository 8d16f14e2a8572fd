// The file-maintenance base through a small dialog over the resource loan
// categories: browse, add (a duplicate refused), edit and save, delete, the
// empty file; the state and the enabled buttons after each step.
#include "KelDlg/FileMainDlg.h"
#include "KelDlg/FindDlg.h"
#include "KelDlg/SimpleAddDlg.h"
#include "QORDB32/LType.h"
#include "QORDB32/Permission.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <string>

namespace filemaindlgtest
{

namespace
{

// Upper bound for pumping messages; a passing run leaves the loop as soon as its condition holds.
constexpr unsigned kWaitMs = 10000;
constexpr UINT IDD_LTYPE_FILE = 59101;
constexpr UINT IDD_LTYPE_FIND = 59102;
constexpr UINT IDD_LTYPE_ADD = 59103;
constexpr int IDC_CODE = 1001;
constexpr int IDC_DESC = 1002;
constexpr int IDC_ADD_CODE = 1009;

// The description edit carries no style here because SetControls switches it between read-only and
// editable. The code stays read-only in each state, since a record's key is set once, in PreAdd.
const DLGITEM s_aFileItems[] = {
    {.nID = IDC_CODE, .nKind = DLG_EDIT, .pszText = "Code", .dwStyle = ES_READONLY},
    {.nID = IDC_DESC, .nKind = DLG_EDIT, .pszText = "Description"},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "Add"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "Delete"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "Edit"},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "Find"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
const CDlgTemplateReg s_regFile(IDD_LTYPE_FILE, "Loan categories", s_aFileItems);
const DLGITEM s_aAddItems[] = {
    {.nID = IDC_ADD_CODE, .nKind = DLG_EDIT, .pszText = "Code", .nLimit = 1},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_regAdd(IDD_LTYPE_ADD, "Add: Loan category", s_aAddItems);

// A file dialog written the way the modules write theirs.
class CLoanCatFileDlg : public CFileMainDlg
{
public:
    // No parent and kind 1 give a dialog that stands by itself; the constructor below passes 2
    // instead, the value GetKind reports for a panel.
    explicit CLoanCatFileDlg(CPermission* pPermission) : CFileMainDlg(IDD_LTYPE_FILE, nullptr, 1, pPermission) {}
    // The desk's panel form: the desk, 2, the mode button's id and the button.
    CLoanCatFileDlg(CWnd* pDesk, int nModeID, CPermission* pPermission)
        : CFileMainDlg(IDD_LTYPE_FILE, pDesk, 2, nModeID, nullptr, pPermission)
    {
    }

    // Registers the table as index 0 and hands the result of MustUse back to the base class, so a
    // failure to open is reported by the return value.
    int OpenFiles() override
    {
        const int nResult = m_table.MustUse(1, 1);
        SetIndex(0, &m_table);
        return nResult;
    }

    // Builds the browse list over the same m_table as the dialog, so both work on one table
    // object. With LOANTYPE as the field and DESC added, a line reads as the two values joined by
    // a tab, such as "B\tOvernight". The search key length comes from the field itself and so
    // follows its definition.
    CWnd* CreateFindDlg() override
    {
        auto* pFind = new CFindDlg(IDD_LTYPE_FIND, this, 0, nullptr);
        pFind->SetIndex(0, &m_table);
        pFind->SetField("LOANTYPE");
        pFind->AddField("DESC");
        pFind->SetNumLines(5);
        pFind->SetSearchKeyLength(m_table.GetFieldLength("LOANTYPE"));
        pFind->Create(this);
        return pFind;
    }

    // Shows the table's current record, so the table must already stand on the right one. In the
    // empty state there is no record to read: both edits are cleared, the "no records" box is
    // raised and the function returns before it touches the table.
    void Redraw() override
    {
        if (GetState() == StateEmpty)
        {
            SetDlgItemText(IDC_CODE, "");
            SetDlgItemText(IDC_DESC, "");
            ShowNoRecords();
            return;
        }
        SetDlgItemText(IDC_CODE, m_table.GetString("LOANTYPE"));
        SetDlgItemText(IDC_DESC, m_table.GetString("DESC"));
    }

    // Nonzero lets Save go ahead. A description made up of spaces counts as blank because it is
    // trimmed first.
    int ValidRecord() override { return !GetDlgItemText(IDC_DESC).AllTrim().IsEmpty(); }

    // Writes the description to the current record between opening and closing the log file, with
    // the record's code as the log key. If the log cannot be opened, the record is left as it was.
    void Save() override
    {
        if (!m_table.OpenLogFile(m_table.GetString("LOANTYPE")))
            return;
        m_table.Replace("DESC", GetDlgItemText(IDC_DESC));
        m_table.ReplaceRecord();
        m_table.CloseLogFile();
    }

    // The base class sets the shared buttons first; the description edit is this dialog's own, so
    // its read-only flag has to follow the state here.
    void SetControls(int nState) override
    {
        CFileMainDlg::SetControls(nState);
        EnableBrowse(nState != StateEdit);
        GetDlgItemAs<CEdit>(this, IDC_DESC)->SetReadOnly(nState != StateEdit);
    }

    void EnableBrowse(bool) override {}

    // Asks for a code and appends a record for it. Returning 0 leaves the dialog browsing; nonzero
    // takes it to editing, with the table on the new record and that record still locked.
    int PreAdd() override
    {
        CSimpleAddDlg add(IDD_LTYPE_ADD, this);
        if (add.DoModal() != IDOK)
            return 0;
        const CText strCode = add.GetText();
        // Held from before the duplicate check until after the append. Without it, two
        // workstations taking this lock could both find the code free and both append it.
        if (!m_table.LogicalLock(1))
            return 0;
        const long nWas = m_table.RecNo();
        if (m_table.Seek(m_table.Key(strCode)))
        {
            // The lock is given up before the message box, so that others are not held up while
            // the user reads it. Seek has left the table on the existing record, which Redraw then
            // shows and the find list is moved to.
            m_table.LogicalUnlock();
            ShowCodeExists();
            Redraw();
            PositionFindDlg(0);
            return 0;
        }
        // The failed Seek moved the table off the record on screen. Going back first means that an
        // append which does not happen leaves table and display in agreement.
        m_table.GoTo(nWas);
        bool bAdded = false;
        if (m_table.OpenLogFile(strCode))
        {
            // The record lock taken here is deliberately not released below: LogicalUnlock ends
            // just the add lock, and the record stays locked while it is edited.
            if (m_table.AppendBlank() && m_table.Lock(1, -1))
            {
                m_table.Replace("LOANTYPE", strCode);
                m_table.ReplaceRecord();
                bAdded = true;
            }
            m_table.CloseLogFile();
        }
        m_table.LogicalUnlock();
        return bAdded;
    }

    // Returns 0 when the user says no or the record cannot be locked, and the record then stays.
    // The question comes before the lock, so no record is held while the box is open.
    int PreDelete() override
    {
        if (!AskDelete())
            return 0;
        if (!m_table.Lock(0, -1))
            return 0;
        // The code is read for the log while the record still exists, and the deletion is made
        // before the log is closed.
        if (m_table.OpenLogFile(m_table.GetString("LOANTYPE")))
        {
            m_table.Delete();
            m_table.CloseLogFile();
        }
        m_table.Unlock(-1);
        return 1;
    }

    // Its address is given to the dialog and to the find list as index 0, so moving this table
    // affects both. The tests also read it directly for record counts.
    CLType m_table;
};

// Which of Add, Delete, Edit/Save and Find are enabled, as "ADEF" with '-'
// for a disabled one.
std::string Buttons(const CQorDlg& dlg)
{
    std::string str;
    const std::pair<int, char> aButtons[] = {
        {IDC_FM_ADD, 'A'}, {IDC_FM_DELETE, 'D'}, {IDC_FM_EDITSAVE, 'E'}, {IDC_FM_FIND, 'F'}};
    // Each button is dereferenced unchecked, so the dialog passed in must have all four. The
    // string follows the array's order: with Add and Delete disabled it is "--EF".
    for (auto [nID, c] : aButtons)
        str += dlg.GetDlgItem(nID)->IsWindowEnabled() ? c : '-';
    return str;
}

// The code typed into the add dialog, then OK.
CScriptedUser::DialogHandler TypeCode(const char* pszCode)
{
    // The code is copied into the handler, because the handler runs later, when the add dialog
    // opens, and must not depend on the caller's pointer.
    return [strCode = std::string(pszCode)](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_ADD_CODE, strCode.c_str());
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return pDlg->GetResult();
    };
}

CText StoredDesc(const char* pszCode)
{
    CLType table;
    EXPECT_TRUE(table.Use(0, 1));
    return table.Seek(table.Key(pszCode)) ? table.GetString("DESC") : CText("<none>");
}

// The library is declared first and is therefore built before, and destroyed after, the other
// members. Dialogs are locals of the tests and are gone before any of these.
class CFileMainDlgTest : public ::testing::Test
{
protected:
    CFileMainDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
};

} // namespace

// One continuous scenario: each step starts from the records and state the previous one left. The
// file goes from A, B to A, B, C, then to B, C, and ends empty, so moving a step changes the
// counts expected after it.
TEST_F(CFileMainDlgTest, BrowseAddEditSaveDelete)
{
    m_library.AddLoanCategory("A", "Standard");
    m_library.AddLoanCategory("B", "Overnight");
    CLoanCatFileDlg dlg(&m_permission);
    ASSERT_TRUE(dlg.Create());

    // Browsing the first record.
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(Buttons(dlg), "ADEF");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CODE), "A");
    ASSERT_NE(dlg.GetFindDlg(), nullptr);
    EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 2);
    EXPECT_EQ(dlg.GetFindDlg()->GetLineText(1), "B\tOvernight");

    // The find list moves the dialog to the record chosen in it.
    ASSERT_TRUE(dlg.GetFindDlg()->SelectRecNo(2, true));
    // Messages are pumped until the dialog follows, so the test does not rely on the move being
    // complete when SelectRecNo returns.
    ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetDlgItemText(IDC_CODE) == "B"; }, kWaitMs));

    // The find edit seeks a typed key.
    dlg.SetDlgItemText(IDC_FM_FINDEDIT, "A");
    GetDlgItemAs<CButton>(&dlg, IDC_FM_FIND)->Click();
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CODE), "A");

    // Adding a code that exists is refused with the shared text.
    m_user.OnModal(IDD_LTYPE_ADD, TypeCode("B"));
    // Both answers must be queued before the click, since the click runs the add dialog and the
    // message box to their end before it returns.
    m_user.ExpectMessageBox("Unable to add.  Code already exists.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    GetDlgItemAs<CButton>(&dlg, IDC_FM_ADD)->Click();
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    // Still two records: PreAdd found B and left before AppendBlank.
    EXPECT_EQ(dlg.m_table.RecCount(), 2);

    // A new code: editing it at once, the record locked, only Save offered.
    m_user.OnModal(IDD_LTYPE_ADD, TypeCode("C"));
    GetDlgItemAs<CButton>(&dlg, IDC_FM_ADD)->Click();
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    EXPECT_EQ(Buttons(dlg), "--E-");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CODE), "C");
    EXPECT_TRUE(dlg.GetFindDlg()->IsDisabled());
    {
        // A second table object plays the other workstation. The block closes it before the test
        // goes on to save.
        CLType other;
        ASSERT_TRUE(other.Use(1, 1));
        ASSERT_TRUE(other.Seek(other.Key("C")));
        EXPECT_FALSE(other.Lock(0, -1)) << "the record being edited must be locked";
    }

    // Save refused while the description is blank; then saved.
    GetDlgItemAs<CButton>(&dlg, IDC_FM_EDITSAVE)->Click();
    // PreAdd filled in just the code, so the description is still blank, ValidRecord gives 0 and
    // the dialog stays in editing.
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    dlg.SetDlgItemText(IDC_DESC, "Reference");
    GetDlgItemAs<CButton>(&dlg, IDC_FM_EDITSAVE)->Click();
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(Buttons(dlg), "ADEF");
    EXPECT_FALSE(dlg.GetFindDlg()->IsDisabled());
    EXPECT_EQ(StoredDesc("C"), "Reference");
    EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 3);
    {
        CLType other;
        ASSERT_TRUE(other.Use(1, 1));
        ASSERT_TRUE(other.Seek(other.Key("C")));
        EXPECT_TRUE(other.Lock(0, -1)) << "Save must release the record lock";
        // Record C has to be free again, because the last delete below must lock it.
        other.Unlock(-1);
    }

    // Edit and save an existing record.
    dlg.SetDlgItemText(IDC_FM_FINDEDIT, "A");
    GetDlgItemAs<CButton>(&dlg, IDC_FM_FIND)->Click();
    // The same button starts editing when browsing and saves when editing, which is why it is
    // clicked twice around the change of text.
    GetDlgItemAs<CButton>(&dlg, IDC_FM_EDITSAVE)->Click();
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    dlg.SetDlgItemText(IDC_DESC, "Standard loan");
    GetDlgItemAs<CButton>(&dlg, IDC_FM_EDITSAVE)->Click();
    EXPECT_EQ(StoredDesc("A"), "Standard loan");

    // Delete: "No" keeps the record, "Yes" deletes it and shows the next.
    m_user.ExpectMessageBox("Are you sure?", IDNO, "Delete", MB_YESNO | MB_ICONQUESTION);
    GetDlgItemAs<CButton>(&dlg, IDC_FM_DELETE)->Click();
    // IDNO makes PreDelete return 0 before it locks or logs anything.
    EXPECT_EQ(dlg.m_table.RecCount(), 3);
    m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
    GetDlgItemAs<CButton>(&dlg, IDC_FM_DELETE)->Click();
    EXPECT_EQ(dlg.m_table.RecCount(), 2);
    EXPECT_EQ(StoredDesc("A"), "<none>");
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CODE), "B");
    EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 2);

    // Deleting the last records empties the file: only Add is offered.
    m_user.AnswerMessageBox(IDYES);
    // This click removes B and the next one C. The empty-file box belongs to the second click, so
    // it is queued just before that one.
    GetDlgItemAs<CButton>(&dlg, IDC_FM_DELETE)->Click();
    m_user.AnswerMessageBox(IDYES);
    m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File", MB_OK | MB_ICONINFORMATION);
    GetDlgItemAs<CButton>(&dlg, IDC_FM_DELETE)->Click();
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
    EXPECT_EQ(Buttons(dlg), "A---");
    EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 0);
    dlg.DestroyWindow();
}

TEST_F(CFileMainDlgTest, EmptyFileOpensInStateOneAndSays)
{
    // Queued ahead of Create, because the box appears while the dialog is being created.
    m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File", MB_OK | MB_ICONINFORMATION);
    CLoanCatFileDlg dlg(&m_permission);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
    EXPECT_EQ(Buttons(dlg), "A---");

    // The first record added leaves state 1 for editing.
    m_user.OnModal(IDD_LTYPE_ADD, TypeCode("Z"));
    GetDlgItemAs<CButton>(&dlg, IDC_FM_ADD)->Click();
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    // Cancel leaves editing unsaved and frees the record.
    GetDlgItemAs<CButton>(&dlg, IDCANCEL)->Click();
    // Browsing, not empty: PreAdd had already appended Z, and cancelling drops the unsaved edits
    // but leaves that record in the file.
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_FALSE(dlg.IsRecordLocked());
    dlg.DestroyWindow();
}

TEST_F(CFileMainDlgTest, RightsNotGrantedKeepButtonsDisabled)
{
    m_library.AddLoanCategory("A", "Standard");
    CPermission viewOnly;
    // View and modify without add or delete: with a record to show, Edit and Find come on, while
    // Add and Delete stay off in a state that would otherwise offer them.
    viewOnly.SetRights(CPermission::RightView | CPermission::RightModify);
    CLoanCatFileDlg dlg(&viewOnly);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(Buttons(dlg), "--EF");
    dlg.DestroyWindow();
}

TEST_F(CFileMainDlgTest, RecordLockedElsewhereIsNotEdited)
{
    m_library.AddLoanCategory("A", "Standard");
    CLoanCatFileDlg dlg(&m_permission);
    ASSERT_TRUE(dlg.Create());
    CLType other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.Seek(other.Key("A")));
    // Taken before the click, so that the dialog's own attempt to lock record A fails and it stays
    // browsing.
    ASSERT_TRUE(other.Lock(0, -1));

    m_user.ExpectMessageBox("This record is being changed at another workstation.", IDOK, "Edit",
                            MB_OK | MB_ICONEXCLAMATION);
    GetDlgItemAs<CButton>(&dlg, IDC_FM_EDITSAVE)->Click();
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    other.Unlock(-1);
    dlg.DestroyWindow();
}

TEST_F(CFileMainDlgTest, SimpleAddRefusesBlankEntryAndKeepsDialogOpen)
{
    m_user.ExpectMessageBox("New entry must be non-blank", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    // Plays two attempts in one opening: the first OK is refused and leaves the dialog open, the
    // second closes it and supplies the result.
    m_user.OnModal(IDD_LTYPE_ADD, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_ADD_CODE, "   ");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        EXPECT_TRUE(pDlg->IsOpen()) << "a blank entry must not close the dialog";
        // Two characters although the template's limit is 1: the text is set by the program here,
        // and the test expects it back whole, leading space included.
        pDlg->SetDlgItemText(IDC_ADD_CODE, " Q");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return pDlg->GetResult();
    });
    CSimpleAddDlg add(IDD_LTYPE_ADD);
    EXPECT_EQ(add.DoModal(), IDOK);
    EXPECT_EQ(add.GetText(), " Q"); // as typed
}

TEST_F(CFileMainDlgTest, PanelOfHostDialogBehavesAsDialog)
{
    // Static, so that the items and their registration last as long as the file-level templates
    // and do not end with this test body.
    static const DLGITEM s_aHostItems[] = {
        {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
    };
    static const CDlgTemplateReg s_regHost(59104, "Desk", s_aHostItems);
    m_library.AddLoanCategory("A", "Standard");
    CQorDlg desk(59104);
    ASSERT_TRUE(desk.Create());
    // Declared after its host, so the panel is destroyed first.
    CLoanCatFileDlg panel(&desk, 1154, &m_permission);
    ASSERT_TRUE(panel.Create(&desk));
    EXPECT_EQ(panel.GetKind(), 2);
    EXPECT_EQ(panel.GetTab(), 1154);
    EXPECT_EQ(panel.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(Buttons(panel), "ADEF");
    GetDlgItemAs<CButton>(&panel, IDC_FM_EDITSAVE)->Click();
    EXPECT_EQ(panel.GetState(), CFileMainDlg::StateEdit);
    // Destroyed while editing: the record lock goes with it.
    panel.DestroyWindow();
    // The panel object still exists here; a fresh table getting the lock shows that destroying the
    // window was enough to release it.
    CLType other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.Seek(other.Key("A")));
    EXPECT_TRUE(other.Lock(0, -1));
    other.Unlock(-1);
    desk.DestroyWindow();
}

} // namespace filemaindlgtest
