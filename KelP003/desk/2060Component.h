// C2060Component: the host's menu entry that opens the circulation desk in
// fines mode. The host owns it and runs it on the
// UI thread; the component keeps no state, it only makes the desk dialog.
#pragma once

#include "desk/DeskModeComponent.h"

class C2060Component : public CDeskModeComponent
{
public:
    explicit C2060Component(CQorDlg* pOwner = nullptr, int n = 2);
};
