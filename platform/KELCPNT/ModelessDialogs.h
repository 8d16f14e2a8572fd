// Opening a dialog component's main dialog modeless (CDlgComponent's run of
// a class with m_bModeless) takes windows: the framework's core reaches it
// through the opener that the platform's windowed part gives as it loads
// (ModelessDialogs.cpp). Until then no modeless dialog opens.
#pragma once

#include <functional>

class CQorDlg;

namespace modelessdialogs
{

// Opens pDlg modeless, handing it to the dialogs that delete themselves
// when they close (fnClosed runs then), unless one of its template is open:
// that one comes forward, pDlg is deleted and fnClosed runs at once.
// Deletes pDlg and returns false when it cannot be opened. UI thread.
using Opener = bool (*)(CQorDlg* pDlg, std::function<void()> fnClosed);

void SetOpener(Opener pfnOpener);
// The opener given, or null.
Opener GetOpener();

} // namespace modelessdialogs
