// C914Component: the menu component of the scholastic year file (GroupFileDlg.h).
// The host owns it and runs it on the UI thread; its only work is to open
// its dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C914Component : public CDlgComponent
{
public:
    explicit C914Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C914Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
