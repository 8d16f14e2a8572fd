// C179Component: the menu component of membership types. The host owns it
// and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C179Component : public CDlgComponent
{
public:
    explicit C179Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C179Component() override;

protected:
    CQorDlg* NewDialog() override;
};
