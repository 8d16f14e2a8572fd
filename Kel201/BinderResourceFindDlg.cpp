/*
 * Lets the user choose a binder's resource from a list or add a new one, and gives a title added
 * here the GMDCODE "TE". CreateNewDlg supplies the entry dialog, while AddNewItem extends the base
 * class's insertion with the extra field.
 */
#include "BinderResourceFindDlg.h"

#include "AddResourceDlg.h"
#include "IssuesIds.h"
#include "Kel201Ids.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/RecordLock.h"

namespace
{
const DLGITEM s_aItemsBinderResourceFind[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select the resource from the list",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_HSCROLL},
    {.nID = IDC_ADD_NEW, .nKind = DLG_BUTTON, .pszText = "&New", .pszTip = "Add a new resource"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_regBinderResourceFind(IDD_BINDER_RESOURCE_FIND,
                                              "Binder Resource: Bind issues: Periodicals: Kel",
                                              s_aItemsBinderResourceFind);
} // namespace

CBinderResourceFindDlg::CBinderResourceFindDlg(CWnd* pParent) : CFindDlg(IDD_BINDER_RESOURCE_FIND, pParent, 1)
{
    SetNewTemplate(IDD_ADD_RESOURCE);
    AddCommand(IDC_ADD_NEW, IDC_ADD_NEW, BN_CLICKED, [this](UINT) { OnNew(); });
}

CSimpleAddDlg* CBinderResourceFindDlg::CreateNewDlg()
{
    return new CAddResourceDlg(this);
}

CText CBinderResourceFindDlg::AddNewItem(const char* pszText)
{
    CDBViewOuter* pView = GetIndexView();
    if (!pView)
        return {};
    // Opened before the base class adds the title, so the new record and its GMDCODE are committed
    // together.
    CDBTransaction transaction("add a binder resource");
    const CText strBrlk = CFindDlg::AddNewItem(pszText);
    // An empty key means that no title was added, and the function leaves without a Commit.
    if (strBrlk.IsEmpty())
        return strBrlk;
    {
        // The lock and the replacement act on the view's current record, so the view must still
        // stand on the new title here. The inner block ends both the lock and the log before
        // Commit.
        CRecordLock lock(*pView, 1);
        CLogFileScope log(*pView, strBrlk.c_str());
        if (lock.IsLocked() && log.IsOpen())
        {
            pView->Replace("GMDCODE", "TE");
            pView->ReplaceRecord();
        }
        log.Close();
    }
    transaction.Commit();
    return strBrlk;
}
