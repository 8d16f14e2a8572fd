// C076Component: the menu component of cost types. The host owns it and
// runs it on the UI thread; its main dialog is not part of this version, so
// NewDialog gives none and the run fails with "Unable to run component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C076Component : public CDlgComponent
{
public:
    explicit C076Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C076Component() override;

protected:
    CQorDlg* NewDialog() override;
};
