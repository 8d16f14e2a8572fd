// C079Component: the menu component of the daily reconciliation report.
// The host places it by its two aliases and runs it on the UI thread; its
// only work is to open the report dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C079Component : public CDlgComponent
{
public:
    explicit C079Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C079Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
