// Component 201 opened through its menu entry on a library with received
// issues: a periodical's circulation lists built and reordered, and three
// issues bound into a binder.
#include "IssuesIds.h"
#include "Kel201Ids.h"

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScriptedUser.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

namespace listsandbindingmenutest
{

namespace
{

// The ASSERT_NE returns from this helper only: a missing button is recorded as a fatal failure,
// but the caller carries on with its next step.
void Press(CWnd& dlg, int nID)
{
    CButton* pButton = GetDlgItemAs<CButton>(&dlg, nID);
    ASSERT_NE(pButton, nullptr) << nID;
    pButton->Click();
}

// The add dialog answered with a borrower by barcode, at the end of list row
// nRow (-1 the list offered).
void AddToList(CScriptedUser& user, const char* pszBarcode, int nRow)
{
    // The handler is stored now and runs when a later press opens the dialog, after this function
    // has returned. That is why it captures by value; only the pointer is copied, so the barcode
    // must outlive the call, as a string literal does.
    user.OnModal(IDD_ADD_TO_LIST, [=](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        if (nRow >= 0)
        {
            // As in Win32, setting the selection from code sends no notification, so the next line
            // sends CBN_SELCHANGE by hand for the dialog to learn of the new row.
            GetDlgItemAs<CComboBox>(pDlg, IDC_ATL_LIST)->SetCurSel(nRow);
            pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ATL_LIST, CBN_SELCHANGE), 0);
        }
        Press(*pDlg, IDC_ATL_BY_BARCODE);
        pDlg->SetDlgItemText(IDC_ATL_BARCODE, pszBarcode);
        Press(*pDlg, IDOK);
        // The dialog's own result goes back instead of a fixed IDOK, so the page that opened it
        // sees what the press on OK really led to.
        return pDlg->GetResult();
    });
}

} // namespace

// The whole session runs inside the modal handler of the details dialog, which is called while
// runner.Run has the dialog up. The tables are read only after Run has returned, so the checks see
// what was stored and not what the pages showed.
TEST(CListsAndBindingMenuTest, ListsAreBuiltAndReorderedAndIssuesBound)
{
    CTestLibrary library;
    library.SetToday(10, 6, 2024);
    library.AddTitle("0000042", "Reading Monthly");
    CLPeriod periods;
    // BRLK ties the periodical to the title and to the three copies below, and PER001 is the key
    // prefix by which the lists are read back at the end.
    CTestLibrary::AddRecord(periods, {{"PERCODE", "PER001"}, {"TITLE", "Reading Monthly"}, {"BRLK", "0000042"}}, {});
    for (const char* psz : {"B1", "B2", "B3"})
        library.AddBorrower(psz);
    for (const char* psz : {"I1", "I2", "I3"})
        library.AddCopy(psz, "0000042", {{"FULLPDATE", "20240601"}});

    CScriptedUser user;
    CMenuEntryRunner runner(KEL201_BIN_DIR, "Kel201", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    // Set as the handler's last step but one, so a menu entry that returns without opening the
    // dialog cannot pass unnoticed.
    bool bDone = false;
    user.OnModal(IDD_PERIODICAL_DETAILS, [&](CWnd* pWnd) -> INT_PTR {
        auto& frame = *static_cast<CFileMainDlg*>(pWnd);
        Press(frame, IDC_TAB_CIRCULATION);
        // The page is reached as the parent of one of its own buttons, because the buttons that
        // move borrowers and lists are pressed on the page and not on the frame.
        auto& lists = *frame.GetDlgItem(IDC_CIRC_LIST_UP)->GetParent();
        // B1 then B2 on the first list, B3 on a second one.
        AddToList(user, "B1", -1);
        Press(frame, IDC_FM_ADD);
        AddToList(user, "B2", -1);
        Press(frame, IDC_FM_ADD);
        // B2, just added, moves up before B1.
        Press(frame, IDC_FM_EDITSAVE);
        Press(lists, IDC_CIRC_BORROWER_UP);
        // The same frame button is pressed before and after the move, so the change from B1, B2 to
        // B2, B1 lies between the two presses. The list move further down is made without such a
        // pair.
        Press(frame, IDC_FM_EDITSAVE);
        // Rows count from 0, so row 1 is the one after the list that holds B1 and B2.
        AddToList(user, "B3", 1);
        Press(frame, IDC_FM_ADD);
        // The second list moves up.
        Press(lists, IDC_CIRC_LIST_UP);

        // Three issues bound into a binder.
        user.OnModal(IDD_PER_BIND, [&](CWnd* pBind) -> INT_PTR {
            auto& bind = *static_cast<CQorDlg*>(pBind);
            // "i2" is typed in lower case on purpose; the group record is looked up as "I2" at the
            // end, so the scan must find the stored barcode whatever the case.
            for (const char* psz : {"I1", "i2", "I3"})
            {
                bind.SetDlgItemText(IDC_BIND_SCAN, psz);
                Press(bind, IDC_BIND_SCAN_ADD);
            }
            bind.SetDlgItemText(IDC_BIND_BARCODE, "BND01");
            // The answer has to be in place before OK is pressed, because the box comes up during
            // the click.
            user.ExpectMessageBox("The binder was created successfully", IDOK, "Create binder");
            Press(bind, IDOK);
            // The binding dialog stays open after a binder is made, so the handler itself ends it.
            return IDCANCEL;
        });
        // This press returns only when the binding dialog has closed, so the binder is already
        // stored when bDone is set.
        Press(frame, IDC_BIND);
        bDone = true;
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Periodicals", "Periodicals", ""));
    EXPECT_TRUE(bDone);
    // A refusal or question that the script did not foresee shows up here with its text, even if
    // the records happen to come out right.
    for (const auto& box : user.MessageBoxes())
        if (box.strText != "The binder was created successfully")
            ADD_FAILURE() << "unexpected message: " << box.strText;

    CLPercirc table;
    ASSERT_TRUE(table.Use(0, 1));
    table.SetKeyPrefix(0, "PER001");
    std::vector<std::string> aPlaces;
    // GoTop returns zero when no record has the prefix, so an empty table gives an empty vector
    // and the comparison below fails with a readable difference.
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        aPlaces.push_back(table.GetString("BORRCODE").str() + ":" + table.GetString("LIST").str() + "." +
                          table.GetString("SEQUENCE").str());
    // The first list held B1, B2 and became B2, B1; B3 was alone on the second. Moving the second
    // list up swaps the numbers, so B3 is at list 0, place 1, and the first list becomes list 1
    // with B2 at 1 and B1 at 2.
    EXPECT_EQ(aPlaces, (std::vector<std::string>{"B3:0.1", "B2:1.1", "B1:1.2"}));

    CCopyBarcode binder;
    ASSERT_TRUE(binder.Use(0, 1));
    ASSERT_TRUE(binder.Seek(binder.Key("BND01")));
    EXPECT_TRUE(binder.GetBool("BINDER"));
    EXPECT_EQ(binder.GetString("BRLK"), CText("0000042"));
    // The three issues were added without a COPYNUM, so the binder is expected as copy 1 and not
    // as copy 4.
    EXPECT_EQ(binder.GetString("COPYNUM"), CText("1"));
    CGrOwned owned;
    ASSERT_TRUE(owned.Use(0, 1));
    for (const char* psz : {"I1", "I2", "I3"})
    {
        SCOPED_TRACE(psz);
        ASSERT_TRUE(owned.Seek(owned.Key(psz)));
        EXPECT_EQ(owned.GetString("OWNING"), CText("BND01"));
        // The arrow reads through the relation from the group record to the owning copy, so this
        // also proves that OWNING leads to a real copy with the BINDER flag.
        EXPECT_TRUE(owned.GetBool("OwningCopyBarcode->BINDER"));
    }
}

} // namespace listsandbindingmenutest
