/*
 * Copies the rectangle of a parent's control onto a child dialog, which must already be open
 * because CQorDlg::MoveWindow does nothing without a widget.
 */
#include "QORDB32/PlaceOverArea.h"

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"

void PlaceOverArea(CWnd& parent, int nAreaId, CQorDlg& child, bool bHideArea)
{
    CWnd* pArea = parent.GetDlgItem(nAreaId);
    if (!pArea)
        return;
    if (auto* pCtrl = dynamic_cast<CCtrlWnd*>(pArea))
    {
        int x = 0, y = 0, cx = 0, cy = 0;
        pCtrl->GetWindowRect(x, y, cx, cy);
        child.MoveWindow(x, y, cx, cy);
    }
    if (bHideArea)
        pArea->ShowWindow(SW_HIDE);
}
