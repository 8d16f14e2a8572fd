// C270Component: the menu component of the top 100 report. The host
// places it by its two aliases and runs it on the UI thread; its only work
// is to open the report dialog (Top100Dlg.h). It does not run on a
// library database of version 2 or less.
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C270Component : public CDlgComponent
{
public:
    explicit C270Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C270Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;
    // The framework's answer, or true while the database version is 2 or less.
    bool IsPrevented() override;

    // The component's number and menu places.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
