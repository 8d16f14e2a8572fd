// The Other page's Interests sub-page and its add-entry dialog, driven by
// the scripted user: a table of adds (duplicates, level ranges that meet
// or not, an entry without levels blocking, see-references), the dialog
// reopening preset after an add, a save whose levels conflict, and the
// dialog's own behaviour by authority file.
#include "borrowers/AddInterestDlg.h"
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerMainDlg.h"
#include "borrowers/BorrowerOtherPage.h"
#include "borrowers/InterestProfilePage.h"

#include "QORDB32/Permission.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LLevel.h"
#include "VUMAX32/LSDI.h"
#include "VUMAX32/LSeesub.h"
#include "VUMAX32/LSubhead.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{

using CFrame = CBorrowerMainDlg;
using I = CInterestProfilePage;
using A = CAddInterestDlg;
using O = CBorrowerOtherPage;

const char* const kExists = "Unable to add\r\nThis entry already exists for this borrower";
const char* const kConflict = "Unable to add\r\nThe levels of this entry conflict an existing entry for this borrower";

class CInterestProfileTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        m_permission.SetRights(CPermission::RightAll);
        CLLevel levels;
        for (int n = 1; n <= 6; ++n)
            CTestLibrary::AddRecord(levels,
                                    {{"CODE", "L" + std::to_string(n)}, {"DESC", "Level " + std::to_string(n)},
                                     {"ORDER", std::to_string(n)}},
                                    {});
        CLAuthor authors;
        for (const char* psz : {"A1", "A3", "A5"})
            CTestLibrary::AddRecord(authors, {{"AUTCODE", psz}, {"AUTNAME", std::string("Author ") + psz}}, {});
        CTestLibrary::AddRecord(authors, {{"AUTCODE", "A2"}, {"AUTNAME", "Pen name"}, {"SEE", "A5"}}, {});
        CLSubhead headings;
        for (const char* psz : {"S1", "S3", "S9"})
            CTestLibrary::AddRecord(headings,
                                    {{"SUBCODE", psz}, {"SUBNAME", std::string("Heading ") + psz}, {"SUBTYPE", "S"}},
                                    {});
        CLSeesub see;
        CTestLibrary::AddRecord(see, {{"SUBCODE", "S9"}, {"RSUBCODE", "S3"}}, {});
        Library().AddBorrower("100", {{"SURNAME", "Adams"}});
        Library().AddBorrower("1000", {{"SURNAME", "Longer"}});
    }

    static void AddEntry(const char* pszBorrower, const char* pszFile, const char* pszCode, const char* pszFrom,
                         const char* pszTo)
    {
        CLSDI profile;
        CTestLibrary::AddRecord(profile,
                                {{"BORRCODE", pszBorrower}, {"FILE", pszFile}, {"CODE", pszCode},
                                 {"LEVELFROM", pszFrom}, {"LEVELTO", pszTo}},
                                {});
    }
    // "FILE CODE FROM-TO" of the borrower's entries.
    static std::set<std::string> Entries(const char* pszBorrower)
    {
        std::set<std::string> set;
        CLSDI profile;
        if (!profile.Use(0, 1))
            return set;
        for (int bOn = profile.GoTop(); bOn && !profile.IsEof(); bOn = profile.Skip(1))
            if (!profile.IsDeleted() && profile.GetString("BORRCODE") == pszBorrower)
                set.insert((profile.GetString("FILE") + " " + profile.GetString("CODE") + " " +
                            profile.GetString("LEVELFROM") + "-" + profile.GetString("LEVELTO"))
                               .str());
        return set;
    }

    void RunPage(const std::function<void(CFrame&, I&)>& fn)
    {
        m_user.OnModal(CBorrowerDetailsDlg::TemplateId(), [&](CWnd* pWnd) -> INT_PTR {
            auto& frame = *static_cast<CFrame*>(pWnd);
            Click(frame, CFrame::IDC_ORDER_BARCODE);
            frame.SetDlgItemText(IDC_FM_FINDEDIT, "100");
            Click(frame, IDC_FM_FIND);
            EXPECT_EQ(frame.GetView()->GetString("BARCODE"), "100");
            Click(frame, CBorrowerDetailsDlg::IDC_THUMB_OTHER);
            CBorrowerOtherPage& other = *frame.GetOtherPage();
            Click(other, O::IDC_THUMB_INTERESTS);
            fn(frame, *other.GetInterestsPage());
            return IDCANCEL;
        });
        CFrame frame(IDC_FM_FINDEDIT, 1, nullptr, &m_permission);
        frame.DoModal();
    }

    static void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }
    static void ChooseFile(A& dlg, char cFile)
    {
        dlg.m_cmbFile.SelectText(CSDIAuthorityFile::GetName(cFile).c_str());
        dlg.OnFileChange();
    }
    static bool Visible(CWnd& wnd, int nID) { return wnd.GetDlgItem(nID)->IsWindowVisible() != FALSE; }

    CPermission m_permission;
    CScriptedUser m_user;
};

// Adds as the operator would make them, one after the other in the dialog
// that reopens after each, and what each leaves in the profile.
TEST_F(CInterestProfileTest, AddsAreCheckedAgainstTheProfile)
{
    AddEntry("100", "A", "A1", "L4", "L6");
    AddEntry("100", "A", "A3", "L5", "L6");
    AddEntry("100", "S", "S1", "", "");
    AddEntry("1000", "A", "A5", "", ""); // a longer barcode's entry is not his
    struct SAdd
    {
        char cFile;
        const char* pszCode;
        const char* pszFrom;
        const char* pszTo;
        const char* pszRefusal; // null: added
    };
    const SAdd aAdds[] = {
        {'A', "A1", "", "", kExists},      // the same entry without levels
        {'A', "A1", "L2", "L4", kConflict}, // 2-4 meets 4-6
        {'A', "A3", "L2", "L4", nullptr},   // 2-4 beside 5-6
        {'S', "S1", "L1", "L2", kConflict}, // an entry without levels blocks
        {'A', "A2", "L1", "", nullptr},     // stored under its SEE code, level to as level from
        {'S', "S9", "", "", nullptr},       // a see-reference: stored under the heading it points to
    };
    std::vector<std::string> presets;
    for (const SAdd& add : aAdds)
    {
        m_user.OnModal(IDD_ADD_INTEREST, [&add, &presets](CWnd* pWnd) -> INT_PTR {
            auto& dlg = *static_cast<A*>(pWnd);
            presets.push_back(dlg.m_cmbFile.GetCode().str() + " " + dlg.m_editEntry.GetCode().str());
            ChooseFile(dlg, add.cFile);
            dlg.m_editEntry.SetCode(add.pszCode);
            dlg.m_cmbLevelFrom.SelectCode(add.pszFrom);
            dlg.m_cmbLevelTo.SelectCode(add.pszTo);
            Click(dlg, IDOK);
            EXPECT_TRUE(dlg.IsAccepted()) << add.pszCode;
            return dlg.GetResult();
        });
        if (add.pszRefusal)
            m_user.ExpectMessageBox(add.pszRefusal, IDOK, std::string("Add"), MB_OK | MB_ICONEXCLAMATION);
    }
    m_user.AnswerModal(IDD_ADD_INTEREST, IDCANCEL);
    RunPage([&](CFrame& frame, I& page) {
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
        Click(frame, IDC_FM_ADD);
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_EQ(frame.GetDefID(), IDC_FM_FIND);
    });
    EXPECT_EQ(Entries("100"), (std::set<std::string>{"A A1 L4-L6", "A A3 L5-L6", "S S1 -", "A A3 L2-L4",
                                                      "A A5 L1-L1", "S S3 -"}));
    EXPECT_EQ(Entries("1000"), std::set<std::string>{"A A5 -"});
    // The dialog opens on the entry shown, after an add on the one added.
    ASSERT_EQ(presets.size(), 6u);
    EXPECT_EQ(presets[3], "A A3");
    EXPECT_EQ(presets[5], "A A5");
}

// Editing the level range: one that meets another entry of the same
// entry is refused and the stored levels are shown again; level to left
// blank is checked as one level and stored blank.
TEST_F(CInterestProfileTest, SaveRefusesLevelsThatMeetAnotherEntry)
{
    AddEntry("100", "A", "A1", "L4", "L6");
    AddEntry("100", "A", "A1", "L1", "L2");
    m_user.ExpectMessageBox("Unable to save\r\nThe levels of this entry conflict an existing entry for this borrower",
                            IDOK, std::string("Save"), MB_OK | MB_ICONEXCLAMATION);
    RunPage([&](CFrame& frame, I& page) {
        ASSERT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
        // Entries of one key show in the order they were added: 4 to 6 first.
        EXPECT_EQ(page.GetDlgItemText(I::IDC_ENTRY), "Author A1");
        ASSERT_EQ(page.m_cmbLevelFrom.GetCode(), CText("L4"));
        ASSERT_EQ(page.m_cmbLevelTo.GetCode(), CText("L6"));
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_EQ(page.GetState(), CFileMainDlg::StateEdit);
        EXPECT_TRUE(page.m_cmbLevelFrom.IsWindowEnabled());
        EXPECT_FALSE(page.m_cmbFile.IsWindowEnabled());
        // Widened to 1-5 it meets the entry 1-2: refused, 4-6 shown again.
        page.m_cmbLevelFrom.SelectCode("L1");
        page.m_cmbLevelTo.SelectCode("L5");
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateEdit);
        EXPECT_EQ(page.m_cmbLevelFrom.GetCode(), CText("L4"));
        EXPECT_EQ(page.m_cmbLevelTo.GetCode(), CText("L6"));
        // One level, clear of the other entry, level to blank.
        page.m_cmbLevelFrom.SelectCode("L5");
        page.m_cmbLevelTo.SelectCode("");
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
    });
    EXPECT_EQ(Entries("100"), (std::set<std::string>{"A A1 L1-L2", "A A1 L5-"}));
}

// The dialog: authors first; periodicals hide the levels and keep them;
// departments bring their combo with OK the default; Enter in the entry
// edit runs SEARCH; the checks of OK.
TEST_F(CInterestProfileTest, EntryDialogFollowsTheFileChosen)
{
    m_user.OnModal(IDD_ADD_INTEREST, [this](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<A*>(pWnd);
        EXPECT_EQ(dlg.m_cmbFile.GetCode(), "A");
        EXPECT_TRUE(Visible(dlg, A::IDC_ENTRY));
        EXPECT_FALSE(Visible(dlg, A::IDC_DEPARTMENT));
        // Enter in the entry edit opens the list.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(A::IDC_ENTRY, EN_SETFOCUS), 0);
        EXPECT_EQ(dlg.GetDefID(), A::IDC_SEARCH);
        m_user.AnswerModal(IDD_ADD_INTEREST_FIND, IDCANCEL);
        const LRESULT nDef = dlg.SendMessage(DM_GETDEFID);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(LOWORD(nDef), BN_CLICKED), 0);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(A::IDC_ENTRY, EN_KILLFOCUS), 0);
        EXPECT_EQ(dlg.GetDefID(), IDOK);

        dlg.m_cmbLevelFrom.SelectCode("L2");
        ChooseFile(dlg, 'P');
        for (int nID : {A::IDC_LEVEL_FROM, A::IDC_LEVEL_FROM_LABEL, A::IDC_LEVEL_TO, A::IDC_LEVEL_TO_LABEL})
            EXPECT_FALSE(Visible(dlg, nID)) << nID;
        EXPECT_EQ(dlg.m_cmbLevelFrom.GetCode(), "L2");
        ChooseFile(dlg, 'D');
        EXPECT_TRUE(Visible(dlg, A::IDC_DEPARTMENT));
        EXPECT_FALSE(Visible(dlg, A::IDC_ENTRY));
        EXPECT_FALSE(Visible(dlg, A::IDC_SEARCH));
        EXPECT_TRUE(Visible(dlg, A::IDC_LEVEL_FROM));
        EXPECT_EQ(dlg.GetDefID(), IDOK);

        ChooseFile(dlg, 'A');
        Click(dlg, IDOK); // no entry
        dlg.m_editEntry.SetCode("A1");
        dlg.m_cmbLevelFrom.SelectCode("");
        dlg.m_cmbLevelTo.SelectCode("L3");
        Click(dlg, IDOK); // level to without level from
        dlg.m_cmbLevelFrom.SelectCode("L4");
        Click(dlg, IDOK); // level to below level from
        EXPECT_FALSE(dlg.IsAccepted());
        dlg.m_cmbLevelTo.SelectCode("L4"); // equal: accepted
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.IsAccepted());
        EXPECT_EQ(dlg.GetCode(), "A1");
        EXPECT_EQ(dlg.GetLevelTo(), "L4");
        return IDCANCEL;
    });
    m_user.ExpectMessageBox("Entry must be selected", IDOK, std::string("Add"), MB_OK | MB_ICONEXCLAMATION);
    m_user.ExpectMessageBox("Level from needs to be selected when level to is set", IDOK, std::string("Add"));
    m_user.ExpectMessageBox("Level to needs to be higher than level from", IDOK, std::string("Add"));
    A dlg(nullptr);
    dlg.DoModal();
    bool bListShown = false;
    for (const auto& shown : m_user.Dialogs())
        bListShown = bListShown || shown.nIDTemplate == IDD_ADD_INTEREST_FIND;
    EXPECT_TRUE(bListShown);
    EXPECT_EQ(m_user.MessageBoxCount(), 3u);
}

} // namespace
