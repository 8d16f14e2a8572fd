// The cost types file: adding cost types (upper case, blank, existing),
// assigning charge types (one cost type per charge type), and removing a
// charge type while editing.
#include "CircFilesTestSupport.h"

#include "circfiles/CostTypeDlg.h"
#include "circfiles/ReceiptTexts.h"

#include "VUMAX32/LCostType.h"
#include "VUMAX32/LCstEvent.h"
#include "VUMAX32/LEvent.h"

#include <string>
#include <vector>

using namespace circfilestest;

namespace
{

// Starts each test with three charge types, two cost types and one link, FINES to O. L and R are
// therefore free to be assigned, while O is taken already.
class CCostTypeDlgTest : public CCircFileTest
{
protected:
    CCostTypeDlgTest()
    {
        CLEvent events;
        for (auto [pszEvent, pszDesc] : {std::pair{"O", "Overdue"}, {"L", "Lost"}, {"R", "Reservation"}})
            CTestLibrary::AddRecord(events, {{"EVENT", pszEvent}, {"DESC", pszDesc}}, {});
        CLCostType costTypes;
        for (const char* pszCode : {"FEES", "FINES"})
            CTestLibrary::AddRecord(costTypes, {{"COSTTYPE", pszCode}}, {});
        CLCstEvent links;
        CTestLibrary::AddRecord(links, {{"COSTTYPE", "FINES"}, {"EVENT", "O"}}, {});
    }

    // Cost types on file, in order.
    static std::vector<std::string> CostTypes()
    {
        // A table of its own reads what has been written to file, whatever the dialog is showing
        // at the time.
        CLCostType table;
        EXPECT_TRUE(table.Use(0, 1));
        std::vector<std::string> vec;
        // GoTop and Skip give zero when there is no record to stand on, so an empty file yields an
        // empty vector.
        for (int b = table.GoTop(); b; b = table.Skip(1))
            vec.push_back(table.GetString("COSTTYPE").str());
        return vec;
    }

    // Links on file as "COSTTYPE/EVENT", in cost type order.
    static std::vector<std::string> Links()
    {
        CCstEventCst table;
        EXPECT_TRUE(table.Use(0, 1));
        std::vector<std::string> vec;
        for (int b = table.GoTop(); b; b = table.Skip(1))
            vec.push_back(table.GetString("COSTTYPE").str() + "/" + table.GetString("EVENT").str());
        return vec;
    }

    // The texts of the charge type list from top to bottom. They are trimmed, so padding in the
    // rows does not affect the comparison.
    static std::vector<std::string> ListRows(CCostTypeDlg& dlg)
    {
        std::vector<std::string> vec;
        CViewBox& list = dlg.GetChargeTypeList();
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CText str;
            list.GetText(i, str);
            vec.push_back(str.AllTrim().str());
        }
        return vec;
    }

    // Moves the dialog to a cost type through its find box and checks that it arrived. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void Show(CCostTypeDlg& dlg, const char* pszCode)
    {
        dlg.SetDlgItemText(IDC_FM_FINDEDIT, pszCode);
        Click(dlg, IDC_FM_FIND);
        ASSERT_EQ(dlg.GetDlgItemText(IDC_COST_TYPE), CText(pszCode));
    }

    // Makes a handler for the dialog that assigns a charge type. The code is copied into a string
    // because the handler runs later, when the add button is clicked.
    static CScriptedUser::DialogHandler ChooseChargeType(const char* pszEvent)
    {
        return [strEvent = std::string(pszEvent)](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            auto* pCombo = GetDlgItemAs<CLookUpCombo>(pDlg, IDC_CHARGE_TYPE_COMBO);
            EXPECT_TRUE(pCombo->SelectCode(strEvent.c_str()));
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            // When the choice is refused the dialog is still open and has to be cancelled;
            // otherwise its own result is returned.
            return pDlg->IsOpen() ? IDCANCEL : pDlg->GetResult();
        };
    }
};

} // namespace

// One dialog goes through an accepted add, a blank one and a duplicate. After each refusal it must
// be back in browse state, ready for the next add.
TEST_F(CCostTypeDlgTest, AddingCostTypes)
{
    CCostTypeDlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    // Typed in lower case: stored and shown in upper case, then edited.
    m_user.OnModal(IDD_COST_TYPE_ADD, TypeAndOK(IDC_COST_TYPE_NEW, "photocopy"));
    Click(dlg, IDC_FM_ADD);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_COST_TYPE), CText("PHOTOCOPY"));
    // The add left the dialog in edit, so this click saves; from browse state it would start an
    // edit instead.
    Click(dlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(CostTypes(), (std::vector<std::string>{"FEES", "FINES", "PHOTOCOPY"}));

    // Blanks: refused in the add dialog, which stays open.
    m_user.OnModal(IDD_COST_TYPE_ADD, [](CWnd* pWnd) -> INT_PTR {
        auto* pAdd = static_cast<CQorDlg*>(pWnd);
        pAdd->SetDlgItemText(IDC_COST_TYPE_NEW, "   ");
        GetDlgItemAs<CButton>(pAdd, IDOK)->Click();
        EXPECT_TRUE(pAdd->IsOpen());
        return IDCANCEL;
    });
    // The box belongs to the OK click inside the handler, so it only has to be expected before the
    // add button is clicked.
    m_user.ExpectMessageBox("New entry must be non-blank", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_FM_ADD);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);

    // An existing one, typed in lower case.
    m_user.OnModal(IDD_COST_TYPE_ADD, TypeAndOK(IDC_COST_TYPE_NEW, "fees"));
    m_user.ExpectMessageBox("Unable to add\r\nCode already exists", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_FM_ADD);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    // "fees" was matched against the stored "FEES", so the file still holds three cost types and
    // no second spelling.
    EXPECT_EQ(CostTypes(), (std::vector<std::string>{"FEES", "FINES", "PHOTOCOPY"}));
    dlg.DestroyWindow();
}

// Tries to assign a charge type twice, first within one cost type and then from another, and
// checks that the links on file do not change.
TEST_F(CCostTypeDlgTest, ChargeTypesBelongToOneCostTypeAtMost)
{
    CCostTypeDlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    Show(dlg, "FINES");
    EXPECT_EQ(ListRows(dlg), (std::vector<std::string>{"Overdue"}));
    // Browsing: neither charge-type button.
    EXPECT_FALSE(dlg.GetDlgItem(IDC_COST_TYPE_ADD_EVENT)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_COST_TYPE_REMOVE_EVENT)->IsWindowEnabled());
    Click(dlg, IDC_FM_EDITSAVE);
    ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    EXPECT_TRUE(dlg.GetDlgItem(IDC_COST_TYPE_ADD_EVENT)->IsWindowEnabled());

    // L has no link yet, so this add is accepted.
    m_user.OnModal(IDD_CHARGE_TYPE_ADD, ChooseChargeType("L"));
    Click(dlg, IDC_COST_TYPE_ADD_EVENT);
    // The link is on file while the dialog is still in edit: assigning a charge type writes at
    // once and does not wait for the save.
    EXPECT_EQ(Links(), (std::vector<std::string>{"FINES/L", "FINES/O"}));
    EXPECT_EQ(ListRows(dlg), (std::vector<std::string>{"Lost", "Overdue"}));

    // Assigned already, to this cost type and then to another.
    m_user.OnModal(IDD_CHARGE_TYPE_ADD, ChooseChargeType("O"));
    m_user.ExpectMessageBox("The charge type is already in assigned to a cost type", IDOK, "Add",
                            MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_COST_TYPE_ADD_EVENT);
    // Ends the edit of FINES before FEES is looked up; the next click then starts an edit there,
    // without which the add button would be disabled.
    Click(dlg, IDC_FM_EDITSAVE);
    Show(dlg, "FEES");
    Click(dlg, IDC_FM_EDITSAVE);
    m_user.OnModal(IDD_CHARGE_TYPE_ADD, ChooseChargeType("L"));
    m_user.ExpectMessageBox("The charge type is already in assigned to a cost type", IDOK, "Add",
                            MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_COST_TYPE_ADD_EVENT);
    // Neither refusal left a link behind, and L still belongs to FINES.
    EXPECT_EQ(Links(), (std::vector<std::string>{"FINES/L", "FINES/O"}));
    Click(dlg, IDC_FM_EDITSAVE);
    dlg.DestroyWindow();
}

// The remove button needs both an edit in progress and a selected line. The test withholds first
// one and then the other before it allows a removal.
TEST_F(CCostTypeDlgTest, RemoveOnlyWhileEditingWithALineSelected)
{
    CLCstEvent links;
    // A second link gives the list two rows, "Lost" and "Overdue", so that one is left after the
    // removal.
    CTestLibrary::AddRecord(links, {{"COSTTYPE", "FINES"}, {"EVENT", "L"}}, {});
    CCostTypeDlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    Show(dlg, "FINES");
    CViewBox& list = dlg.GetChargeTypeList();
    list.SetCurSel(0);
    // SetCurSel sends no LBN_SELCHANGE to the parent, so the notification is sent by hand; without
    // it the dialog would not hear of the selection.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COST_TYPE_EVENTS, LBN_SELCHANGE));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_COST_TYPE_REMOVE_EVENT)->IsWindowEnabled());  // browsing
    Click(dlg, IDC_FM_EDITSAVE);
    list.SetCurSel(-1);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COST_TYPE_EVENTS, LBN_SELCHANGE));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_COST_TYPE_REMOVE_EVENT)->IsWindowEnabled());  // nothing selected
    list.SetCurSel(1);  // "Overdue"
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COST_TYPE_EVENTS, LBN_SELCHANGE));
    ASSERT_TRUE(dlg.GetDlgItem(IDC_COST_TYPE_REMOVE_EVENT)->IsWindowEnabled());

    // No: nothing removed. Yes: the link goes, the list moves to the last.
    m_user.ExpectMessageBox("Are you sure?", IDNO, "Remove charge type", MB_YESNO | MB_ICONQUESTION);
    Click(dlg, IDC_COST_TYPE_REMOVE_EVENT);
    EXPECT_EQ(Links(), (std::vector<std::string>{"FINES/L", "FINES/O"}));
    m_user.ExpectMessageBox("Are you sure?", IDYES, "Remove charge type", MB_YESNO | MB_ICONQUESTION);
    Click(dlg, IDC_COST_TYPE_REMOVE_EVENT);
    // The link is gone before the edit is saved, so a removal is written at once, like an
    // assignment.
    EXPECT_EQ(Links(), (std::vector<std::string>{"FINES/L"}));
    EXPECT_EQ(ListRows(dlg), (std::vector<std::string>{"Lost"}));
    // "Overdue" was row 1 of two; with "Lost" alone left, the selection is row 0, which is now the
    // last.
    EXPECT_EQ(list.GetCurSel(), 0);
    Click(dlg, IDC_FM_EDITSAVE);
    dlg.DestroyWindow();
}

TEST_F(CCostTypeDlgTest, AnEmptyFileSaysSo)
{
    {
        CLCostType table;
        ASSERT_TRUE(table.Use(1, 1));
        // Each round goes to the top again instead of skipping on, because the record it stood on
        // has just been deleted. The loop ends when GoTop finds nothing.
        for (int b = table.GoTop(); b; b = table.GoTop())
        {
            // The record is locked for the deletion and unlocked after it; a refused lock ends the
            // test instead of looping for ever on the same record.
            ASSERT_TRUE(table.Lock(0, -1));
            table.Delete();
            table.Unlock(-1);
        }
    }
    // Expected before Create, which finds the file empty and says so.
    m_user.ExpectMessageBox("There are no records available", IDOK, "Empty File", MB_OK | MB_ICONINFORMATION);
    CCostTypeDlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
    // The test deletes cost types only, not the FINES link, and with no cost type to show the list
    // must still be empty.
    EXPECT_EQ(dlg.GetChargeTypeList().GetCount(), 0);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_COST_TYPE), CText());
    dlg.DestroyWindow();
}
