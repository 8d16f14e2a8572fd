// C156Component: the menu component of the library calendar ("Circulation",
// "File", position 25). The host owns it and runs it on the UI thread; its
// only work is to make its main dialog (CalendarDlg.h), which the framework
// shows modally and deletes.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C156Component : public CDlgComponent
{
public:
    explicit C156Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C156Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
