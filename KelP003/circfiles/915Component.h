// C915Component: the menu component of the roll class and department file (GroupFileDlg.h).
// The host owns it and runs it on the UI thread; its only work is to open
// its dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C915Component : public CDlgComponent
{
public:
    explicit C915Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C915Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
