// Showing a dialog component's main dialog (CDlgComponent's run) takes
// windows: the framework's core reaches it through the functions that the
// platform's windowed part gives as it loads (MainDialogs.cpp). A main
// dialog is made by code that links that part, so they are given wherever
// there is a dialog to show.
#pragma once

#include <functional>

class CQorDlg;

namespace maindialogs
{

// Shows pDlg modally until it closes, then deletes it. UI thread.
using Modal = void (*)(CQorDlg* pDlg);
// Opens pDlg modeless, handing it to the dialogs that delete themselves
// when they close (fnClosed runs then), unless one of its template is open:
// that one comes forward, pDlg is deleted and fnClosed runs at once.
// Deletes pDlg and returns false when it cannot be opened. UI thread.
using Modeless = bool (*)(CQorDlg* pDlg, std::function<void()> fnClosed);

void Set(Modal pfnModal, Modeless pfnModeless);
// Those given, or null.
Modal GetModal();
Modeless GetModeless();

} // namespace maindialogs
