// C1058Component: the menu component of the update from the central
// library. The host owns it and runs it on the UI thread; its main dialog
// is not part of this version, so NewDialog gives none and the run fails
// with "Unable to run component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C1058Component : public CDlgComponent
{
public:
    explicit C1058Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C1058Component() override;

protected:
    CQorDlg* NewDialog() override;
};
