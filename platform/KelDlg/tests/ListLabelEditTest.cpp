// In-place editing of a list view's column 0: the parent hears of the
// beginning and the end, may refuse either, and decides whether the row
// shows the new text; the widget's editor takes typing, Enter and Esc.
#include "KelDlg/QorListCtrl.h"
#include "QORDB32/QorDlg.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include <optional>
#include <string>
#include <vector>

namespace listlabeledittest
{

namespace
{

constexpr UINT IDD_EDITLIST = 59371;
constexpr int IDC_EDITLIST = 1152;
// The row holds LVS_EDITLABELS, which the first test reads back through GetEditLabels; without
// that style the template would not ask for editable labels. The Close button carries IDCANCEL, so
// Esc has a button to reach if the editor does not keep the key for itself.
const DLGITEM s_aItems[] = {
    {.nID = IDC_EDITLIST, .nKind = DLG_LISTVIEW, .pszText = "Texts", .dwStyle = LVS_REPORT | LVS_EDITLABELS},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
const CDlgTemplateReg s_reg(IDD_EDITLIST, "Edit list", s_aItems);

// Records the notifications; answers as the test says.
class CEditListDlg : public CQorDlg
{
public:
    // Notifications come as WM_NOTIFY, so the handler has to be mapped before Create, or the
    // events of an edit would go unrecorded.
    CEditListDlg() : CQorDlg(IDD_EDITLIST) { MapMessage(WM_NOTIFY, &CEditListDlg::OnNotify); }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_EDITLIST, m_list); }

    // The two answers have opposite senses: 1 to LVN_BEGINLABELEDIT refuses the edit, while 1 to
    // LVN_ENDLABELEDIT accepts the new text. Other codes get 0.
    LRESULT OnNotify(WPARAM, LPARAM lParam)
    {
        // Other notifications also arrive here, and their structures may be shorter. The item part
        // is therefore read only after hdr.code has named one of the two label codes.
        const auto* pInfo = reinterpret_cast<const NMLVDISPINFO*>(lParam);
        if (pInfo->hdr.code == LVN_BEGINLABELEDIT)
        {
            m_aEvents.push_back("begin " + std::to_string(pInfo->item.iItem));
            // The editor already exists while the beginning is announced, so the parent can put
            // its own text there before the user sees it. SetModify goes with the text because an
            // edit that ends unmodified reports no text.
            if (m_strStartWith)
                if (CListLabelEdit* pEdit = m_list.GetEditControl())
                {
                    pEdit->SetWindowText(m_strStartWith->c_str());
                    pEdit->SetModify(TRUE);
                }
            return m_bRefuseBegin ? 1 : 0;
        }
        if (pInfo->hdr.code == LVN_ENDLABELEDIT)
        {
            // A null pszText means cancelled or unmodified. It is recorded as "(null)", which
            // keeps it apart from an empty text and keeps a null pointer out of the string.
            m_aEvents.push_back("end " + std::to_string(pInfo->item.iItem) + " " +
                                (pInfo->item.pszText ? pInfo->item.pszText : "(null)"));
            return m_bAcceptEnd ? 1 : 0;
        }
        return 0;
    }

    CQorListCtrl m_list;
    std::vector<std::string> m_aEvents;
    bool m_bRefuseBegin = false;
    bool m_bAcceptEnd = true;
    // Unset leaves the row's own text in the editor; a set but empty string would replace it with
    // nothing.
    std::optional<std::string> m_strStartWith;
};

class CListLabelEditTest : public ::testing::Test
{
protected:
    CListLabelEditTest()
    {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. Message boxes raised by Create are then turned into failures, so that a
        // template problem shows its own words.
        EXPECT_TRUE(m_dlg.Create());
        for (const auto& box : m_user.MessageBoxes())
            ADD_FAILURE() << box.strText;
        m_dlg.m_list.InsertColumn(0, "Translation");
        m_dlg.m_list.InsertColumn(1, "Original");
        // Inserting at the present count appends: "Chercher" becomes row 0 and the empty text row
        // 1.
        for (const char* psz : {"Chercher", ""})
            m_dlg.m_list.InsertItem(m_dlg.m_list.GetItemCount(), psz);
    }
    ~CListLabelEditTest() override { m_dlg.DestroyWindow(); }

    // Finds the live editor by its Qt object name below the list's widget, and gives null when
    // there is no widget or no such child. Call it again after each EditLabel, as an earlier
    // pointer belongs to an edit that has ended.
    QLineEdit* Editor() const
    {
        auto* pTree = static_cast<QWidget*>(m_dlg.m_list.GetNativeWidget());
        return pTree ? pTree->findChild<QLineEdit*>("kelLabelEditor") : nullptr;
    }
    // sendEvent delivers at once, so the effect can be checked on the next line. A character key
    // needs strText too, because a line edit inserts the event's text and not its key code.
    static void Key(QWidget* pWidget, int nKey, const QString& strText = {})
    {
        QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, strText);
        QApplication::sendEvent(pWidget, &press);
    }

    // Declared before the dialog, so it is there when Create runs and outlives the dialog.
    CScriptedUser m_user;
    CEditListDlg m_dlg;
};

TEST_F(CListLabelEditTest, EndWithoutAModifiedTextOrCancelledGivesNoText)
{
    CQorListCtrl& list = m_dlg.m_list;
    EXPECT_TRUE(list.GetEditLabels()) << "the template's LVS_EDITLABELS";
    CListLabelEdit* pEdit = list.EditLabel(0);
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->GetWindowTextString(), "Chercher");
    EXPECT_FALSE(pEdit->GetModify());
    // The argument says whether to cancel. This edit is not cancelled, but its text was never
    // modified, so there is nothing to accept.
    EXPECT_FALSE(list.EndLabelEdit(false));
    pEdit = list.EditLabel(0);
    pEdit->SetWindowText("Trouver");
    pEdit->SetModify(TRUE);
    // Here the text is modified and the edit is cancelled: "Trouver" is dropped and the parent
    // gets a null text, although m_bAcceptEnd is true.
    EXPECT_FALSE(list.EndLabelEdit(true));
    EXPECT_EQ(list.GetItemText(0, 0), "Chercher");
    EXPECT_EQ(m_dlg.m_aEvents, (std::vector<std::string>{"begin 0", "end 0 (null)", "begin 0", "end 0 (null)"}));
    EXPECT_EQ(list.GetEditControl(), nullptr);
}

TEST_F(CListLabelEditTest, TheParentDecidesWhetherTheRowShowsTheNewText)
{
    CQorListCtrl& list = m_dlg.m_list;
    // SetWindowText is followed by SetModify here too, since it is the modified mark that makes
    // the end carry the text to the parent.
    list.EditLabel(1)->SetWindowText("Aide");
    list.GetEditControl()->SetModify(TRUE);
    EXPECT_TRUE(list.EndLabelEdit(false));
    EXPECT_EQ(list.GetItemText(1, 0), "Aide");

    m_dlg.m_bAcceptEnd = false;  // refused: the row stays as it was
    list.EditLabel(1)->SetWindowText("Secours");
    list.GetEditControl()->SetModify(TRUE);
    EXPECT_FALSE(list.EndLabelEdit(false));
    EXPECT_EQ(list.GetItemText(1, 0), "Aide");
    EXPECT_EQ(m_dlg.m_aEvents.back(), "end 1 Secours");

    // A refused beginning leaves no editor behind, neither as the result of EditLabel nor through
    // GetEditControl.
    m_dlg.m_bRefuseBegin = true;
    EXPECT_EQ(list.EditLabel(0), nullptr);
    EXPECT_EQ(list.GetEditControl(), nullptr);
    EXPECT_EQ(list.EditLabel(7), nullptr);
}

TEST_F(CListLabelEditTest, TheEditorTakesTypingEnterAndEsc)
{
    CQorListCtrl& list = m_dlg.m_list;
    // The parent starts the edit with a text of its own, marked modified.
    m_dlg.m_strStartWith = "Help";
    ASSERT_NE(list.EditLabel(1), nullptr);
    QLineEdit* pEditor = Editor();
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->text(), "Help");
    EXPECT_EQ(pEditor->selectedText(), "Help") << "typing replaces the whole text";
    // End drops the selection and puts the cursor last, so "!" is added to give "Help!"; with
    // "Help" still selected it would have replaced the word.
    Key(pEditor, Qt::Key_End);
    Key(pEditor, Qt::Key_Exclam, "!");
    EXPECT_EQ(list.GetEditControl()->GetWindowTextString(), "Help!");
    Key(pEditor, Qt::Key_Return);
    EXPECT_EQ(list.GetItemText(1, 0), "Help!");
    EXPECT_EQ(m_dlg.m_aEvents.back(), "end 1 Help!");

    m_dlg.m_strStartWith.reset();
    ASSERT_NE(list.EditLabel(0), nullptr);
    pEditor = Editor();
    ASSERT_NE(pEditor, nullptr);
    // The typed "x" does alter the editor, so the null text recorded below comes from Esc and not
    // from an untouched edit.
    Key(pEditor, Qt::Key_X, "x");
    Key(pEditor, Qt::Key_Escape);
    EXPECT_EQ(list.GetItemText(0, 0), "Chercher");
    EXPECT_EQ(m_dlg.m_aEvents.back(), "end 0 (null)");
    EXPECT_TRUE(m_dlg.IsOpen()) << "Esc ends the edit, not the dialog";
}

} // namespace

} // namespace listlabeledittest
