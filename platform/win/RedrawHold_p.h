// The drawing hold's side for the controls (RedrawHold.h). UI thread only.
#pragma once

#include <functional>

class QWidget;

// Runs fnChange, which enables, disables, shows or hides pWidget. While
// pWidget's window is held, the change asks for no drawing of its own: when
// the hold ends, pWidget (or, hidden, the place it had) is drawn only if it
// is then enabled, shown or placed otherwise than when the hold first met it.
// A button disabled while a scan's chain runs and enabled again at its end
// is not drawn at all; one left disabled is drawn disabled, as before. A
// widget with widgets of its own, or of a window not held, changes as usual.
void ChangeUnderRedrawHold(QWidget* pWidget, const std::function<void()>& fnChange);
