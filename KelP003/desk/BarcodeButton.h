// CBarcodeButton: a push button that stays a barcode input while it has the
// keyboard focus. When the prompt bar takes the focus, the operator's next
// scan types into one of its buttons; the button collects the keys and,
// 250 ms after the last one, reports either the whole text
// (WM_BARCODE_TEXT) or, for one letter, the sibling button whose caption
// starts with it (WM_BARCODE_BUTTON). A click is reported as
// WM_BARCODE_BUTTON with the button's own id, never as a command to the
// parent. Both messages are sent (synchronously) to the parent. The buttons
// of one parent share the id list and the key buffer that the parent owns
// and keeps alive. UI thread only.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"

#include <list>

class CBarcodeButton : public CButton
{
public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kPauseMs = 250; // a pause this long ends an input

    // The sibling ids whose captions give hot keys, in order; not owned.
    void SetButtonList(std::list<int>* pIds) { m_pButtonIds = pIds; }
    // The shared key buffer; not owned.
    void SetBuffer(CText* pKeys) { m_pKeys = pKeys; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Sends the collected keys without control characters as
    // WM_BARCODE_TEXT (nothing when none are left) and empties the buffer.
    void SendBuffer();
    // A key reached the button (its key code: letters upper case).
    void OnKeyDown(UINT nKey);
    void OnTimer(UINT_PTR nId);
    // The button was pressed (mouse, Enter or Space).
    void OnClicked();

protected:
    void OnNativeEvent(int nEvent) override;

private:
    void SendToParent(UINT message, WPARAM wParam, LPARAM lParam);

    std::list<int>* m_pButtonIds = nullptr; // not owned
    CText* m_pKeys = nullptr;               // not owned
};
