// C2058Component: the host's menu entry that opens the circulation desk in
// bookings mode. The host owns it and runs it on the
// UI thread; the component keeps no state, it only makes the desk dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C2058Component : public CDlgComponent
{
public:
    explicit C2058Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C2058Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
