// C167Component: the menu component of textbook control. The host owns it
// and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C167Component : public CDlgComponent
{
public:
    explicit C167Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C167Component() override;

protected:
    CQorDlg* NewDialog() override;
};
