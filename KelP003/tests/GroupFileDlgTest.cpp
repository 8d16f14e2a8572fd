// The scholastic year and roll class files, opened through their menu
// entries as kel opens them and driven through the scripted user: the add
// dialog's refusals, a save's change-to code, the description check and a
// delete refused by another view's lock. Both files are one design; each
// test runs on both.
#include "circfiles/GroupFileDlg.h"

#include "QORDB32/DBView.h"
#include "VUMAX32/LRoll.h"
#include "VUMAX32/LSchyr.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

struct SFile
{
    const char* pszItem;  // the menu item
    const char* pszCaption;
    const SGroupFileLayout& (*pfnLayout)();
    std::function<CDBViewOuter*()> fnTable;
};

const SFile s_aFiles[] = {
    {"Scholastic year", "Scholastic year: File: Circulation: Kel", &CSchYrFileDlg::Layout,
     [] { return new CLSchyr; }},
    {"Roll class / Department", "Roll class / Department: File: Circulation: Kel", &CRollClassFileDlg::Layout,
     [] { return new CLRoll; }},
};

void PrintTo(const SFile& file, std::ostream* pOut)
{
    *pOut << file.pszItem;
}

constexpr const char* kEmpty = "There are no records available";

class CGroupFileDlgTest : public CLibraryTest, public ::testing::WithParamInterface<SFile>
{
protected:
    const SGroupFileLayout& Layout() const { return GetParam().pfnLayout(); }
    std::unique_ptr<CDBViewOuter> Table() const
    {
        std::unique_ptr<CDBViewOuter> pTable(GetParam().fnTable());
        EXPECT_TRUE(pTable->Use(1, 1));
        return pTable;
    }

    void AddGroup(const char* pszCode, const char* pszDesc, const char* pszNext)
    {
        auto pTable = Table();
        CTestLibrary::AddRecord(*pTable, {{"CODE", pszCode}, {"DESC", pszDesc}, {"NEXT", pszNext}}, {});
    }

    // Every record as "CODE|DESC|NEXT", CODE and NEXT untrimmed.
    std::vector<std::string> Stored() const
    {
        std::vector<std::string> rows;
        auto pTable = Table();
        for (int bOn = pTable->GoTop(); bOn; bOn = pTable->Skip(1))
            rows.push_back(("[" + pTable->GetString("CODE", 0) + "]|" + pTable->GetString("DESC") + "|[" +
                            pTable->GetString("NEXT", 0) + "]")
                               .str());
        return rows;
    }

    // Opens the file from its menu entry and runs fn on it.
    void RunFile(const std::function<void(CGroupFileDlg&)>& fn)
    {
        CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
        ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
        bool bOpened = false;
        m_user.OnModal(Layout().nMain, [&](CWnd* pWnd) -> INT_PTR {
            bOpened = true;
            auto& dlg = *static_cast<CGroupFileDlg*>(pWnd);
            EXPECT_EQ(dlg.GetCaption(), GetParam().pszCaption);
            fn(dlg);
            return IDCANCEL;
        });
        EXPECT_TRUE(runner.Run("Circulation", "File", GetParam().pszItem));
        EXPECT_TRUE(bOpened);
    }

    // The add dialog: each text typed in turn and OK pressed; the dialog
    // ends when one is accepted, else it is cancelled.
    void TypeCodes(std::vector<std::string> vecTexts)
    {
        const int nEdit = Layout().nAddEdit;
        m_user.OnModal(Layout().nAdd, [nEdit, vecTexts](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            for (const std::string& strText : vecTexts)
            {
                pDlg->SetDlgItemText(nEdit, strText.c_str());
                GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
                if (pDlg->GetResult() == IDOK)
                    return IDOK;
            }
            return IDCANCEL;
        });
    }

    static void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }

    CScriptedUser m_user;
};

// A blank code keeps the add dialog open with the joined refusal; a code
// typed with a leading blank is stored as typed; a code already on file is
// refused and nothing is added.
TEST_P(CGroupFileDlgTest, AddRefusesABlankAndAnExistingCode)
{
    m_user.ExpectMessageBox(kEmpty, IDOK, std::string("Empty file"), MB_OK | MB_ICONINFORMATION);
    TypeCodes({"  ", " A"});
    m_user.ExpectMessageBox("Unable to add.\r\n'Code' must be non-blank.", IDOK, std::string("Add"),
                            MB_OK | MB_ICONEXCLAMATION);
    TypeCodes({" A"});
    m_user.ExpectMessageBox("Unable to add\r\nCode already exists", IDOK, std::string("Add"),
                            MB_OK | MB_ICONEXCLAMATION);
    RunFile([&](CGroupFileDlg& dlg) {
        Click(dlg, IDC_FM_ADD);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
        // Added and not saved yet: blank description and change-to code.
        EXPECT_EQ(Stored(), std::vector<std::string>{std::string("[ A") + (Layout().nCodeChars == 3 ? " " : "") +
                                                     "]||[" + std::string(Layout().nCodeChars, ' ') + "]"});
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_GRP_CHANGE_TO));
        dlg.SetDlgItemText(Layout().nDesc, "First");
        Click(dlg, IDC_GRP_NO_CHANGE);
        Click(dlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
        Click(dlg, IDC_FM_ADD);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);

        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        screencheck::Show(pWindow);
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
    });
    const std::string strPad(Layout().nCodeChars - 2, ' ');
    EXPECT_EQ(Stored(), std::vector<std::string>{"[ A" + strPad + "]|First|[ A" + strPad + "]"});
}

// "Change to" with no code chosen saves the record's own code; a chosen
// code is saved as NEXT; a blank description is refused with a beep and
// the record stays in editing.
TEST_P(CGroupFileDlgTest, SaveWritesTheChangeToCodeAndNeedsADescription)
{
    AddGroup("1", "One", "");
    AddGroup("2", "Two", "2");
    RunFile([&](CGroupFileDlg& dlg) {
        ASSERT_EQ(dlg.GetTable().GetString("CODE"), "1");
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_GRP_CHANGE_TO));
        EXPECT_TRUE(dlg.GetDlgItem(Layout().nNext)->IsWindowVisible());
        EXPECT_FALSE(dlg.GetDlgItem(Layout().nNext)->IsWindowEnabled());
        Click(dlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
        EXPECT_EQ(dlg.GetNextCombo().GetCode(), "");
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);

        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_GRP_NO_CHANGE));
        EXPECT_FALSE(dlg.GetDlgItem(Layout().nNext)->IsWindowVisible());
        Click(dlg, IDC_GRP_CHANGE_TO);
        EXPECT_TRUE(dlg.GetDlgItem(Layout().nNext)->IsWindowVisible());
        EXPECT_TRUE(dlg.GetNextCombo().SelectCode("2"));
        dlg.SetDlgItemText(Layout().nDesc, "  ");
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
        EXPECT_EQ(m_user.Beeps().size(), 1u);
        dlg.SetDlgItemText(Layout().nDesc, "Uno");
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);

        // A save whose change log cannot be opened writes nothing, silently.
        Click(dlg, IDC_FM_EDITSAVE);
        dlg.SetDlgItemText(Layout().nDesc, "Lost");
        CDBView::FailLogOpensForTest(dlg.GetTable().GetName().c_str(), 1);
        Click(dlg, IDC_FM_EDITSAVE);
        CDBView::FailLogOpensForTest(dlg.GetTable().GetName().c_str(), 0);
        EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    });
    const std::string strPad(Layout().nCodeChars - 1, ' ');
    EXPECT_EQ(Stored(), (std::vector<std::string>{"[1" + strPad + "]|Uno|[2" + strPad + "]",
                                                  "[2" + strPad + "]|Two|[2" + strPad + "]"}));
}

// A record that another view holds locked is not deleted, and nothing is
// said; once free it is deleted after the question.
TEST_P(CGroupFileDlgTest, DeleteLeavesARecordLockedElsewhere)
{
    AddGroup("1", "One", "1");
    m_user.ExpectMessageBox("Are you sure?", IDYES, std::string("Delete"), MB_YESNO | MB_ICONQUESTION);
    m_user.ExpectMessageBox("Are you sure?", IDNO, std::string("Delete"));
    m_user.ExpectMessageBox("Are you sure?", IDYES, std::string("Delete"));
    m_user.ExpectMessageBox(kEmpty, IDOK, std::string("Empty file"));
    RunFile([&](CGroupFileDlg& dlg) {
        {
            auto pOther = Table();
            ASSERT_TRUE(pOther->GoTop());
            ASSERT_TRUE(pOther->Lock(0, -1));
            Click(dlg, IDC_FM_DELETE);
            EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
            EXPECT_EQ(Stored().size(), 1u);
            pOther->Unlock(-1);
        }
        Click(dlg, IDC_FM_DELETE);
        EXPECT_EQ(Stored().size(), 1u);
        Click(dlg, IDC_FM_DELETE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
    });
    EXPECT_TRUE(Stored().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, CGroupFileDlgTest, ::testing::ValuesIn(s_aFiles),
                         [](const ::testing::TestParamInfo<SFile>& info) {
                             return info.index == 0 ? std::string("SchYr") : std::string("RollClass");
                         });

} // namespace
