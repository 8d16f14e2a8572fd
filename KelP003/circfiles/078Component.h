// C078Component: the menu component of the deletion of one fine receipt (DeleteFineReceiptDlg.h). The host owns it and
// runs it on the UI thread; its only work is to open its dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C078Component : public CDlgComponent
{
public:
    explicit C078Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C078Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
