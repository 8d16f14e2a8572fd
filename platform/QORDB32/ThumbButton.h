// CThumbButton: a mode or page button. It stays pressed while its mode or
// page is the current one and then shows its check colour; it carries the
// permission of the mode it opens. UI thread.
#pragma once

#include "QORDB32/QorButton.h"

class CThumbButton : public CQorButton
{
public:
    // The colour the button shows while pressed (RGB).
    void SetCheckColour(COLORREF crColour);
    COLORREF GetCheckColour() const { return m_crCheck; }
    // Pressed (BST_CHECKED) or released; no notification is sent.
    void SetCheck(int nCheck);
    int GetCheck() const { return m_nThumbCheck; }

protected:
    void OnAttached() override;
    void Paint();

    COLORREF m_crCheck = RGB(255, 255, 192);
    int m_nThumbCheck = BST_UNCHECKED;
};
