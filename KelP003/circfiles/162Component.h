// C162Component: the menu component of inquiry processing ("System", "Utilities", position 5). The host owns it and
// runs it on the UI thread; its only work is to make its main dialog
// (InquiryProcessingDlg.h), which the framework shows modally and deletes;
// the processing runs in the outside component "345".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C162Component : public CDlgComponent
{
public:
    explicit C162Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C162Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
