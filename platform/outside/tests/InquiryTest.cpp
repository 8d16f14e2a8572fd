// The stand-in catalogue inquiry "148": titles found by the start of their
// title, and the found list printed only with the print right it was given.
#include "outside/148Inquiry.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Permission.h"
#include "testing/Library.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Two of the three titles begin with "dog" in different case, and only T1 has a copy and so a call
// number. The tests call the dialog's methods directly, or run it from the registry with a
// scripted user.
class InquiryTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        Library().AddTitle("T1", "Dogs of the world");
        Library().AddTitle("T2", "dog days");
        Library().AddTitle("T3", "Cats");
        Library().AddCopy("C1", "T1", {{"CALLNO", "636.7 DOG"}});
    }
};

TEST_F(InquiryTest, FindsTitlesByTheStartOfTheirTitle)
{
    CPermission none;
    CInquiryDlg dlg(&none);
    struct Case
    {
        const char* pszText;
        int nFound;
    };
    // Case is ignored and outer blanks are dropped: "dog" finds T1 and T2, "DOGS" only T1, "  cat
    // " finds T3. An empty text finds nothing, not every title.
    const Case aCases[] = {{"dog", 2}, {"DOGS", 1}, {"  cat ", 1}, {"bird", 0}, {"", 0}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszText);
        EXPECT_EQ(dlg.Search(c.pszText), c.nFound);
    }
    ASSERT_EQ(dlg.Search("dogs"), 1);
    // "Dogs of the world" is 17 characters long; the call number follows later in the line, after
    // a tab.
    EXPECT_EQ(dlg.GetLines()[0].str().substr(0, 17), "Dogs of the world");
    EXPECT_NE(dlg.GetLines()[0].str().find("\t636.7 DOG"), std::string::npos);
}

TEST_F(InquiryTest, PrintsOnlyWithThePrintRight)
{
    CScriptedPrinter printer;
    // No rights, all but print, and print alone: together they show that the print bit decides and
    // no other right stands in for it.
    for (unsigned nRights : {0u, static_cast<unsigned>(CPermission::RightAll & ~CPermission::RightPrint),
                             static_cast<unsigned>(CPermission::RightPrint)})
    {
        SCOPED_TRACE(nRights);
        CPermission permission;
        permission.SetRights(nRights);
        CInquiryDlg dlg(&permission);
        ASSERT_EQ(dlg.Search("dog"), 2);
        const bool bMayPrint = (nRights & CPermission::RightPrint) != 0;
        EXPECT_EQ(dlg.PrintList(), bMayPrint);
        // One printer serves all three passes, so the pass that may print comes last and the
        // earlier counts stay at 0.
        EXPECT_EQ(printer.CreatedDCs().size(), bMayPrint ? 1u : 0u);
    }
    ASSERT_NE(printer.LastRecording(), nullptr);
    EXPECT_EQ(printer.LastRecording()->Texts().size(), 3u); // two titles and the call number
}

TEST_F(InquiryTest, RunsFromTheRegistryWithTheRightsItWasGiven)
{
    CScriptedUser user;
    std::unique_ptr<CQorComponent> pInquiry(CMenuComponents().GetComponent("148"));
    ASSERT_NE(pInquiry, nullptr);
    // The rights must be set before Do, which opens the dialog that reads them.
    pInquiry->m_DlgPermission.SetRights(0);
    // The handler plays the user once the dialog opens, so it is registered before Do.
    user.OnModal(CInquiryDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = dynamic_cast<CInquiryDlg*>(pWnd);
        EXPECT_NE(pDlg, nullptr);
        if (!pDlg)
            return IDCANCEL;
        EXPECT_FALSE(pDlg->GetDlgItem(CInquiryDlg::IDC_PRINT)->IsWindowVisible());
        pDlg->SetDlgItemText(CInquiryDlg::IDC_TEXT, "cat");
        // SendMessage returns after the click has been handled, so the lines and the status can be
        // read straight away.
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(CInquiryDlg::IDC_SEARCH, BN_CLICKED), 0);
        EXPECT_EQ(pDlg->GetLines().size(), 1u);
        EXPECT_EQ(pDlg->GetDlgItemText(CInquiryDlg::IDC_STATUS), "Titles found: 1");
        // A search that found a title must not enable the button when the print right is missing.
        EXPECT_FALSE(pDlg->GetDlgItem(CInquiryDlg::IDC_PRINT)->IsWindowEnabled());
        return IDCANCEL;
    });
    EXPECT_TRUE(pInquiry->Do(true));
    // Closing the dialog with Cancel still counts as a successful run.
    EXPECT_EQ(pInquiry->m_bSucceeded, 1);
}

} // namespace
