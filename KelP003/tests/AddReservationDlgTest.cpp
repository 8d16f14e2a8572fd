// The add-reservation dialog on its own: the expiry it proposes from the
// settings, the category and the calendar; the category's reservation limit
// (reservations and title requests marked "#" both count) and latest expiry
// checked on OK with Retry and Cancel; a category with reservations
// disabled; the Grab's hidden barcode.
#include "dialogs/AddReservationDlg.h"

#include "QORDB32/Controls.h"
#include "VUMAX32/LBibreq.h"
#include "VUMAX32/LBorrCat.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

// Gives each test a new library whose today is 10/03/2027, so the dates expected below are fixed.
// The tests define category "A" and expect its rules to apply to B1.
class CAddReservationDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_library.SetToday(10, 3, 2027); // a Wednesday
        m_library.AddBorrower("B1");
    }

    // What one run of the dialog showed and ended with.
    struct SOutcome
    {
        std::string strProposed; // the expiry proposed at the start
        std::string strExpiry;   // the expiry after OK
        INT_PTR nResult = 0;
        int bAccepted = 0;
    };

    // Opens the dialog for B1, types the barcode and (when given) the
    // expiry, presses OK once.
    SOutcome Run(std::optional<CDate> expiry, const char* pszBarcode = "C1")
    {
        SOutcome outcome;
        // The script has to be registered before DoModal, which is where it runs. It captures
        // outcome by reference, so the values it reads are there when DoModal returns.
        m_user.OnModal(CAddReservationDlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CAddReservationDlg*>(pWnd);
            outcome.strProposed = pDlg->GetDlgItemText(CAddReservationDlg::IDC_EXPIRES).str();
            pDlg->SetDlgItemText(CAddReservationDlg::IDC_BARCODE, pszBarcode);
            if (expiry)
                pDlg->m_editExpires.SetWindowText(*expiry);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            // Read after the click, because a refused OK may have replaced the typed date.
            outcome.strExpiry = pDlg->GetDlgItemText(CAddReservationDlg::IDC_EXPIRES).str();
            // An accepted OK has already set its own result, so this value does not override it. A
            // refused one ends with IDCANCEL whether the user chose Retry or Cancel, so bAccepted
            // is the surer sign of a refusal.
            return IDCANCEL; // what a dialog still open ends with
        });
        CAddReservationDlg dlg(nullptr);
        dlg.SetBorrower("B1");
        dlg.SetBarcodeLimit(14);
        outcome.nResult = dlg.DoModal();
        outcome.bAccepted = dlg.IsAccepted();
        return outcome;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
};

TEST_F(CAddReservationDlgTest, ProposedExpiry)
{
    struct SCase
    {
        const char* pszName;
        const char* pszExpiryDays;    // library setting
        const char* pszResvDays;      // library setting, used when the category gives 0
        const char* pszMaxResDays;    // the category's
        const char* pszProposed;
    };
    // Counted from 10/03/2027: 14 days give 24/03 and 30 days give 09/04. With 14 days set and a
    // category maximum of 10, the smaller wins and gives 20/03. Where ExpiryDays is 0, the
    // category's maximum is proposed, or the library's when the category has 0 too.
    const SCase aCases[] = {
        // Both settings and the category 0: four weeks, then past the closed day.
        {"FourWeeksToTheNextOpenDay", "0", "0", "0", "08/04/2027"},
        {"SettingsDays", "14", "0", "0", "24/03/2027"},
        {"CappedByTheCategory", "14", "0", "10", "20/03/2027"},
        {"LatestWithoutExpiryDays", "0", "0", "30", "09/04/2027"},
        {"LibraryLatestWhenTheCategorySaysNothing", "0", "30", "0", "09/04/2027"},
    };
    // 10/03 plus 28 days is exactly this date, so the first case has to move on to 08/04. No other
    // case lands on it.
    m_library.CloseDay(CDate(7, 4, 2027));
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        m_library.SetParameter("ExpiryDays", c.pszExpiryDays);
        m_library.SetParameter("ReservationExpiryDays", c.pszResvDays);
        CLBorrCat categories;
        ASSERT_TRUE(categories.Use(1, 1));
        // All cases share one library. The first adds category "A", and later ones change that
        // record, so there is never a second "A" with a different maximum.
        if (categories.Seek(categories.Key("A")))
        {
            categories.Replace("MAXRESDAYS", c.pszMaxResDays);
            categories.ReplaceRecord();
        }
        else
            m_library.AddBorrowerCategory("A", "Students", {{"MAXRESDAYS", c.pszMaxResDays}, {"MAXRES", "0"}});
        categories.Close();
        const SOutcome outcome = Run(std::nullopt);
        EXPECT_EQ(outcome.strProposed, c.pszProposed);
    }
}

TEST_F(CAddReservationDlgTest, TheCategorysLimitCountsReservationsAndTitleRequests)
{
    m_library.AddBorrowerCategory("A", "Students", {{"MAXRES", "3"}});
    m_library.AddTitle("T1");
    m_library.AddReservation("B1", "T1");
    m_library.AddReservation("B1", "T2");
    m_library.AddReservation("B2", "T3"); // another borrower's
    CLBibreq requests;
    // SOURCE "X" keeps this request out of the count. B1 stands at two, T1 and T2, against a limit
    // of three, so the next reservation is allowed.
    CTestLibrary::AddRecord(requests, {{"BORRCODE", "B1"}, {"BRLK", "T5"}, {"SOURCE", "X"}}, {});
    const SOutcome under = Run(CDate(1, 4, 2027));
    EXPECT_EQ(under.nResult, IDOK);
    EXPECT_TRUE(under.bAccepted);

    // The same kind of record with SOURCE "#" does count and brings B1 to the limit of three.
    // Reaching the limit is enough for a refusal; it need not be exceeded.
    CTestLibrary::AddRecord(requests, {{"BORRCODE", "B1"}, {"BRLK", "T6"}, {"SOURCE", "#"}}, {});
    const char* pszMaximum = "The maximum number of reservations for this borrower has been reached";
    m_user.ExpectMessageBox(pszMaximum, IDRETRY, "Reservation", MB_RETRYCANCEL | MB_ICONEXCLAMATION);
    const SOutcome retry = Run(CDate(1, 4, 2027));
    EXPECT_FALSE(retry.bAccepted) << "Retry keeps the dialog open";
    m_user.ExpectMessageBox(pszMaximum, IDCANCEL);
    const SOutcome cancel = Run(CDate(1, 4, 2027));
    EXPECT_EQ(cancel.nResult, IDCANCEL);
    EXPECT_FALSE(cancel.bAccepted);
}

TEST_F(CAddReservationDlgTest, NoLimitWhenNeitherTheCategoryNorTheLibrarySetsOne)
{
    m_library.AddBorrowerCategory("A", "Students", {{"MAXRES", "0"}});
    // A 0 in the category hands the question to the library setting, and a 0 there means no limit.
    // Six reservations would exceed any small default that crept in.
    m_library.SetParameter("ReservationLimit", "0");
    for (const char* pszTitle : {"T1", "T2", "T3", "T4", "T5", "T6"})
        m_library.AddReservation("B1", pszTitle);
    EXPECT_TRUE(Run(CDate(1, 4, 2027)).bAccepted);
}

TEST_F(CAddReservationDlgTest, ExpiryChecks)
{
    // 14 days from 10/03 make 24/03 the latest date allowed, so 30/04 is refused as too late.
    m_library.AddBorrowerCategory("A", "Students", {{"MAXRESDAYS", "14"}});
    m_user.ExpectMessageBox("Reservation expiry date must be on or before 24/03/2027", IDRETRY);
    const SOutcome late = Run(CDate(30, 4, 2027));
    EXPECT_FALSE(late.bAccepted);
    EXPECT_EQ(late.strExpiry, "24/03/2027") << "the latest date replaces it";

    m_user.ExpectMessageBox("Expiry date has passed.", IDCANCEL);
    // 09/03 is the day before the library's today, the nearest date that counts as passed.
    EXPECT_EQ(Run(CDate(9, 3, 2027)).nResult, IDCANCEL);

    // No barcode: a beep and the dialog stays open.
    const SOutcome noBarcode = Run(CDate(20, 3, 2027), "");
    EXPECT_FALSE(noBarcode.bAccepted);
    // The two boxes are those of the expiry checks above, so an unchanged count shows that the
    // missing barcode raised none.
    EXPECT_EQ(m_user.MessageBoxCount(), 2u);
}

TEST_F(CAddReservationDlgTest, DisabledCategoryNeverShowsTheFields)
{
    m_library.AddBorrowerCategory("A", "Students", {{"DISABLED", "T"}});
    m_user.ExpectMessageBox("Reservations have been disabled for this Borrower Loan Category", IDOK, "Reservation",
                            MB_OK);
    // The scripted answer is IDOK on purpose: a dialog that opened normally and took it would fail
    // the check on DoModal's result below.
    m_user.AnswerModal(CAddReservationDlg::IDD, IDOK);
    CAddReservationDlg dlg(nullptr);
    dlg.SetBorrower("B1");
    EXPECT_NE(dlg.DoModal(), IDOK);
    EXPECT_FALSE(dlg.IsAccepted());
}

TEST_F(CAddReservationDlgTest, AGrabbedTitleWithoutCopiesIsAcceptedWithoutABarcode)
{
    m_library.AddBorrowerCategory("A");
    std::string strLabel;
    // Starts as true, so the check at the end can pass only if the script really ran and found the
    // field hidden.
    bool bBarcodeShown = true;
    m_user.OnModal(CAddReservationDlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CAddReservationDlg*>(pWnd);
        strLabel = pDlg->m_stBarcode.GetWindowTextString();
        bBarcodeShown = pDlg->m_editBarcode.IsWindowVisible();
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        // Passes on the result that the click produced, where Run's script returns IDCANCEL, so
        // DoModal's IDOK comes from the dialog itself.
        return pDlg->GetResult();
    });
    CAddReservationDlg dlg(nullptr);
    dlg.SetBorrower("B1");
    // Both flags are set before DoModal, so the script already finds the field hidden and the
    // label reading "Future".
    dlg.m_bHideBarcode = 1;
    dlg.m_bFuture = 1;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(strLabel, "Future");
    EXPECT_FALSE(bBarcodeShown);
    EXPECT_FALSE(dlg.IsThisCopy());
}

} // namespace
