// C155Component: the menu component of borrower loan categories ("Circulation",
// "File", position 20). The host owns it and runs it on the UI thread; its
// only work is to make its main dialog (BorrowerLoanCategoryDlg.h), which the framework
// shows modally and deletes.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C155Component : public CDlgComponent
{
public:
    explicit C155Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C155Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
