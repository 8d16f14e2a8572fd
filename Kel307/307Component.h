// C307Component: the menu component of the borrower file load
// (BorrowerLoadDlg.h), under System | Data loading | Borrower. The host owns
// it and runs it on the UI thread.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C307Component : public CDlgComponent
{
public:
    explicit C307Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C307Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
