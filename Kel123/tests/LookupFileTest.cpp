// The lookup files: the twelve components as the host sees them, their
// dialog's caption, adds (padded codes, one code per type, the site range),
// the empty type, and a lookup file opened through its menu entry and
// edited, saved and deleted by the scripted user.
#include "Kel123Ids.h"
#include "LookupComponents.h"
#include "LookupFileDlg.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

// Declared with C linkage to match the entry function the components are fetched through.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

// The rights that the CLookupComponent constructor adds; a change there needs the same change
// here.
constexpr unsigned kEditRights = CPermission::RightModify | CPermission::RightAdd | CPermission::RightDelete;

// Makes one expected row for CheckFrameRows. An empty nMask means the framework's own mask. The
// type letter is not part of a frame row, so fnAlso checks it; the lambda copies cType because it
// runs after Row has returned.
SFrameRow Row(const char* pszNumber, unsigned nIndex, std::optional<unsigned> nMask, SFrameAlias alias, char cType)
{
    return {.pszNumber = pszNumber,
            .nEntryIndex = nIndex,
            .nBuildMask = nMask,
            .vecAliases = {alias},
            .nRights = kEditRights,
            .fnAlso = [cType](CDlgComponent& c) {
                auto* pLookup = dynamic_cast<CLookupComponent*>(&c);
                // Leaves the lambda on a component of another class, before the next line would
                // use the null pointer.
                ASSERT_NE(pLookup, nullptr);
                EXPECT_EQ(pLookup->GetKind().cType, cType);
            }};
}

TEST(CLookupComponentTest, TheTwelveComponentsAndTheirMenuPlaces)
{
    const std::optional<unsigned> none;
    // The rows stand in index order. Those with none are the ones whose table mask is 0, and 315
    // and 891 are the two placed outside Management | Lookup Files.
    CheckFrameRows(&GetMenuComponent,
                   {
                       Row("129", 0, none, {"Management", "Lookup Files", "Status", 35}, 'J'),
                       Row("315", 1, none, {"System", "Security", "Groups", 10}, 'K'),
                       Row("134", 2, none, {"Management", "Lookup Files", "Currency", 45}, 'M'),
                       Row("890", 3, none, {"Management", "Lookup Files", "Resource box status", 50}, 'N'),
                       Row("123", 4, 2u, {"Management", "Lookup Files", "Country", 5}, 'B'),
                       Row("125", 5, 2u, {"Management", "Lookup Files", "Reason", 15}, 'H'),
                       Row("126", 6, 2u, {"Management", "Lookup Files", "Recommendation", 20}, 'I'),
                       Row("128", 7, 0x202u, {"Management", "Lookup Files", "Delivery Mode", 30}, 'D'),
                       Row("133", 8, 2u, {"Management", "Lookup Files", "Site", 40}, 'P'),
                       Row("124", 9, 0x20u, {"Management", "Lookup Files", "Area", 10}, 'C'),
                       Row("127", 10, 0x222u, {"Management", "Lookup Files", "Contract FRC", 25}, 'A'),
                       Row("891", 11, none, {"Circulation", "File", "Payment method", 110}, 'Q'),
                   },
                   12);
}

class CLookupFileTest : public ::testing::Test
{
protected:
    // With every right given, what a button does in these tests depends on the dialog's state and
    // not on permissions.
    CLookupFileTest() { m_permission.SetRights(CPermission::RightAll); }

    static void Click(CQorDlg& dlg, int nID)
    {
        auto* pButton = GetDlgItemAs<CButton>(&dlg, nID);
        // Leaves this helper only; the calling test goes on to its next check.
        ASSERT_NE(pButton, nullptr) << nID;
        pButton->Click();
    }

    // The add dialog with this code typed, then OK; it may stay open.
    static CScriptedUser::DialogHandler TypeCode(const char* pszCode)
    {
        // The code is copied into the handler, which runs later, when the add dialog opens. An
        // accepted code closes the dialog and its own result is passed on. A refused one leaves it
        // open, and IDCANCEL then ends it.
        return [strCode = std::string(pszCode)](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            pDlg->SetDlgItemText(IDC_LU_CODE, strCode.c_str());
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->IsOpen() ? IDCANCEL : pDlg->GetResult();
        };
    }

    // Adds one item the way a user would: the add dialog takes the code, the file dialog goes into
    // the edit state, the description is typed and the same Edit button saves it.
    void AddCode(CLookupFileDlg& dlg, const char* pszCode, const char* pszDesc)
    {
        // Registered before the click, since the modal dialog runs inside it.
        m_user.OnModal(IDD_LOOKUP_ADD, TypeCode(pszCode));
        Click(dlg, IDC_FM_ADD);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit) << pszCode;
        dlg.SetDlgItemText(IDC_LU_DESC, pszDesc);
        Click(dlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse) << pszCode;
    }

    // The records on file as TYPE/CODE/DESC, CODE as stored (padded).
    static std::vector<std::string> Records()
    {
        // A table object of its own reads what was really stored, not what the dialog holds in its
        // fields.
        CLLucodes table;
        EXPECT_TRUE(table.Use(0, 1));
        std::vector<std::string> vec;
        // The 0 keeps the blanks that pad CODE, so "NZ" of type B comes out as "B/NZ    /New
        // Zealand".
        for (int b = table.GoTop(); b; b = table.Skip(1))
            vec.push_back(table.GetString("TYPE").str() + "/" + table.GetString("CODE", 0).str() + "/" +
                          table.GetString("DESC").str());
        return vec;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
};

TEST_F(CLookupFileTest, CaptionAndControlModuleComeFromTheMenuPlace)
{
    struct SCase
    {
        unsigned nMenu;
        int nSubmenu;
        int nItem;
        char cType;
        const char* pszCaption;
    };
    // The last case leaves out submenu and item, so only the menu text and the template's caption
    // remain.
    const SCase aCases[] = {
        {12323, 12324, 12325, 'B', "Country: Lookup Files: Management: Kel"},
        {12344, 12345, 12346, 'K', "Groups: Security: System: Kel"},
        {12357, 12358, 12359, 'Q', "Payment method: File: Circulation: Kel"},
        {12323, -1, -1, 'B', "Management: Kel"},
    };
    for (const SCase& c : aCases)
    {
        // The library starts without lookup items, so each Create meets an empty type and shows
        // this message. It must be expected before Create.
        m_user.ExpectMessageBox("There are no records available", IDOK, "Empty File", MB_OK | MB_ICONINFORMATION);
        CLookupFileDlg dlg(c.nMenu, c.nSubmenu, c.nItem, c.cType, nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.GetCaption(), CText(c.pszCaption));
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        ASSERT_NE(pWindow, nullptr);
        screencheck::Show(pWindow);
        EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
        if (c.cType == 'B' && c.nSubmenu != -1)
            EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "lookup-country").empty());
        // SetModule returns the name set before, so this call reads what InitDialog set, "A1LB"
        // for the first case, and clears it for the next one.
        EXPECT_EQ(CQorControl::SetModule(""), CText(std::string("A1L") + c.cType));
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_LU_CODE), CText());
        dlg.DestroyWindow();
    }
    // One message for each of the four cases; a second one from any dialog would show here.
    EXPECT_EQ(m_user.MessageBoxCount(), std::size(aCases));
}

TEST_F(CLookupFileTest, ACodeIsStoredPaddedOncePerTypeAndFoundAgain)
{
    {
        m_user.AnswerMessageBox(IDOK); // the empty type
        CLookupFileDlg dlg(12323, 12324, 12325, 'B', nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        // Typed in lower case on purpose: the upper case style of the edit turns it into NZ, which
        // the checks below rely on.
        AddCode(dlg, "nz", "New Zealand");
        AddCode(dlg, "AU", "Australia");
        // The description is editable only while editing.
        EXPECT_TRUE(GetDlgItemAs<CEdit>(&dlg, IDC_LU_DESC)->IsReadOnly());

        // Within the type the same code is refused, typed in either case.
        m_user.OnModal(IDD_LOOKUP_ADD, TypeCode("NZ"));
        m_user.ExpectMessageBox("Unable to add\r\nCode already exists", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
        Click(dlg, IDC_FM_ADD);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
        // AU was added last and was current, so NZ in the field proves that the refused add moved
        // to the existing record.
        EXPECT_EQ(dlg.GetDlgItemText(IDC_LU_CODE), CText("NZ"));
        dlg.DestroyWindow();
    }
    {
        // Another type takes the same code.
        m_user.AnswerMessageBox(IDOK);
        CLookupFileDlg dlg(12326, 12327, 12328, 'C', nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        AddCode(dlg, "NZ", "North Zone");
        dlg.DestroyWindow();
    }
    // The records come by type and then by code, so AU precedes NZ although it was added later.
    // Each code is padded to six characters.
    EXPECT_EQ(Records(), (std::vector<std::string>{"B/AU    /Australia", "B/NZ    /New Zealand", "C/NZ    /North Zone"}));

    // The find list shows code and description and finds the short code.
    CLookupFileDlg dlg(12323, 12324, 12325, 'B', nullptr, &m_permission);
    // No message box is scripted here, since type B now has two records.
    ASSERT_TRUE(dlg.Create());
    dlg.SetDlgItemText(IDC_FM_FINDEDIT, "nz");
    // The typed "nz" carries no padding, yet must find the record stored as NZ with four blanks.
    Click(dlg, IDC_FM_FIND);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_LU_CODE), CText("NZ"));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_LU_DESC), CText("New Zealand"));
    dlg.DestroyWindow();
}

TEST_F(CLookupFileTest, SiteCodesAreWholeNumbersFromOneTo999)
{
    struct SCase
    {
        const char* pszCode;
        bool bAccepted;
    };
    // 0 and 1000 lie just outside the range, 1 and 999 on its edges.
    const SCase aCases[] = {{"0", false},  {"1000", false}, {"ABC", false}, {"   ", false}, {"-5", false},
                            {"1", true},   {"999", true},   {"42", true}};
    for (const SCase& c : aCases)
        EXPECT_EQ(CAddLookupDlg::IsAcceptable('P', CText(c.pszCode)), c.bAccepted) << c.pszCode;
    // Type B takes letters, but a blank code is refused there as well.
    EXPECT_TRUE(CAddLookupDlg::IsAcceptable('B', CText("ABC")));
    EXPECT_FALSE(CAddLookupDlg::IsAcceptable('B', CText("  ")));

    m_user.AnswerMessageBox(IDOK);
    CLookupFileDlg dlg(12347, 12348, 12349, 'P', nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    for (const char* pszCode : {"0", "1000", "ABC"})
    {
        // Checks that the refused code left the add dialog open, then cancels it. The loop
        // variable is captured by value, the rest by reference.
        m_user.OnModal(IDD_LOOKUP_ADD, [&, pszCode](CWnd* pWnd) -> INT_PTR {
            auto* pAdd = static_cast<CQorDlg*>(pWnd);
            pAdd->SetDlgItemText(IDC_LU_CODE, pszCode);
            GetDlgItemAs<CButton>(pAdd, IDOK)->Click();
            EXPECT_TRUE(pAdd->IsOpen()) << pszCode;
            return IDCANCEL;
        });
        m_user.ExpectMessageBox("Unable to add.\r\n'Code' must be non-blank and between 1 and 999.", IDOK, "Add",
                                MB_OK | MB_ICONEXCLAMATION);
        Click(dlg, IDC_FM_ADD);
        // Still empty, so the refused add has appended nothing.
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty) << pszCode;
    }
    // Both edges of the range must also pass through the dialog itself, not only through
    // IsAcceptable.
    AddCode(dlg, "1", "Main site");
    AddCode(dlg, "999", "Annexe");
    dlg.DestroyWindow();
    EXPECT_EQ(Records(), (std::vector<std::string>{"P/1     /Main site", "P/999   /Annexe"}));

    // Other types name no range.
    m_user.AnswerMessageBox(IDOK);
    CLookupFileDlg other(12338, 12339, 12340, 'D', nullptr, &m_permission);
    ASSERT_TRUE(other.Create());
    // A single blank of type D gets the shorter message, without the site range.
    m_user.OnModal(IDD_LOOKUP_ADD, TypeCode(" "));
    m_user.ExpectMessageBox("Unable to add.\r\n'Code' must be non-blank.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Click(other, IDC_FM_ADD);
    other.DestroyWindow();
}

TEST_F(CLookupFileTest, OpenedFromItsMenuEntryAndEditedSavedAndDeleted)
{
    CMenuEntryRunner runner(KEL123_MODULE_DIR, "Kel123", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    // Registered now but run inside runner.Run below, once the menu entry opens the dialog.
    m_user.OnModal(IDD_LOOKUP_FILE, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CLookupFileDlg*>(pWnd);
        EXPECT_EQ(dlg.GetCaption(), CText("Currency: Lookup Files: Management: Kel"));
        AddCode(dlg, "eur", "Euro");
        AddCode(dlg, "GBP", "Pound");
        // Edit and save the description of the current one.
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_FALSE(GetDlgItemAs<CEdit>(&dlg, IDC_LU_DESC)->IsReadOnly());
        dlg.SetDlgItemText(IDC_LU_DESC, "Pound sterling");
        Click(dlg, IDC_FM_EDITSAVE);
        // Delete: No keeps it, Yes deletes it.
        m_user.ExpectMessageBox("Are you sure?", IDNO, "Delete", MB_YESNO | MB_ICONQUESTION);
        Click(dlg, IDC_FM_DELETE);
        m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
        Click(dlg, IDC_FM_DELETE);
        return IDCANCEL;
    });
    m_user.AnswerMessageBox(IDOK); // the empty type
    // Run returns after the handler has ended the dialog, so the records read next show the
    // finished work: GBP is gone and EUR is left.
    EXPECT_TRUE(runner.Run("Management", "Lookup Files", "Currency"));
    EXPECT_EQ(Records(), (std::vector<std::string>{"M/EUR   /Euro"}));
}

} // namespace
