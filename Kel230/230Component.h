// C230Component: the menu component of the article index sources report. Its only
// work is to open the report dialog (SourceRptDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C230Component : public CDlgComponent
{
public:
    explicit C230Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C230Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number, menu places and build mask.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
