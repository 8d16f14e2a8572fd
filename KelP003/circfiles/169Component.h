// C169Component: the menu component of overdue messages. The host owns it
// and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C169Component : public CDlgComponent
{
public:
    explicit C169Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C169Component() override;

protected:
    CQorDlg* NewDialog() override;
};
