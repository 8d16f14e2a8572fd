// C893Component: the menu component of the fines report, in the menu twice
// ("Circulation", "Reports", "Fines" and "Reports", "Circulation Reports",
// "Fines"). The host owns it and runs it on the UI thread; its only work is
// to open the report dialog (FinesReportDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

class C893Component : public CDlgComponent
{
public:
    explicit C893Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C893Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
