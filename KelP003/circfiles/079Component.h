// C079Component: the menu component of the daily reconciliation. The host
// owns it and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C079Component : public CDlgComponent
{
public:
    explicit C079Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C079Component() override;

protected:
    CQorDlg* NewDialog() override;
};
