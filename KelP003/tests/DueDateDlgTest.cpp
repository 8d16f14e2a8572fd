// The due-date dialog run modally through the scripted user: what OK
// accepts and refuses, and the "Applies to" choice.
#include "dialogs/DueDateDlg.h"

#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace duedatedlgtest
{

namespace {

// Fixes today's date so that accepted and refused due dates stay the same whenever the tests run.
// Each test registers a handler for the modal dialog, and DoModal then runs it; the handler types
// or clicks, checks the open dialog and returns its result. The test afterwards reads the outcome
// from the dialog object. Expected message boxes are also registered before DoModal.
const CDate kToday(14, 1, 2026);

class DueDateDlgTest : public CLibraryTest
{
protected:
    void SetUp() override { Library().SetToday(kToday); }

    // Types pszText and presses OK; returns whether the dialog stayed open
    // (it has not ended).
    static bool TypeAndOK(CDueDateDlg* pDlg, const char* pszText)
    {
        pDlg->SetDlgItemText(IDC_DUEDATE_DATE, pszText);
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        // A result of zero means that neither OK nor Cancel has ended the dialog yet.
        return pDlg->GetResult() == 0;
    }

    CScriptedUser m_user;
};

TEST_F(DueDateDlgTest, OKAcceptsTodayOrLaterAndRefusesEverythingElse)
{
    struct Case
    {
        const char* pszText;
        bool bAccepted;
        CDate date;
    };
    const Case cases[] = {
        {"14/01/2026", true, kToday},      // today itself
        {" 2/2/2026 ", true, CDate(2, 2, 2026)},
        {"13/01/2026", false, CDate()},    // yesterday
        {"30/02/2026", false, CDate()},    // no such day
        {"", false, CDate()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszText);
        // Past, impossible and empty dates all bring up the same message, and an accepted date
        // expects none.
        if (!c.bAccepted)
            m_user.ExpectMessageBox("Date due has passed.", IDOK, "Date due", MB_OK | MB_ICONEXCLAMATION);
        m_user.OnModal(IDD_DUEDATE, [&c](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CDueDateDlg*>(pWnd);
            EXPECT_EQ(TypeAndOK(pDlg, c.pszText), !c.bAccepted);
            // A refused date leaves the dialog open, so Cancel has to end it before the handler
            // returns.
            if (pDlg->GetResult() == 0)
                GetDlgItemAs<CButton>(pDlg, IDCANCEL)->Click();
            return pDlg->GetResult();
        });
        CDueDateDlg dlg;
        // The proposal, 15 January, differs from every date in the table, so the date read back
        // must be the typed one.
        dlg.SetDueDate(kToday + 1);
        EXPECT_EQ(dlg.DoModal(), c.bAccepted ? IDOK : IDCANCEL);
        EXPECT_EQ(dlg.IsAccepted(), c.bAccepted ? 1 : 0);
        if (c.bAccepted)
            EXPECT_EQ(dlg.GetDueDate(), c.date);
    }
}

TEST_F(DueDateDlgTest, ProposedDateInThePastIsShownAndRefusedUnchanged)
{
    m_user.ExpectMessageBox("Date due has passed.", IDOK, "Date due");
    m_user.OnModal(IDD_DUEDATE, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CDueDateDlg*>(pWnd);
        EXPECT_EQ(pDlg->GetDlgItemText(IDC_DUEDATE_DATE), CText("10/01/2026"));
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        EXPECT_EQ(pDlg->GetResult(), 0);
        // After the refusal the focus is in the date field, ready for a correction.
        EXPECT_EQ(CWnd::GetFocus(), &pDlg->m_editDueDate);
        GetDlgItemAs<CButton>(pDlg, IDCANCEL)->Click();
        return pDlg->GetResult();
    });
    CDueDateDlg dlg;
    dlg.SetDueDate(CDate(10, 1, 2026));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.IsAccepted(), 0);
}

TEST_F(DueDateDlgTest, AppliesToChoiceIsHiddenUnlessAskedFor)
{
    for (int bShow : {0, 1})
    {
        SCOPED_TRACE(bShow);
        m_user.OnModal(IDD_DUEDATE, [bShow](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CDueDateDlg*>(pWnd);
            EXPECT_EQ(pDlg->m_btnAllLoans.IsWindowVisible() != FALSE, bShow != 0);
            EXPECT_EQ(pDlg->m_stAppliesTo.IsWindowVisible() != FALSE, bShow != 0);
            if (bShow)
                GetDlgItemAs<CButton>(pDlg, IDC_DUEDATE_ALL_LOANS)->Click();
            // 20 January is later than today, so OK ends the dialog and TypeAndOK returns false.
            EXPECT_FALSE(TypeAndOK(pDlg, "20/01/2026"));
            return pDlg->GetResult();
        });
        CDueDateDlg dlg;
        dlg.SetShowApplyTo(bShow);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // "Selected loan" is the default.
        EXPECT_EQ(dlg.IsApplyToAll(), bShow != 0);
    }
}

} // namespace

} // namespace duedatedlgtest
