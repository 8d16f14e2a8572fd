// C164Component: the menu component of the global change of scholastic year (the rollover, SchYrChangeDlg.h).
// The host owns it and runs it on the UI thread; its only work is to open
// its dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C164Component : public CDlgComponent
{
public:
    explicit C164Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C164Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
