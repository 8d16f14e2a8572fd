// C154Component: the menu component of resource loan categories ("Circulation",
// "File", position 15). The host owns it and runs it on the UI thread; its
// only work is to make its main dialog (ResourceLoanCategoryDlg.h), which the framework
// shows modally and deletes.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C154Component : public CDlgComponent
{
public:
    explicit C154Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C154Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
