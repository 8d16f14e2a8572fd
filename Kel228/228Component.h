// C228Component: the menu component of the foreign-system import (System |
// Data loading | Foreign System Import). Its only work is to open the
// import dialog (SQLImportDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

class C228Component : public CDlgComponent
{
public:
    explicit C228Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C228Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
