// The barcode button: a scan typed on a focused button reaches the parent as
// text, one letter after a pause picks the sibling button by its caption,
// and a click reports the button itself. Pauses are waited for on the real
// message queue.
#include "desk/BarcodeButton.h"

#include "CircMessages.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorDlg.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace
{

constexpr unsigned kWaitMs = 10000;
constexpr UINT IDD_BUTTONS = 59711;
constexpr int IDC_FIRST = 1;
constexpr int IDC_SECOND = 2;
constexpr int IDC_THIRD = 3;

const DLGITEM s_items[] = {
    {.nID = IDC_FIRST, .nKind = DLG_BUTTON, .pszText = "Override"},
    {.nID = IDC_SECOND, .nKind = DLG_BUTTON, .pszText = "Finish"},
    {.nID = IDC_THIRD, .nKind = DLG_BUTTON, .pszText = "Fetch"},
};
const CDlgTemplateReg s_reg(IDD_BUTTONS, "Buttons", s_items);

// The parent: records what its buttons send.
class CButtonsDlg : public CQorDlg
{
public:
    CButtonsDlg() : CQorDlg(IDD_BUTTONS)
    {
        m_ids = {IDC_FIRST, IDC_SECOND, IDC_THIRD};
        for (CBarcodeButton* p : {&m_first, &m_second, &m_third})
        {
            p->SetButtonList(&m_ids);
            p->SetBuffer(&m_keys);
        }
        MapMessage(WM_BARCODE_BUTTON, &CButtonsDlg::OnButton);
        MapMessage(WM_BARCODE_TEXT, &CButtonsDlg::OnText);
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_FIRST, m_first);
        DDX_Control(pDX, IDC_SECOND, m_second);
        DDX_Control(pDX, IDC_THIRD, m_third);
    }
    LRESULT OnButton(WPARAM w, LPARAM)
    {
        m_vecButtons.push_back(static_cast<int>(w));
        return 1;
    }
    LRESULT OnText(WPARAM, LPARAM l)
    {
        m_vecTexts.emplace_back(reinterpret_cast<const char*>(l));
        return 1;
    }
    void Type(CBarcodeButton& button, const std::string& strKeys)
    {
        for (char c : strKeys)
            button.SendMessage(WM_KEYDOWN, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    }

    std::list<int> m_ids;
    CText m_keys;
    CBarcodeButton m_first, m_second, m_third;
    std::vector<int> m_vecButtons;
    std::vector<std::string> m_vecTexts;
};

TEST(CBarcodeButtonTest, ScanEndedByEnterIsSentAsTextOnly)
{
    CButtonsDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.Type(dlg.m_second, "0123456789");
    dlg.Type(dlg.m_second, "\r"); // the scanner's Enter, dropped from the text
    dlg.m_second.Click();
    EXPECT_EQ(dlg.m_vecTexts, std::vector<std::string>{"0123456789"});
    EXPECT_TRUE(dlg.m_vecButtons.empty());
    EXPECT_TRUE(dlg.m_keys.IsEmpty());
}

TEST(CBarcodeButtonTest, OneLetterAfterAPausePicksTheFirstButtonWithThatInitial)
{
    struct SCase
    {
        const char* pszKeys;
        int nButton; // 0: none
    };
    const SCase aCases[] = {
        {"O", IDC_FIRST},
        {"f", IDC_SECOND}, // case does not matter; "Finish" comes before "Fetch"
        {"Z", 0},          // no caption starts with it: dropped
    };
    CButtonsDlg dlg;
    ASSERT_TRUE(dlg.Create());
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszKeys);
        dlg.m_vecButtons.clear();
        dlg.Type(dlg.m_first, c.pszKeys);
        ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.m_keys.IsEmpty(); }, kWaitMs));
        EXPECT_EQ(dlg.m_vecButtons, c.nButton ? std::vector<int>{c.nButton} : std::vector<int>{});
        EXPECT_TRUE(dlg.m_vecTexts.empty());
    }
}

TEST(CBarcodeButtonTest, TwoLettersAreTextNotAHotKey)
{
    CButtonsDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.Type(dlg.m_first, "OF");
    ASSERT_TRUE(PumpMessagesUntil([&] { return !dlg.m_vecTexts.empty(); }, kWaitMs));
    EXPECT_EQ(dlg.m_vecTexts, std::vector<std::string>{"OF"});
    EXPECT_TRUE(dlg.m_vecButtons.empty());
}

TEST(CBarcodeButtonTest, ClickWithNothingTypedReportsTheButton)
{
    CButtonsDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.m_second.Click();
    EXPECT_EQ(dlg.m_vecButtons, std::vector<int>{IDC_SECOND});
    EXPECT_TRUE(dlg.m_vecTexts.empty());
}

} // namespace
