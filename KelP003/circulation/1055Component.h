// C1055Component: the menu component of the circulation export. The host
// owns it and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C1055Component : public CDlgComponent
{
public:
    explicit C1055Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C1055Component() override;

protected:
    CQorDlg* NewDialog() override;
};
