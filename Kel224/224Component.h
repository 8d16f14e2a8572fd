// C224Component: the menu component of the code page map editor
// (CodePageMapDlg.h). The host owns it and runs it on the UI thread.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C224Component : public CDlgComponent
{
public:
    explicit C224Component(CQorDlg* pOwner = nullptr, int n = 0);
    ~C224Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
