// C153Component: the menu component of the fine schedules ("Circulation",
// "File", "Fine Schedule"). The host owns it and runs it on the UI thread;
// its only work is to open the fine schedule dialog (FineScheduleDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

class C153Component : public CDlgComponent
{
public:
    explicit C153Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C153Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
