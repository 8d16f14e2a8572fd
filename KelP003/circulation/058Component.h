// C058Component: the menu component of import circulation, "Circulation" |
// "Circulate" | "Import circulation". The host owns it and runs it on the UI
// thread; it keeps no state and only makes the import dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C058Component : public CDlgComponent
{
public:
    explicit C058Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C058Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
