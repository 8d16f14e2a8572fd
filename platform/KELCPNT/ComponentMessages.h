// Window messages that the component framework sends to the windows of its
// callers. Numbers are fixed: modules of every library compare them by value.
#pragma once

#include "win/WinTypes.h"

// Posted to the window given to CQorComponent::Invoke(HWND) once the
// component's run has ended (after its Post). wParam 0, lParam the
// component (CQorComponent*). The receiver reads m_bSucceeded and GetReason
// and then deletes the component; nobody else touches it after the post.
constexpr UINT WM_COMPONENT_DONE = 0x1043;
