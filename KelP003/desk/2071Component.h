// C2071Component: the host's menu entry that opens the circulation desk in
// self-circulation mode with self-circulation on. The host owns it and runs it on the
// UI thread; the component keeps no state, it only makes the desk dialog.
// Its rights are those of the loans component "057", so that
// self-circulation is governed by the same permission.
#pragma once

#include "desk/DeskModeComponent.h"

class C2071Component : public CDeskModeComponent
{
public:
    explicit C2071Component(CQorDlg* pOwner = nullptr, int n = 2);
};
