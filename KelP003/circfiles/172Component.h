// C172Component: the menu component of setting the loan statistics ("Circulation", "Utilities", position 20). The host owns it and
// runs it on the UI thread; its only work is to make its main dialog
// (SetStatisticsDlg.h), which the framework shows modally and deletes;
// the counting runs in the outside component "363".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C172Component : public CDlgComponent
{
public:
    explicit C172Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C172Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
