// The keyword edit; see KeywordEdit.h.
#include "KelDlg/KeywordEdit.h"

#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <cctype>
#include <string>
#include <vector>

namespace
{
// The text as characters (each one or more UTF-8 bytes).
std::vector<std::string> Characters(const std::string& str)
{
    std::vector<std::string> aChars;
    for (std::size_t i = 0; i < str.size();)
    {
        // The lead byte gives the length: 0xC3 means 2 bytes, 0xE2 means 3. A byte below 0xC0, a
        // stray continuation byte included, counts as one character.
        std::size_t n = 1;
        const auto c = static_cast<unsigned char>(str[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        // substr stops at the end of the text, so a sequence cut short there gives a shorter last
        // character.
        aChars.push_back(str.substr(i, n));
        i += n;
    }
    return aChars;
}

bool IsWordChar(const std::string& strChar)
{
    const auto c = static_cast<unsigned char>(strChar[0]);
    return c >= 0x80 || std::isalnum(c);
}
} // namespace

CText CKeywordEdit::WordAt(const CText& strText, int nChar, int* pnStart, int* pnEnd)
{
    const std::vector<std::string> aChars = Characters(strText.str());
    const int nCount = static_cast<int>(aChars.size());
    // Set first, so that a caller who gets no word finds an empty range at nChar.
    if (pnStart)
        *pnStart = nChar;
    if (pnEnd)
        *pnEnd = nChar;
    // A click just after a word's last character takes that word.
    if (nChar == nCount || (nChar > 0 && nChar < nCount && !IsWordChar(aChars[nChar])))
        --nChar;
    // In "ab, cd" position 2 (the comma) has stepped back to "b" and gives "ab", 0 to 2; position
    // 3 (the blank) has stepped back to the comma and gives nothing. An empty text arrives here
    // with -1.
    if (nChar < 0 || nChar >= nCount || !IsWordChar(aChars[nChar]))
        return {};
    int nStart = nChar;
    int nEnd = nChar + 1;
    while (nStart > 0 && IsWordChar(aChars[nStart - 1]))
        --nStart;
    while (nEnd < nCount && IsWordChar(aChars[nEnd]))
        ++nEnd;
    std::string strWord;
    for (int i = nStart; i < nEnd; ++i)
        strWord += aChars[i];
    if (pnStart)
        *pnStart = nStart;
    if (pnEnd)
        *pnEnd = nEnd;
    return CText(strWord);
}

void CKeywordEdit::DoubleClickAt(int nChar)
{
    int nStart = 0;
    int nEnd = 0;
    const CText strWord = WordAt(CText(GetWindowTextString()), nChar, &nStart, &nEnd);
    if (strWord.IsEmpty())
        return;
    // The word is selected before the parent hears of it. The pointer sent belongs to the local
    // strWord, so the message has to be sent, not posted.
    SetSel(nStart, nEnd);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_KEYWORD_TEXT, static_cast<WPARAM>(GetDlgCtrlID()),
                             reinterpret_cast<LPARAM>(strWord.c_str()));
}

void CKeywordEdit::OnNativeEvent(int nEvent)
{
    // A double click is handled here alone; the base class sees the other events.
    if (nEvent != NE_DBLCLK)
    {
        CEdit::OnNativeEvent(nEvent);
        return;
    }
    // The widget has selected the word clicked: its start is the click.
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    DoubleClickAt(nStart);
}
