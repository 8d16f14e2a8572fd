// C256Component: the menu component of the borrower list. The host places it
// by its two aliases and runs it on the UI thread; its only work is to open
// the borrower list dialog with its layout prefix (BorrowerListDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C256Component : public CDlgComponent
{
public:
    explicit C256Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C256Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number and menu places.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
