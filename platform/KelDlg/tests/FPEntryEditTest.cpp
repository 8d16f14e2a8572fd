// The data-entry edit that takes fingerprint codes: a code delivered from
// another thread lands in the edit on the UI thread and presses the
// dialog's default button; edits come and go while codes keep arriving.
#include "KelDlg/FPEntryEdit.h"
#include "QORDB32/QorDlg.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fpentryedittest
{

namespace
{

constexpr unsigned kWaitMs = 10000;
constexpr UINT IDD_FP_TEST = 59001;
constexpr int IDC_ENTRY = 1054;
constexpr int IDC_SEARCH = 1000;

const DLGITEM s_items[] = {
    {.nID = IDC_ENTRY, .nKind = DLG_EDIT, .pszText = "Barcode"},
    {.nID = IDC_SEARCH, .nKind = DLG_BUTTON, .pszText = "Search", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
const CDlgTemplateReg s_reg(IDD_FP_TEST, "Fingerprint entry", s_items);

class CEntryDlg : public CQorDlg
{
public:
    explicit CEntryDlg(bool bPressDefault) : CQorDlg(IDD_FP_TEST), m_edit(bPressDefault)
    {
        MapCommand(IDC_SEARCH, BN_CLICKED, &CEntryDlg::OnSearch);
    }

    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_ENTRY, m_edit); }
    void OnSearch() { m_vecSearched.push_back(m_edit.GetWindowTextString()); }

    CFPEntryEdit m_edit;
    std::vector<std::string> m_vecSearched; // entry text at each Search
};

} // namespace

TEST(CFPEntryEditTest, CodeFromAnotherThreadLandsInEntryAndPressesDefault)
{
    CEntryDlg dlg(true);
    ASSERT_TRUE(dlg.Create());
    std::thread([] { IFPAware::DeliverFingerprint("B0001234"); }).join();

    ASSERT_TRUE(PumpMessagesUntil([&] { return !dlg.m_vecSearched.empty(); }, kWaitMs));
    EXPECT_EQ(dlg.m_vecSearched, std::vector<std::string>{"B0001234"});
    EXPECT_EQ(dlg.m_edit.GetWindowTextString(), "B0001234");
    int nStart = -1, nEnd = -1;
    dlg.m_edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 0);
    EXPECT_EQ(nEnd, 8);
    dlg.DestroyWindow();
}

TEST(CFPEntryEditTest, FlagClearShowsCodeWithoutPressing)
{
    CEntryDlg dlg(false);
    ASSERT_TRUE(dlg.Create());
    // Two codes before the UI thread runs: both messages show the later one.
    std::thread([] {
        IFPAware::DeliverFingerprint("B1");
        IFPAware::DeliverFingerprint("B2");
    }).join();
    ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.m_edit.GetWindowTextString() == "B2"; }, kWaitMs));
    PumpWaitingMessages();
    EXPECT_EQ(dlg.m_edit.GetWindowTextString(), "B2");
    EXPECT_TRUE(dlg.m_vecSearched.empty());
    dlg.DestroyWindow();
}

TEST(CFPEntryEditTest, EmptyCodeEmptiesEntryAndPressesNothing)
{
    CEntryDlg dlg(true);
    ASSERT_TRUE(dlg.Create());
    dlg.m_edit.SetWindowText("typed");
    std::thread([] { IFPAware::DeliverFingerprint(""); }).join();
    ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.m_edit.GetWindowTextString().empty(); }, kWaitMs));
    PumpWaitingMessages();
    EXPECT_TRUE(dlg.m_vecSearched.empty());
    dlg.DestroyWindow();
}

// Regression for windows that freed their pending code and lock before
// unregistering: a deliverer keeps reporting codes while entry dialogs are
// created, shown codes and destroyed on the UI thread.
TEST(CFPEntryEditTest, EditsComeAndGoWhileCodesArrive)
{
    const int nRegisteredBefore = IFPAware::GetRegisteredCount();
    std::atomic<bool> bStop{false};
    std::atomic<long> nDelivered{0};
    std::thread deliverer([&] {
        while (!bStop)
            nDelivered += IFPAware::DeliverFingerprint("B9");
    });

    for (int i = 0; i < 300; ++i)
    {
        auto pDlg = std::make_unique<CEntryDlg>(i % 2 == 0);
        ASSERT_TRUE(pDlg->Create());
        PumpWaitingMessages();
        pDlg->DestroyWindow();
        pDlg.reset();
    }
    // Codes were still arriving at live edits when the loop ended.
    CEntryDlg last(false);
    ASSERT_TRUE(last.Create());
    ASSERT_TRUE(PumpMessagesUntil([&] { return last.m_edit.GetWindowTextString() == "B9"; }, kWaitMs));
    bStop = true;
    deliverer.join();
    last.DestroyWindow();
    EXPECT_GT(nDelivered, 0);
    PumpWaitingMessages(); // posts to the destroyed edits are dropped
    EXPECT_EQ(IFPAware::GetRegisteredCount(), nRegisteredBefore + 1);
}

TEST(CFPEntryEditTest, CodeBeforeWindowExistsIsKeptButNotShown)
{
    CEntryDlg dlg(true);
    std::thread([] { IFPAware::DeliverFingerprint("B7"); }).join();
    ASSERT_TRUE(dlg.Create());
    PumpWaitingMessages();
    EXPECT_EQ(dlg.m_edit.GetWindowTextString(), "");
    EXPECT_TRUE(dlg.m_vecSearched.empty());
    dlg.DestroyWindow();
}

} // namespace fpentryedittest
