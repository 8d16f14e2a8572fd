// CKeywordEdit: an edit (one line or several) whose words can be taken as
// keywords: a double click on a word sends WM_KEYWORD_TEXT to the parent
// page with that word. A word is a run of letters, digits and characters
// beyond ASCII; anything else parts words. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"

// Sent (not posted) to the edit's parent: wParam the edit's control id,
// lParam a const char* to the word (valid during the call).
constexpr UINT WM_KEYWORD_TEXT = 4158;

class CKeywordEdit : public CEdit
{
public:
    // The user's double click on character nChar of the text (counted in
    // characters): the word there is selected and sent; nothing is sent
    // when no word stands there. Scripts call it as the user's click.
    void DoubleClickAt(int nChar);

    // The word of strText around character nChar (empty when none), and
    // where it starts and ends, in characters.
    static CText WordAt(const CText& strText, int nChar, int* pnStart = nullptr, int* pnEnd = nullptr);

    void OnNativeEvent(int nEvent) override;
};
