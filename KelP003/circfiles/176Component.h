// C176Component: the menu component of the global change of textbook due dates ("Circulation", "Global Change", position 45). The host owns it and
// runs it on the UI thread; its only work is to make its main dialog
// (TextbookDlg.h), which the framework shows modally and deletes;
// the change runs in worker 1002.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C176Component : public CDlgComponent
{
public:
    explicit C176Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C176Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
