// C151Component: the menu component of the borrower file, "Circulation" |
// "File" | "Borrower". The host owns it and runs it on the UI thread; its
// main dialog is CBorrowerMainDlg, the Borrower Details frame with the
// fingerprint reception on its find edit.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C151Component : public CDlgComponent
{
public:
    explicit C151Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C151Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
