// The Other page's Identification sub-page over the stand-in fingerprint
// monitor, driven by the scripted user: the fingers each scheme shows (the
// first with the kind letter, FP2 without), scanning and removing while
// editing, the delete-mode question, a missing reader and a missing
// monitor.
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerMainDlg.h"
#include "borrowers/BorrowerOtherPage.h"
#include "borrowers/FingerprintPage.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Icon.h"
#include "QORDB32/L2Appl.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LFP.h"
#include "VUMAX32/LVFFP.h"
#include "outside/FingerprintMonitorComponent.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using CFrame = CBorrowerMainDlg;
using F = CFingerprintPage;
using O = CBorrowerOtherPage;

class CFingerprintPageTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        m_permission.SetRights(CPermission::RightAll);
        CFingerprintMonitor::SetSimulatedReader(true);
    }
    void TearDown() override
    {
        CFingerprintMonitor::SetSimulatedReader(false);
        CFingerprintMonitor::Register();
    }

    // Opens the frame on pszBarcode with the Identification sub-page shown.
    void RunPage(const char* pszBarcode, const std::function<void(CFrame&, F&)>& fn)
    {
        m_user.OnModal(CBorrowerDetailsDlg::TemplateId(), [&](CWnd* pWnd) -> INT_PTR {
            auto& frame = *static_cast<CFrame*>(pWnd);
            Click(frame, CFrame::IDC_ORDER_BARCODE);
            frame.SetDlgItemText(IDC_FM_FINDEDIT, pszBarcode);
            Click(frame, IDC_FM_FIND);
            EXPECT_EQ(frame.GetView()->GetString("BARCODE"), pszBarcode);
            Click(frame, CBorrowerDetailsDlg::IDC_THUMB_OTHER);
            CBorrowerOtherPage& other = *frame.GetOtherPage();
            Click(other, O::IDC_THUMB_IDENTIFICATION);
            fn(frame, *static_cast<F*>(other.GetSubPage(O::IDC_THUMB_IDENTIFICATION)));
            return IDCANCEL;
        });
        CFrame frame(IDC_FM_FINDEDIT, 1, nullptr, &m_permission);
        frame.DoModal();
    }

    static void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }
    static void ClickFinger(F& page, int nFinger) { page.SendMessage(WM_COMMAND, MAKEWPARAM(F::IconId(nFinger), BN_CLICKED), 0); }
    static std::string Icon(F& page, int nFinger)
    {
        return GetIconName(GetDlgItemAs<CStatic>(&page, F::IconId(nFinger))->GetIcon());
    }
    // The enrolled fingers as the icons show them, "0123456789" positions.
    static std::string Enrolled(F& page)
    {
        std::string str;
        for (int n = 0; n < F::kFingers; ++n)
            str += Icon(page, n) == "IDI_FINGER" ? char('0' + n) : '.';
        return str;
    }
    static bool HintShown(F& page, int nFinger) { return page.GetDlgItem(F::HintId(nFinger))->IsWindowVisible() != FALSE; }
    static std::string Tip(F& page, int nFinger)
    {
        return GetDlgItemAs<CCtrlWnd>(&page, F::CaptionId(nFinger))->GetToolTip().str();
    }

    // The desk's application record with FP2 set (the first scheme until then).
    static void TurnOnFP2()
    {
        CL2Appl appl;
        CTestLibrary::AddRecord(appl, {{"FP2", "T"}}, {});
    }
    static void AddFinger(const char* pszBarcode, const char* pszFinger, const char* pszHint)
    {
        CFPBorr fingers;
        CTestLibrary::AddRecord(fingers, {{"BARCODE", pszBarcode}, {"KIND", "F"}, {"FINGER", pszFinger}, {"HINT", pszHint}},
                                {});
    }
    static void AddVein(const char* pszBarcode, const char* pszFinger, const char* pszHint)
    {
        CVFFPBarcode veins;
        CTestLibrary::AddRecord(veins, {{"BARCODE", pszBarcode}, {"FINGER", pszFinger}, {"HINT", pszHint}}, {});
    }

    CPermission m_permission;
    CScriptedUser m_user;
};

// Each scheme reads its own table, the first by barcode, "F" and finger,
// FP2 by barcode and finger; a longer barcode's fingers are not his. A
// borrower without fingerprints shows ten greyed fingers and no hints, and
// the greyed finger looks unlike an enrolled one.
TEST_F(CFingerprintPageTest, EachSchemeShowsItsOwnFingers)
{
    Library().AddBorrower("100", {{"SURNAME", "Adams"}});
    Library().AddBorrower("200", {{"SURNAME", "Baker"}});
    AddFinger("100", "3", "Left index");
    AddFinger("1000", "4", "Not his");
    AddVein("100", "6", "Right index");
    AddVein("1000", "7", "Not his");
    for (bool bFP2 : {false, true})
    {
        SCOPED_TRACE(bFP2 ? "FP2" : "first scheme");
        if (bFP2)
            TurnOnFP2();
        RunPage("100", [&](CFrame& frame, F& page) {
            EXPECT_EQ(page.IsFP2(), bFP2);
            EXPECT_STREQ(page.MonitorNumber(), bFP2 ? "1025" : "1020");
            const int nEnrolled = bFP2 ? 6 : 3;
            EXPECT_EQ(Enrolled(page), bFP2 ? "......6..." : "...3......");
            EXPECT_TRUE(HintShown(page, nEnrolled));
            EXPECT_EQ(page.GetDlgItemText(F::HintId(nEnrolled)), bFP2 ? "Right index" : "Left index");
            for (int n : {3, 4, 6, 7})
                if (n != nEnrolled)
                    EXPECT_FALSE(HintShown(page, n)) << n;
            // Browsing: the plain names.
            EXPECT_EQ(page.GetDlgItemText(F::CaptionId(0)), "Pinky");
            EXPECT_EQ(page.GetDlgItemText(F::CaptionId(5)), "Thumb");
            EXPECT_FALSE(page.GetDlgItem(F::IDC_ADD_MODE)->IsWindowVisible());

            auto grab = [&page](int nFinger) {
                return static_cast<QWidget*>(page.GetDlgItem(F::IconId(nFinger))->GetNativeWidget())->grab().toImage();
            };
            EXPECT_NE(grab(nEnrolled), grab(nEnrolled == 3 ? 4 : 3));

            frame.SetDlgItemText(IDC_FM_FINDEDIT, "200");
            Click(frame, IDC_FM_FIND);
            EXPECT_EQ(Enrolled(page), "..........");
            for (int n = 0; n < F::kFingers; ++n)
                EXPECT_FALSE(HintShown(page, n)) << n;
        });
    }
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

// A scan while editing turns the finger's icon at once and records it in
// the scheme's table; its hint shows at the next refresh. Without editing
// a click only beeps.
TEST_F(CFingerprintPageTest, ScanTurnsTheIconAtOnceAndTheHintFollowsTheRefresh)
{
    Library().AddBorrower("100", {{"SURNAME", "Adams"}});
    for (bool bFP2 : {false, true})
    {
        SCOPED_TRACE(bFP2 ? "FP2" : "first scheme");
        if (bFP2)
            TurnOnFP2();
        const int nFinger = bFP2 ? 8 : 2;
        RunPage("100", [&](CFrame& frame, F& page) {
            ClickFinger(page, nFinger);
            EXPECT_EQ(m_user.Beeps(), std::vector<UINT>{MB_ICONHAND});
            EXPECT_EQ(Icon(page, nFinger), "IDI_FINGERI");

            Click(frame, IDC_FM_EDITSAVE);
            ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
            EXPECT_TRUE(page.GetDlgItem(F::IDC_ADD_MODE)->IsWindowVisible());
            EXPECT_EQ(page.GetDlgItemText(F::CaptionId(nFinger)), nFinger == 2 ? "Middle" : "Ring");
            EXPECT_EQ(Tip(page, nFinger), "Click to scan this fingerprint");
            ClickFinger(page, nFinger);
            EXPECT_EQ(Icon(page, nFinger), "IDI_FINGER");
            EXPECT_FALSE(HintShown(page, nFinger));
            page.Load(frame.GetView()->RecNo(), true);
            EXPECT_TRUE(HintShown(page, nFinger));
            EXPECT_EQ(page.GetDlgItemText(F::HintId(nFinger)), "Simulated reader, finger " + std::to_string(nFinger));
        });
        m_user.ClearRecords();
        if (bFP2)
        {
            CVFFPBarcode veins;
            ASSERT_TRUE(veins.Use(0, 1));
            EXPECT_TRUE(veins.Seek(veins.Key("100", "8")));
        }
        else
        {
            CFPBorr fingers;
            ASSERT_TRUE(fingers.Use(0, 1));
            EXPECT_TRUE(fingers.Seek(fingers.Key("100", "F", "2")));
        }
    }
}

// Delete mode is asked for: No leaves Add mode; Yes shows the remove texts,
// a click removes an enrolled finger, and a finger the monitor cannot
// remove beeps.
TEST_F(CFingerprintPageTest, DeleteModeIsAskedForAndRemovesFingers)
{
    Library().AddBorrower("100", {{"SURNAME", "Adams"}});
    AddFinger("100", "3", "Left index");
    const std::string strQuestion = "Selecting this option will cause selected fingerprints to be removed from the "
                                    "system.  Are you sure you wish to enter delete mode?";
    m_user.ExpectMessageBox(strQuestion, IDNO, std::string("Delete"), MB_YESNO | MB_ICONSTOP);
    m_user.ExpectMessageBox(strQuestion, IDYES);
    RunPage("100", [&](CFrame& frame, F& page) {
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        Click(page, F::IDC_DELETE_MODE);
        EXPECT_FALSE(page.IsDeleteMode());
        EXPECT_EQ(GetDlgItemAs<CButton>(&page, F::IDC_ADD_MODE)->GetCheck(), BST_CHECKED);
        EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(F::IDC_ADD_MODE));
        EXPECT_EQ(Tip(page, 3), "Click to scan this fingerprint");
        Click(page, F::IDC_DELETE_MODE);
        EXPECT_TRUE(page.IsDeleteMode());
        EXPECT_EQ(Tip(page, 3), "Click to remove this fingerprint");
        ClickFinger(page, 3);
        EXPECT_EQ(Icon(page, 3), "IDI_FINGERI");
        EXPECT_TRUE(m_user.Beeps().empty());
        ClickFinger(page, 5); // nothing to remove
        EXPECT_EQ(m_user.Beeps(), std::vector<UINT>{MB_ICONHAND});
        // The next edit starts in Add mode again.
        Click(frame, IDC_FM_EDITSAVE);
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_FALSE(page.IsDeleteMode());
        EXPECT_EQ(Tip(page, 3), "Click to scan this fingerprint");
    });
    CFPBorr fingers;
    ASSERT_TRUE(fingers.Use(0, 1));
    EXPECT_FALSE(fingers.Seek(fingers.Key("100", "F", "3")));
}

// Loading the record shown, without force, reads nothing again.
TEST_F(CFingerprintPageTest, LoadOfTheSameRecordReadsNothingUnlessForced)
{
    Library().AddBorrower("100", {{"SURNAME", "Adams"}});
    RunPage("100", [&](CFrame& frame, F& page) {
        EXPECT_EQ(Enrolled(page), "..........");
        AddFinger("100", "1", "Ring");
        page.Load(frame.GetView()->RecNo(), false);
        EXPECT_EQ(Enrolled(page), "..........");
        page.Load(frame.GetView()->RecNo(), true);
        EXPECT_EQ(Enrolled(page), ".1........");
    });
}

// No reader: every click says so, and nothing is scanned.
TEST_F(CFingerprintPageTest, NoReaderSaysSoOnEveryClick)
{
    CFingerprintMonitor::SetSimulatedReader(false);
    Library().AddBorrower("100", {{"SURNAME", "Adams"}});
    const char* pszText = "Fingerprint scanner is not functional.  Correct scanner and restart library software.";
    m_user.ExpectMessageBox(pszText, IDOK, std::string("Fingerprint scanner"), MB_OK | MB_ICONSTOP);
    m_user.ExpectMessageBox(pszText, IDOK);
    RunPage("100", [&](CFrame& frame, F& page) {
        EXPECT_FALSE(page.IsReaderAvailable());
        ClickFinger(page, 0);
        Click(frame, IDC_FM_EDITSAVE);
        ClickFinger(page, 0);
        EXPECT_EQ(Enrolled(page), "..........");
    });
    EXPECT_EQ(m_user.MessageBoxCount(), 2u);
}

// No monitor when the page starts: it says so (and the dialog's guard
// reports the failure), and the page goes on showing fingers, with no
// reader.
TEST_F(CFingerprintPageTest, NoMonitorAtStartIsReportedAndThePageStaysUsable)
{
    CMenuComponents::RegisterFactory("1020", {});
    Library().AddBorrower("100", {{"SURNAME", "Adams"}});
    AddFinger("100", "9", "Right pinky");
    m_user.ExpectMessageBox("Unable to create fingerprint monitor component", IDOK, std::string("1020"), MB_OK);
    m_user.ExpectMessageBox("Unable to create fingerprint monitor component", IDOK);
    m_user.ExpectMessageBox("Fingerprint scanner is not functional.  Correct scanner and restart library software.",
                            IDOK);
    RunPage("100", [&](CFrame& frame, F& page) {
        EXPECT_EQ(Enrolled(page), ".........9");
        EXPECT_FALSE(page.IsReaderAvailable());
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        ClickFinger(page, 9);
    });
    EXPECT_EQ(m_user.MessageBoxCount(), 3u);
}

} // namespace
