// The loan category global change: a table of selections (types, year,
// loan activity) and borrowers with the borrowers whose category was set;
// the activity test over current loans and history; the build without
// scholastic years; a borrower held locked elsewhere; and a date that does
// not read as one.
#include "circfiles/BorrCatChangeDlg.h"

#include "GlobalChangeTestSupport.h"

#include "QORDB32/DateEdit.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LSchyr.h"
#include "testing/ScreenCheck.h"

#include <QWidget>

#include <tuple>
#include <utility>
#include <vector>

namespace borrcatchangedlgtest
{

namespace
{

using namespace globalchangetest;
using D = CBorrCatChangeDlg;

class CBorrCatChangeDlgTest : public CGlobalChangeTest
{
protected:
    // Runs the dialog on nTemplate with fn.
    void Run(UINT nTemplate, const std::function<void(D&)>& fn)
    {
        m_user.OnModal(nTemplate, [&](CWnd* pWnd) -> INT_PTR {
            fn(*static_cast<D*>(pWnd));
            return IDCANCEL;
        });
        D dlg(nullptr, &m_permission, nTemplate);
        dlg.DoModal();
    }

    static void SetDate(D& dlg, const char* pszText)
    {
        dlg.SetDlgItemText(D::IDC_DATE, pszText);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_DATE, EN_CHANGE), 0);
    }
};

TEST_F(CBorrCatChangeDlgTest, SetsTheCategoryOfTheChosenBorrowers)
{
    const struct
    {
        const char* pszName;
        UINT nTemplate;
        std::function<void(D&)> fnChoose;
        const char* pszHeld;
        std::vector<std::string> vecChanged;
    } aCases[] = {
        // Neither year radio is checked at start: every student.
        {"students", D::IDD, [](D& dlg) { Click(dlg, D::IDC_STUDENTS); }, "",
         {"S7", "S8", "SL", "SD", "SH", "SK", "SO"}},
        {"students of year 8, staff", D::IDD,
         [](D& dlg) {
             Click(dlg, D::IDC_STUDENTS);
             Click(dlg, D::IDC_STAFF);
             Click(dlg, D::IDC_YEAR_SELECT);
             EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
             Select(dlg, D::IDC_YEAR, "8");
         },
         "", {"S8", "F0"}},
        // Activity after 1 March 2026: a loan lent after it, a loan with an
        // ACTUAL date due after it and a returned history record due after
        // it keep their borrowers; a history record without ACTUAL does not.
        {"students without activity since", D::IDD,
         [](D& dlg) {
             Click(dlg, D::IDC_STUDENTS);
             Click(dlg, D::IDC_ACTIVITY_RESTRICT);
             EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
             SetDate(dlg, "01/03/2026");
         },
         "", {"S7", "S8", "SH", "SO"}},
        // No year controls: the button does not wait for a year; the
        // borrower held elsewhere is passed over.
        {"no scholastic years", D::IDD_NO_YEAR,
         [](D& dlg) {
             EXPECT_FALSE(dlg.GetDlgItem(D::IDC_YEAR)->IsWindowVisible());
             Click(dlg, D::IDC_STUDENTS);
             Click(dlg, D::IDC_EXTERNAL);
         },
         "S8", {"S7", "SL", "SD", "SH", "SK", "SO", "E0"}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CTestLibrary library;
        library.AddBorrowerCategory("A");
        library.AddBorrowerCategory("Z", "Graduates");
        for (const char* pszYear : {"7", "8"})
        {
            CLSchyr years;
            CTestLibrary::AddRecord(years, {{"CODE", pszYear}, {"DESC", "Year"}, {"NEXT", pszYear}}, {});
        }
        using CRow = std::tuple<const char*, const char*, const char*>;
        for (const auto& [pszBarcode, pszType, pszYear] : std::vector<CRow>{
                 {"S7", "D", "7"}, {"S8", "D", "8"}, {"SL", "D", "7"}, {"SD", "D", "7"}, {"SH", "D", "7"},
                 {"SK", "D", "7"}, {"SO", "D", "7"}, {"F0", "F", ""}, {"I0", "I", ""}, {"E0", "E", ""}})
            library.AddBorrower(pszBarcode, {{"INTEXT", pszType}, {"SCHYEAR_CODE", pszYear}});
        library.AddLoan("C1", "SL", CDate(1, 4, 2026), {{"LENT", CTestLibrary::Day(10, 3, 2026)}});
        library.AddLoan("C2", "SD", CDate(20, 3, 2026),
                        {{"LENT", CTestLibrary::Day(1, 2, 2026)}, {"ACTUAL", CTestLibrary::Day(1, 2, 2026)}});
        library.AddLoan("C3", "SO", CDate(15, 2, 2026), {{"LENT", CTestLibrary::Day(1, 2, 2026)}});
        for (const auto& [pszBorrower, pszActual] :
             std::vector<std::pair<const char*, CText>>{{"SH", ""}, {"SK", CTestLibrary::Day(15, 2, 2026)}})
        {
            CLLoanhis history;
            CTestLibrary::AddRecord(history,
                                    {{"BORRCODE", pszBorrower},
                                     {"BARCODE", "C9"},
                                     {"BRLK", "T1"},
                                     {"ACTUAL", pszActual},
                                     {"DUEDATE", CTestLibrary::Day(20, 3, 2026)}},
                                    {});
        }
        const auto Category = [](CLBorrow& b) { return b.GetString("BORRCAT").str(); };
        std::map<std::string, std::string> mapExpected = EachBorrower(Category);
        for (const std::string& strBarcode : c.vecChanged)
            mapExpected[strBarcode] = "Z";

        {
            CHeldBorrower held(c.pszHeld);
            m_user.ClearRecords();
            if (*c.pszHeld)
                m_user.ExpectMessageBox(PassedOver(c.pszHeld), IDOK, "Loan Category", MB_OK | MB_ICONEXCLAMATION);
            Run(c.nTemplate, [&](D& dlg) {
                EXPECT_TRUE(dlg.IsDlgButtonChecked(D::IDC_ACTIVITY_ALL));
                EXPECT_FALSE(dlg.IsDlgButtonChecked(D::IDC_YEAR_ALL));
                EXPECT_FALSE(dlg.IsDlgButtonChecked(D::IDC_YEAR_SELECT));
                c.fnChoose(dlg);
                EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                Select(dlg, D::IDC_CATEGORY, "Z");
                ASSERT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                Click(dlg, IDOK);
                // Disabled after the change: the dialog is closed for another.
                EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                EXPECT_FALSE(dlg.GetDlgItem(D::IDC_STUDENTS)->IsWindowEnabled());
            });
        }
        EXPECT_EQ(EachBorrower(Category), mapExpected);
        EXPECT_EQ(m_user.MessageBoxCount(), *c.pszHeld ? 1u : 0u) << "a borrower held elsewhere is named";
    }
}

// With "Restrict", a text that does not read as a date keeps "&Set"
// disabled, as an empty one does.
TEST_F(CBorrCatChangeDlgTest, SetWaitsForADateThatReadsAsOne)
{
    Library().AddBorrowerCategory("Z", "Graduates");
    Run(D::IDD, [](D& dlg) {
        Click(dlg, D::IDC_STAFF);
        Select(dlg, D::IDC_CATEGORY, "Z");
        EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        Click(dlg, D::IDC_ACTIVITY_RESTRICT);
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        SetDate(dlg, "31/02/2026");
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        SetDate(dlg, "28/02/2026");
        EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        screencheck::Show(pWindow);
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
    });
}

} // namespace

} // namespace borrcatchangedlgtest
