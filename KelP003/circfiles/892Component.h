// C892Component: the menu component of the fine rules ("Circulation",
// "File", "Fine rule"). The host owns it and runs it on the UI thread; its
// only work is to open the fine rule tree (FineRuleDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

class C892Component : public CDlgComponent
{
public:
    explicit C892Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C892Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
