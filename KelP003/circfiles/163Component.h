// C163Component: the menu component of changing the loan category of the copies of
// the titles on the clipboard, "Circulation" | "Utilities" | "Change
// Resource Category". The host owns it and runs it on the UI thread.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C163Component : public CDlgComponent
{
public:
    explicit C163Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C163Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
