// C254Component: the menu component of the series catalogue. The host
// places it by its two aliases and runs it on the UI thread; its only work
// is to open the series catalogue dialog (SeriesRptDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C254Component : public CDlgComponent
{
public:
    explicit C254Component(CQorDlg* pOwner = nullptr, int n = 2);
    // Only the CDlgComponent construction, for a derived component that
    // gives its own number and words.
    C254Component(const char* pszNumber, int nFlags, CQorDlg* pOwner, int n);
    ~C254Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number, menu places and build mask.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
