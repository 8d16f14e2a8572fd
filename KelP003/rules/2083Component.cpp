/*
 * Puts a container loan under the barcode of the folder going out: ApplyRule asks through
 * AskFolder and, when no folder is given, stops the loan with the detail unchanged.
 */
#include "rules/2083Component.h"

#include "desk/LoanDetail.h"
#include "dialogs/ContainerLoanDlg.h"

#include "QORDB32/QorControl.h"
#include "VUMAX32/LBaritem.h"
#include "win/Wnd.h"

C2083Component::C2083Component() : CLoanWorker("2083")
{
    m_nDialog = 0;
}

C2083Component::~C2083Component() = default;

void C2083Component::ApplyRule(bool& bOk)
{
    CLoanDetail& detail = *GetLoanDetail();
    CLBaritem* pCopy = detail.GetCopyView();
    if (!pCopy || !pCopy->GetBool("ResBRLK->LGMD->CONTAINER"))
        return;
    if (detail.IsImport())
    {
        detail.AddMessage(CText(IDS_2083_CONTAINER_AS_NORMAL, true) + ".  ", CLoanDetail::MSG_INFO);
        return;
    }
    CText strFolder;
    int nItems = 0;
    if (!AskFolder(strFolder, nItems))
    {
        bOk = false;
        return;
    }
    // The scanned barcode has to be saved before SetBarcode replaces it, or the container's own
    // barcode would be lost.
    detail.SetContainerBarcode(detail.GetBarcode());
    detail.SetBarcode(CQorControl::m_sParams.Rearrange(strFolder));
    detail.SetItemCount(nItems);
}

bool C2083Component::AskFolder(CText& strFolder, int& nItems)
{
    CContainerLoanDlg dlg(CWnd::FromHandle(GetLoanDetail()->GetHWnd()));
    // Both the dialog result and its accepted flag must agree; otherwise the outputs stay
    // untouched.
    if (dlg.DoModal() != IDOK || !dlg.IsAccepted())
        return false;
    strFolder = dlg.GetFolderBarcode();
    nItems = dlg.GetItemCount();
    return true;
}
