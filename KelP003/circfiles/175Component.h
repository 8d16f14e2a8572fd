// C175Component: the menu component of the global change of membership expiry ("Circulation", "Global Change", position 40). The host owns it and
// runs it on the UI thread; its only work is to make its main dialog
// (MembershipExpiryDlg.h), which the framework shows modally and deletes;
// the change runs in worker 1001.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C175Component : public CDlgComponent
{
public:
    explicit C175Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C175Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
