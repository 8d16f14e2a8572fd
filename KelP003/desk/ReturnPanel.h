// CReturnPanel: the return mode's page, a child page of the circulation desk
// (CCirculateDlg), which creates it, fills it and shows it. UI thread only.
// The page so far is its frame: what it lists and offers comes with its own
// work.
#pragma once

#include "QORDB32/QorDlg.h"

class CPermission;
class CThumbButton;

class CReturnPanel : public CQorDlg
{
public:
    CReturnPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission);
    ~CReturnPanel() override;

    // The template of the desk's layout (the larger one with build bit 2).
    static UINT TemplateId();
};
