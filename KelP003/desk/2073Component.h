// C2073Component: the menu component of the circulation desk in dispatch
// mode. The host owns it and runs it on the UI thread; its main dialog is
// not part of this version, so NewDialog gives none and the run fails with
// "Unable to run component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C2073Component : public CDlgComponent
{
public:
    explicit C2073Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C2073Component() override;

protected:
    CQorDlg* NewDialog() override;
};
