// C179Component: the menu component of the membership type file,
// "Circulation" | "File" | "Membership type". The host owns it and runs it
// on the UI thread; its main dialog is CMembershipTypeDlg.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C179Component : public CDlgComponent
{
public:
    explicit C179Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C179Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
