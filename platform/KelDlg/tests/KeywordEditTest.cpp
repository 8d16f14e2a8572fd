// The keyword edit: which word a double click takes, and the word sent to
// the parent page.
#include "KelDlg/KeywordEdit.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorDlg.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keywordedittest
{

namespace
{

constexpr UINT IDD_KEYWORD_TEST = 59240;
constexpr int IDC_KEYWORD_TEST = 1000;

const DLGITEM s_aItems[] = {
    {.nID = IDC_KEYWORD_TEST, .nKind = DLG_EDIT, .pszText = "Title"},
};
const CDlgTemplateReg s_reg(IDD_KEYWORD_TEST, "Keywords", s_aItems);

// A parent page that records the words it is sent, in order of arrival.
class CKeywordDlg : public CQorDlg
{
public:
    CKeywordDlg() : CQorDlg(IDD_KEYWORD_TEST, nullptr, 0, nullptr)
    {
        // wParam carries the edit's control id and lParam a pointer to the word. The text is
        // copied into a string at once, so nothing depends on the pointer after the call.
        AddMessage(WM_KEYWORD_TEXT, [this](WPARAM wParam, LPARAM lParam) {
            EXPECT_EQ(wParam, static_cast<WPARAM>(IDC_KEYWORD_TEST));
            m_aWords.emplace_back(reinterpret_cast<const char*>(lParam));
            return LRESULT{1};
        });
    }
    std::vector<std::string> m_aWords;
    CKeywordEdit m_edit;

protected:
    // Ties m_edit to the template's edit control, so that the test drives the keyword edit through
    // the dialog.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_KEYWORD_TEST, m_edit); }
};

} // namespace

TEST(CKeywordEditTest, WordAtTakesTheRunOfLettersAndDigitsAroundTheClick)
{
    struct SCase
    {
        const char* pszText;
        int nChar;
        const char* pszWord;
    };
    // A position counts if it touches a word on either side. In the first text 5 is the space
    // after "Tides", so the word to its left is taken, and 17 is the text's length. In "Tides,
    // moon" position 6 has a comma before it and a space on it, so nothing is found. Position 9
    // lies beyond the five characters of "Tides" and gives an empty word.
    const SCase aCases[] = {
        {"Tides of the moon", 0, "Tides"},
        {"Tides of the moon", 3, "Tides"},
        {"Tides of the moon", 5, "Tides"},   // just after the word
        {"Tides of the moon", 14, "moon"},
        {"Tides of the moon", 17, "moon"},   // at the end
        {"Tides,  moon", 6, ""},             // between two separators
        {"CO2 levels", 1, "CO2"},
        {"Café culture", 2, "Café"},         // a character beyond ASCII belongs to the word
        {"", 0, ""},
        {"Tides", 9, ""},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszText) + " @" + std::to_string(c.nChar));
        EXPECT_EQ(CKeywordEdit::WordAt(c.pszText, c.nChar).str(), c.pszWord);
    }
}

TEST(CKeywordEditTest, DoubleClickSendsTheWordToTheParent)
{
    CTestLibrary library;
    CKeywordDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.m_edit.SetWindowText("Tides of the moon");
    // Position 10 is the "h" of "the", which spans 9 to 11.
    dlg.m_edit.DoubleClickAt(10);
    dlg.m_edit.DoubleClickAt(5);
    dlg.m_edit.DoubleClickAt(-1); // nowhere: nothing
    EXPECT_EQ(dlg.m_aWords, (std::vector<std::string>{"the", "Tides"}));
    int nStart = 0, nEnd = 0;
    dlg.m_edit.GetSel(nStart, nEnd);
    // The selection is still that of the second double click, 0 to 5 for "Tides"; the one at -1
    // neither sent a word nor moved it.
    EXPECT_EQ(nStart, 0);
    EXPECT_EQ(nEnd, 5) << "the word is selected";
    dlg.DestroyWindow();
}

} // namespace keywordedittest
