// The resource loan category file: adding (the new record's defaults, a code
// that exists, a blank code, a code longer than the field), the limit
// category list built from the library's names and the number written
// behind the item chosen, names where one begins with another, the build
// without contract fees and book hire, and the file through its menu entry.
#include "CircFilesTestSupport.h"

#include "circfiles/ResourceLoanCategoryDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/LType.h"

#include <memory>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace circfilestest;

namespace
{

using Dlg = CResourceLoanCategoryDlg;

struct SStored
{
    std::string strDesc, strLimitCat, strCfrc;
    bool bPartDay, bBookHire, bAdvBook;
    bool operator==(const SStored&) const = default;
};

std::ostream& operator<<(std::ostream& os, const SStored& s)
{
    return os << "{" << s.strDesc << "|" << s.strLimitCat << "|" << s.strCfrc << "|" << s.bPartDay << s.bBookHire
              << s.bAdvBook << "}";
}

SStored Stored(const char* pszCode)
{
    CLType table;
    EXPECT_TRUE(table.Use(0, 1));
    if (!table.Seek(table.Key(pszCode)))
        return {"<none>", "", "", false, false, false};
    return {table.GetString("DESC").str(), table.GetString("LIMITCAT").str(), table.GetString("CFRC").str(),
            table.GetBool("PARTDAY"), table.GetBool("BOOKHIRE"), table.GetBool("ADVBOOK")};
}

class CResourceLoanCategoryDlgTest : public CCircFileTest
{
protected:
    void NameLimitCategories(std::initializer_list<const char*> names)
    {
        int i = 1;
        for (const char* pszName : names)
            m_library.SetParameter(("SpecTerm" + std::to_string(i++)).c_str(), pszName);
    }
    // Shows category pszCode, edits it with fnEdit and saves.
    template <class Fn>
    void EditAndSave(Dlg& dlg, const char* pszCode, Fn fnEdit)
    {
        dlg.SetDlgItemText(IDC_FM_FINDEDIT, pszCode);
        Click(dlg, IDC_FM_FIND);
        ASSERT_EQ(dlg.GetDlgItemText(Dlg::IDC_CODE), CText(pszCode));
        Click(dlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
        fnEdit();
        Click(dlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    }
};

} // namespace

TEST_F(CResourceLoanCategoryDlgTest, AddGivesLimitCategoryFiveAndRefusesExistingAndBlankCodes)
{
    NameLimitCategories({"Fiction", "Non-fiction", "Magazines", "Videos", "Other"});
    m_library.AddLoanCategory("A", "Standard", {{"PARTDAY", "T"}, {"CFRC", "X"}});
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());

    // A code that exists: refused, nothing written.
    m_user.OnModal(CAddResourceLoanCategoryDlg::IDD, TypeAndOK(Dlg::IDC_CODE, "A"));
    m_user.ExpectMessageBox("Unable to add.  Code already exists.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_FM_ADD);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);

    // A code longer than the field is sought as it would be stored: "AB" is "A".
    m_user.OnModal(CAddResourceLoanCategoryDlg::IDD, TypeAndOK(Dlg::IDC_CODE, "AB"));
    m_user.ExpectMessageBox("Unable to add.  Code already exists.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_FM_ADD);

    // A blank code keeps the add dialog open with its message; then a code.
    m_user.OnModal(CAddResourceLoanCategoryDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
        auto* pAdd = static_cast<CQorDlg*>(pWnd);
        pAdd->SetDlgItemText(Dlg::IDC_CODE, " ");
        GetDlgItemAs<CButton>(pAdd, IDOK)->Click();
        EXPECT_TRUE(pAdd->IsOpen());
        pAdd->SetDlgItemText(Dlg::IDC_CODE, "B");
        GetDlgItemAs<CButton>(pAdd, IDOK)->Click();
        return pAdd->GetResult();
    });
    m_user.ExpectMessageBox("'Code' must be non-blank.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_FM_ADD);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    EXPECT_EQ(Stored("B"), (SStored{"", "5", "", false, false, false}));
    // Shown as stored: the fifth limit category.
    EXPECT_EQ(ComboText(dlg, Dlg::IDC_LIMITCAT), "Other");
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_CODE), "B");
    EXPECT_EQ(dlg.IsDlgButtonChecked(Dlg::IDC_PARTDAY), 0);
    {
        CLType table;
        ASSERT_TRUE(table.Use(0, 1));
        EXPECT_EQ(table.RecCount(), 2);
    }
    dlg.DestroyWindow();
}

TEST_F(CResourceLoanCategoryDlgTest, UnnamedLimitCategoriesLeaveNoItemAndTheNumberBehindTheItemIsWritten)
{
    NameLimitCategories({"Fiction", "", "Magazines", "", "Other"});
    m_library.AddLoanCategory("A", "Standard", {{"LIMITCAT", "1"}});
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(ComboItems(dlg, Dlg::IDC_LIMITCAT), (std::vector<std::string>{"Fiction", "Magazines", "Other"}));
    EXPECT_EQ(ComboText(dlg, Dlg::IDC_LIMITCAT), "Fiction");
    EditAndSave(dlg, "A", [&] { GetDlgItemAs<CComboBox>(&dlg, Dlg::IDC_LIMITCAT)->SetCurSel(1); });
    EXPECT_EQ(Stored("A").strLimitCat, "3");
    EditAndSave(dlg, "A", [&] { GetDlgItemAs<CComboBox>(&dlg, Dlg::IDC_LIMITCAT)->SetCurSel(2); });
    EXPECT_EQ(Stored("A").strLimitCat, "5");
    EXPECT_EQ(ComboText(dlg, Dlg::IDC_LIMITCAT), "Other");
    dlg.DestroyWindow();
}

// "Books large" (1) comes before "Books" (2) and begins with it: a category
// in limit category 2 must show "Books" and keep "2" through an edit of its
// description alone.
TEST_F(CResourceLoanCategoryDlgTest, NameBeginningWithAnotherKeepsTheStoredNumber)
{
    NameLimitCategories({"Books large", "Books", "", "", ""});
    m_library.AddLoanCategory("A", "Standard", {{"LIMITCAT", "2"}});
    m_library.AddLoanCategory("B", "Large print", {{"LIMITCAT", "1"}});
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(ComboText(dlg, Dlg::IDC_LIMITCAT), "Books");
    EditAndSave(dlg, "A", [&] { dlg.SetDlgItemText(Dlg::IDC_DESC, "Standard loan"); });
    EXPECT_EQ(Stored("A"), (SStored{"Standard loan", "2", "", false, false, false}));
    EditAndSave(dlg, "B", [&] { dlg.SetDlgItemText(Dlg::IDC_DESC, "Large"); });
    EXPECT_EQ(Stored("B").strLimitCat, "1");
    dlg.DestroyWindow();
}

// A stored limit category that is none of the library's names (its name
// blank, or no number at all) is shown as stored and kept by a save that
// leaves the list alone; a blank one stays blank.
TEST_F(CResourceLoanCategoryDlgTest, AStoredLimitCategoryWithoutANameSurvivesADescriptionEdit)
{
    NameLimitCategories({"Fiction", "", "Magazines", "", ""});
    m_library.AddLoanCategory("A", "Standard", {{"LIMITCAT", "2"}});
    m_library.AddLoanCategory("B", "Blank", {{"LIMITCAT", ""}});
    m_library.AddLoanCategory("C", "Named", {{"LIMITCAT", "3"}});
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    EditAndSave(dlg, "A", [&] {
        EXPECT_EQ(ComboText(dlg, Dlg::IDC_LIMITCAT), "2");
        dlg.SetDlgItemText(Dlg::IDC_DESC, "Standard loan");
    });
    EXPECT_EQ(Stored("A"), (SStored{"Standard loan", "2", "", false, false, false}));
    EditAndSave(dlg, "B", [&] { dlg.SetDlgItemText(Dlg::IDC_DESC, "Still blank"); });
    EXPECT_EQ(Stored("B").strLimitCat, "");
    // The stored value's own item goes with its record; a named one is chosen as before.
    EditAndSave(dlg, "C", [&] {
        EXPECT_EQ(ComboItems(dlg, Dlg::IDC_LIMITCAT), (std::vector<std::string>{"Fiction", "Magazines"}));
        GetDlgItemAs<CComboBox>(&dlg, Dlg::IDC_LIMITCAT)->SetCurSel(0);
    });
    EXPECT_EQ(Stored("C").strLimitCat, "1");
    dlg.DestroyWindow();
}

// A change log that cannot be opened: the save writes nothing.
TEST_F(CResourceLoanCategoryDlgTest, ASaveWithoutItsChangeLogWritesNothing)
{
    m_library.AddLoanCategory("A", "Standard");
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    {
        const CRefusedChangeLog refused("LType");
        EditAndSave(dlg, "A", [&] { dlg.SetDlgItemText(Dlg::IDC_DESC, "Changed"); });
    }
    EXPECT_EQ(Stored("A").strDesc, "Standard");
    dlg.DestroyWindow();
}

TEST_F(CResourceLoanCategoryDlgTest, AlternativeBuildHidesContractFeeAndBookHireAndKeepsThem)
{
    const unsigned nBuild = CQorComponent::m_nCurrentBuild;
    CQorComponent::m_nCurrentBuild = nBuild | 0x20u;
    NameLimitCategories({"Fiction", "", "", "", ""});
    {
        CLLucodes codes;
        CTestLibrary::AddRecord(codes, {{"TYPE", "A"}, {"CODE", "HIRE"}, {"DESC", "Hire"}}, {});
    }
    m_library.AddLoanCategory("A", "Standard", {{"CFRC", "HIRE"}, {"BOOKHIRE", "T"}, {"ADVBOOK", "T"}});
    {
        Dlg dlg(nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.GetTemplateID(), Dlg::IDD_ALTERNATIVE);
        for (int nID : {Dlg::IDC_CFRC, Dlg::IDC_BOOKHIRE})
        {
            EXPECT_FALSE(dlg.GetDlgItem(nID)->IsWindowVisible()) << nID;
            EXPECT_FALSE(dlg.GetDlgItem(nID)->IsWindowEnabled()) << nID;
        }
        EditAndSave(dlg, "A", [&] {
            EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_BOOKHIRE)->IsWindowEnabled());
            dlg.SetDlgItemText(Dlg::IDC_DESC, "Renamed");
        });
        dlg.DestroyWindow();
    }
    CQorComponent::m_nCurrentBuild = nBuild;
    EXPECT_EQ(Stored("A"), (SStored{"Renamed", "1", "HIRE", false, true, true}));
}

// Through the menu entry as the host runs it: add, edit, delete.
TEST_F(CResourceLoanCategoryDlgTest, MenuEntryAddsEditsAndDeletes)
{
    NameLimitCategories({"Fiction", "", "", "", ""});
    CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("154"));
    ASSERT_NE(pComponent, nullptr);
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File");
    m_user.OnModal(Dlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<Dlg*>(pWnd);
        m_user.OnModal(CAddResourceLoanCategoryDlg::IDD, TypeAndOK(Dlg::IDC_CODE, "R"));
        Click(dlg, IDC_FM_ADD);
        dlg.SetDlgItemText(Dlg::IDC_DESC, "Reference");
        dlg.CheckDlgButton(Dlg::IDC_PARTDAY, 1);
        Click(dlg, IDC_FM_EDITSAVE);
        // Added as "5", which has no name here: kept.
        EXPECT_EQ(Stored("R"), (SStored{"Reference", "5", "", true, false, false}));
        m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete");
        m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File");
        Click(dlg, IDC_FM_DELETE);
        EXPECT_EQ(Stored("R").strDesc, "<none>");
        return IDCANCEL;
    });
    EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
    pComponent.reset();
    CMenuComponents::UnregisterModule(&GetMenuComponent);
}
