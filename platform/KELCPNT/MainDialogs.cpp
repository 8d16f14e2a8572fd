// Showing a dialog component's main dialog; see MainDialogs.h.
#include "KELCPNT/MainDialogs.h"

#include "QORDB32/DlgControl.h"
#include "QORDB32/QorDlg.h"

#include <memory>
#include <utility>

namespace
{

void ShowModal(CQorDlg* pDlg)
{
    std::unique_ptr<CQorDlg> pOwned(pDlg);
    (void)pOwned->DoModal();
}

bool OpenModeless(CQorDlg* pDlg, std::function<void()> fnClosed)
{
    // One main dialog of a kind: the open one comes forward instead.
    const UINT nTemplate = pDlg->GetTemplateID();
    CDlgControl::RegisterDlg(nTemplate, 1);
    if (!CDlgControl::CanMakeAnother(nTemplate))
    {
        delete pDlg;
        (void)CDlgControl::SetFocus(nTemplate);
        fnClosed();
        return true;
    }
    if (!pDlg->Create())
    {
        delete pDlg;
        return false;
    }
    CDlgControl::Adopt(pDlg, std::move(fnClosed));
    return true;
}

const bool s_bGiven = (maindialogs::Set(&ShowModal, &OpenModeless), true);

} // namespace
