// C167Component: the menu component of textbook control, the global change of book hire membership (BookHireDlg.h).
// The host owns it and runs it on the UI thread; its only work is to open
// its dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C167Component : public CDlgComponent
{
public:
    explicit C167Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C167Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
