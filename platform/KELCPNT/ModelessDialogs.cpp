// Opening a dialog component's main dialog modeless; see ModelessDialogs.h.
#include "KELCPNT/ModelessDialogs.h"

#include "QORDB32/DlgControl.h"
#include "QORDB32/QorDlg.h"

#include <utility>

namespace
{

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

const bool s_bOpenerGiven = (modelessdialogs::SetOpener(&OpenModeless), true);

} // namespace
