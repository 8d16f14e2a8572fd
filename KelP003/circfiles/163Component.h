// C163Component: the menu component of changing a resource's loan category.
// The host owns it and runs it on the UI thread; its main dialog is not
// part of this version, so NewDialog gives none and the run fails with
// "Unable to run component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C163Component : public CDlgComponent
{
public:
    explicit C163Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C163Component() override;

protected:
    CQorDlg* NewDialog() override;
};
