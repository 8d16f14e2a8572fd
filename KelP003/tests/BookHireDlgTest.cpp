// Textbook control: a table of selections (types, year, include or remove)
// and borrowers with the book-hire flags after the change, a borrower held
// locked elsewhere, and the button's rule.
#include "circfiles/BookHireDlg.h"

#include "GlobalChangeTestSupport.h"

#include "VUMAX32/LSchyr.h"
#include "testing/ScreenCheck.h"

#include <QWidget>

#include <tuple>
#include <vector>

namespace
{

using namespace globalchangetest;
using D = CBookHireDlg;

// Gives the logical field as "T" or "F", the same text the borrower table and mapChanged use, so
// that the maps compare directly.
std::string Member(CLBorrow& b)
{
    return b.GetBool("BHMEMBER") ? "T" : "F";
}

class CBookHireDlgTest : public CGlobalChangeTest
{
};

TEST_F(CBookHireDlgTest, IncludesOrRemovesTheChosenBorrowers)
{
    const struct
    {
        const char* pszName;
        std::function<void(D&)> fnChoose;
        // Barcode of the borrower held locked during the change. Use "" for none, not null,
        // because the first character is read to decide whether a message is expected.
        const char* pszHeld;
        // Lists just the borrowers whose flag ends up different. S7B is a year 7 student too, but
        // its flag is already "T", so the first case leaves it out.
        std::map<std::string, std::string> mapChanged;
    } aCases[] = {
        // Staff whatever their year; students of the year chosen only.
        {"include students of year 7 and staff",
         [](D& dlg) {
             Click(dlg, D::IDC_STUDENTS);
             // Students need a year as well, so the button stays disabled until one is selected.
             EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
             Select(dlg, D::IDC_YEAR, "7");
             Click(dlg, D::IDC_STAFF);
         },
         "", {{"S7", "T"}, {"F7", "T"}}},
        {"remove institutions and externals",
         [](D& dlg) {
             Click(dlg, D::IDC_REMOVE);
             EXPECT_EQ(dlg.GetDlgItemText(IDOK), "Remove");
             Click(dlg, D::IDC_INSTITUTION);
             Click(dlg, D::IDC_EXTERNAL);
         },
         "", {{"I0", "F"}, {"E0", "F"}}},
        {"include students of year 8 and staff, one held elsewhere",
         [](D& dlg) {
             Click(dlg, D::IDC_STUDENTS);
             Select(dlg, D::IDC_YEAR, "8");
             Click(dlg, D::IDC_STAFF);
         },
         "S8", {{"F7", "T"}}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // A fresh library for each case, so that the flags one case sets do not reach the next.
        CTestLibrary library;
        for (const char* pszYear : {"7", "8"})
        {
            CLSchyr years;
            CTestLibrary::AddRecord(years, {{"CODE", pszYear}, {"DESC", "Year"}, {"NEXT", pszYear}}, {});
        }
        // X0 has a type that none of the cases chooses. It has to keep its "F" throughout.
        for (const auto& [pszBarcode, pszType, pszYear, pszMember] :
             std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
                 {"S7", "D", "7", "F"}, {"S7B", "D", "7", "T"}, {"S8", "D", "8", "F"}, {"F7", "F", "7", "F"},
                 {"I0", "I", "", "T"}, {"E0", "E", "", "T"}, {"X0", "X", "", "F"}})
            library.AddBorrower(pszBarcode,
                                {{"INTEXT", pszType}, {"SCHYEAR_CODE", pszYear}, {"BHMEMBER", pszMember}});
        // Taken before the dialog runs and then overlaid with the case's changes, so a borrower
        // changed by mistake fails the comparison as well as one missed.
        std::map<std::string, std::string> mapExpected = EachBorrower(Member);
        for (const auto& [strBarcode, strMember] : c.mapChanged)
            mapExpected[strBarcode] = strMember;
        {
            CHeldBorrower held(c.pszHeld);
            // The count checked after the dialog must cover this case alone.
            m_user.ClearRecords();
            if (*c.pszHeld)
                m_user.ExpectMessageBox(PassedOver(c.pszHeld), IDOK, "Textbook Control", MB_OK | MB_ICONEXCLAMATION);
            RunDialog<D>(D::IDD, [&](D& dlg) {
                EXPECT_TRUE(dlg.IsDlgButtonChecked(D::IDC_INCLUDE));
                EXPECT_FALSE(dlg.GetDlgItem(D::IDC_YEAR)->IsWindowEnabled());
                EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                c.fnChoose(dlg);
                // A failure here leaves the lambda and not the test, so the comparison of the
                // flags below still runs.
                ASSERT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                Click(dlg, IDOK);
                // One change for each opening: after the click both the button and the selection
                // are disabled.
                EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                EXPECT_FALSE(dlg.GetDlgItem(D::IDC_INCLUDE)->IsWindowEnabled());
            });
        }
        EXPECT_EQ(EachBorrower(Member), mapExpected);
        EXPECT_EQ(m_user.MessageBoxCount(), *c.pszHeld ? 1u : 0u) << "a borrower held elsewhere is named";
    }
}

TEST_F(CBookHireDlgTest, FitsItsWindow)
{
    RunDialog<D>(D::IDD, [](D& dlg) {
        // Include is checked at the start, so Remove is clicked first to make the caption really
        // change back.
        Click(dlg, D::IDC_REMOVE);
        Click(dlg, D::IDC_INCLUDE);
        EXPECT_EQ(dlg.GetDlgItemText(IDOK), "Include");
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        screencheck::Show(pWindow);
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
    });
}

} // namespace
