// C253Component: the menu component of the author catalogue. The host
// places it by its two aliases and runs it on the UI thread; its only work
// is to open the author catalogue dialog (AuthorRptDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C253Component : public CDlgComponent
{
public:
    explicit C253Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C253Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number, menu places and build mask.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
