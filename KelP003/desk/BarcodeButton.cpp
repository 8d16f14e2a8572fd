/*
 * Keys and timer ticks arrive through WindowProc and clicks through OnNativeEvent, and all of them
 * work on the one shared key buffer. The tick that ends a pause decides by length: a single
 * character is matched against the captions, anything else goes out as text. A click counts as a
 * press only while the buffer is empty; otherwise it flushes the buffer. Without a buffer, keys
 * are ignored but clicks are still reported.
 */
#include "desk/BarcodeButton.h"

#include "CircMessages.h"
#include "win/Wnd.h"

#include <cctype>

namespace
{
// The dialog layer's native event of a pressed button.
constexpr int kNativeClicked = 1;
} // namespace

LRESULT CBarcodeButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        break; // and the button's own key handling
    case WM_TIMER:
        if (wParam == kTimerId)
        {
            OnTimer(wParam);
            return 0;
        }
        break;
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

void CBarcodeButton::OnNativeEvent(int nEvent)
{
    if (nEvent == kNativeClicked)
    {
        OnClicked();
        return;
    }
    CButton::OnNativeEvent(nEvent);
}

void CBarcodeButton::OnKeyDown(UINT nKey)
{
    if (m_pKeys)
        *m_pKeys += static_cast<char>(nKey);
    // The restart makes the pause count from the last key: keys at 0, 100 and 200 ms give one
    // tick, at about 450 ms.
    KillTimer(GetSafeHwnd(), kTimerId);
    SetTimer(GetSafeHwnd(), kTimerId, kPauseMs);
}

void CBarcodeButton::OnTimer(UINT_PTR)
{
    KillTimer(GetSafeHwnd(), kTimerId);
    if (!m_pKeys)
        return;
    if (m_pKeys->GetLength() != 1)
    {
        SendBuffer();
        return;
    }
    // The casts keep toupper defined for characters above 127, which are negative in a signed
    // char.
    const char cKey = static_cast<char>(std::toupper(static_cast<unsigned char>(m_pKeys->GetAt(0))));
    CWnd* pParent = GetParent();
    if (m_pButtonIds && pParent)
    {
        for (int nId : *m_pButtonIds)
        {
            CWnd* pButton = pParent->GetDlgItem(nId);
            if (!pButton)
                continue;
            const std::string strCaption = pButton->GetWindowTextString();
            if (!strCaption.empty() && std::toupper(static_cast<unsigned char>(strCaption[0])) == cKey)
            {
                // The first matching caption in list order wins.
                SendToParent(WM_BARCODE_BUTTON, static_cast<WPARAM>(nId), 0);
                break;
            }
        }
    }
    m_pKeys->Empty();
}

void CBarcodeButton::OnClicked()
{
    if (m_pKeys && !m_pKeys->IsEmpty())
    {
        // The Enter or Space that ends a scan, before the pause elapsed.
        KillTimer(GetSafeHwnd(), kTimerId);
        SendBuffer();
        return;
    }
    SendToParent(WM_BARCODE_BUTTON, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void CBarcodeButton::SendBuffer()
{
    if (!m_pKeys)
        return;
    std::string strText;
    for (char c : m_pKeys->str())
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == 0 || u > 31)
            strText += c;
    }
    // Emptied before the send, so the parent's handler already finds a clear buffer; strText lives
    // only until the synchronous call returns.
    m_pKeys->Empty();
    if (!strText.empty())
        SendToParent(WM_BARCODE_TEXT, 0, reinterpret_cast<LPARAM>(strText.c_str()));
}

void CBarcodeButton::SendToParent(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(message, wParam, lParam);
}
