// C1152Component: the menu component of periodical binders. The host owns
// it and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C1152Component : public CDlgComponent
{
public:
    explicit C1152Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C1152Component() override;

protected:
    CQorDlg* NewDialog() override;
};
