// The desk process of the tests that need another workstation; see
// DeskChild.h.
#include "DeskChild.h"

#include "ExtendBookingDlg.h"

#include "QORDB32/Clock.h"
#include "QORDB32/Locker.h"
#include "QORDB32/QorControl.h"
#include "testing/ChildProcess.h"
#include "win/Path.h"

#include <cstdio>

using namespace kel234test;

namespace
{

// A second process runs this code as another workstation on the same library, with its role,
// argument and report file taken from the environment. A holding role takes one lock, the loan's
// or number 197, reports "R" and keeps it until released. The other roles extend a booking through
// the real dialog and report each stage. The test that started the desk follows it through the
// report, so a line is written only after the step it stands for.
void Hold(const std::string& strRole, const std::string& strArg, const std::string& strReport)
{
    CLoanBarcode loans;
    if (strRole == "hold-loan")
    {
        if (!loans.Use(1, 1) || !loans.Seek(loans.Key(strArg.c_str())) || !loans.Lock(1, -1))
        {
            AppendLine(strReport, "E");
            return;
        }
    }
    else if (!CLocker::Lock(197))
    {
        AppendLine(strReport, "E");
        return;
    }
    AppendLine(strReport, "R");
    CChildProcess::StayUntilReleased();
}

// Reports "R" when ready, "C" at the confirmation, and at the end "X" if the booking was extended
// or "F" with the first message if it was not.
void Extend(const std::string& strRole, const std::string& strBorrower, const std::string& strReport)
{
    CHookedUser user;
    C234Component component;
    component.m_DlgPermission.SetRights(CPermission::RightAll);
    std::unique_ptr<CBookingsDlg> pDlg(static_cast<CBookingsDlg*>(component.NewDialog()));
    if (!pDlg->Create())
    {
        AppendLine(strReport, "E");
        return;
    }
    pDlg->UpdateBarcode(strBorrower.c_str());
    GetDlgItemAs<CButton>(pDlg.get(), IDC_234_TAB_BOOKINGS)->Click();
    const CText strBookNum = pDlg->GetBookingNumber();
    // Kept for the end: a changed TO date is what counts as extended, whatever the dialog said.
    const std::string strTo = BookingField(strBookNum.c_str(), "TO");
    AppendLine(strReport, "R");
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeskWaitMs);
    // Waiting for the file lets several desks start together. When the time is up the desk goes on
    // by itself, so it cannot hang here.
    while (!std::filesystem::exists(GoFile(CPath::GetHome())) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));

    const std::string strOther = Env(kEnvOther);
    // The box is met while the slot is held. "extend-hold" stays there until released; a desk with
    // a partner waits until that one has also reached its confirmation or has failed, so the two
    // attempts overlap.
    user.fnOnBox = [&](const std::string& strText) {
        if (strText.rfind("Extension is possible", 0) != 0)
            return;
        AppendLine(strReport, "C");
        if (strRole == "extend-hold")
            CChildProcess::StayUntilReleased();
        else if (!strOther.empty())
            (void)WaitForLine(strOther, {"C", "F"});
    };
    user.OnModal(IDD_234_EXTEND, [](CWnd* pWnd) -> INT_PTR {
        pWnd->GetDlgItem(IDC_234_DAYS)->SetWindowText("2");
        GetDlgItemAs<CButton>(pWnd, IDOK)->Click();
        return static_cast<CQorDlg*>(pWnd)->GetResult();
    });
    user.AnswerMessageBox(IDYES);
    GetDlgItemAs<CButton>(pDlg.get(), IDC_234_EXTEND)->Click();
    const auto boxes = user.MessageBoxes();
    if (BookingField(strBookNum.c_str(), "TO") != strTo)
        AppendLine(strReport, "X");
    else
        AppendLine(strReport, "F " + (boxes.empty() ? std::string() : boxes.front().strText));
    user.ForgetScript();
    // The window goes while the component and the scripted user still exist; both are declared
    // before the dialog's pointer and outlive it.
    pDlg->DestroyWindow();
}

} // namespace

// The desk; skipped when the test runs as a test of its own.
TEST(BookingsDeskChild, Run)
{
    const std::string strHome = Env(kEnvHome);
    // In a normal run the variable is not set, and the desk must not touch any library.
    if (strHome.empty())
        GTEST_SKIP() << "run only as a desk of another test";
    CPath::SetHome(strHome.c_str());
    CQorControl::m_sParams.Reset();
    CQorControl::SetOperator("OT", 8, "");
    // The process has a clock of its own, so it is set to the test's day; otherwise the dates
    // would be judged by the real one.
    CClock::SetToday(Today().GetDay(), Today().GetMonth(), Today().GetYear());
    const std::string strRole = Env(kEnvRole);
    const std::string strReport = Env(kEnvReport);
    if (strRole.rfind("hold", 0) == 0)
        Hold(strRole, Env(kEnvArg), strReport);
    else
        Extend(strRole, Env(kEnvArg), strReport);
    // Written after every role, so a test waiting for "R" or "E" also learns of a desk that ended
    // early.
    AppendLine(strReport, "E");
    // A desk ends as a process ends: nothing of the test runner's own
    // teardown can change what the library holds.
    std::fflush(nullptr);
    // _Exit() runs no destructors of static objects and need not flush the streams, hence the
    // fflush() before it.
    std::_Exit(0);
}
