// C295Component: the menu component of the reservations list. The host
// places it by its two aliases and runs it on the UI thread; its only work
// is to open the report dialog (ReservationListDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C295Component : public CDlgComponent
{
public:
    explicit C295Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C295Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number and menu places.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
