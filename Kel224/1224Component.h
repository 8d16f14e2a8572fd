// C1224Component: the menu component of the string conversion table
// (StringConversionDlg.h). The host owns it and runs it on the UI thread.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C1224Component : public CDlgComponent
{
public:
    explicit C1224Component(CQorDlg* pOwner = nullptr, int n = 0);
    ~C1224Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
