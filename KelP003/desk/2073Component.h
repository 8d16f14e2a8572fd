// C2073Component: the host's menu entry that opens the circulation desk in
// dispatch mode. The host owns it and runs it on the
// UI thread; the component keeps no state, it only makes the desk dialog.
#pragma once

#include "desk/DeskModeComponent.h"

class C2073Component : public CDeskModeComponent
{
public:
    explicit C2073Component(CQorDlg* pOwner = nullptr, int n = 2);
};
