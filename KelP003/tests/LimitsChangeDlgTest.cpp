// The limits global change: a table of selections (types, year, category)
// and borrowers with the limits written; the hidden edit of a blank special
// term, the build without scholastic years, and a borrower held locked
// elsewhere.
#include "circfiles/LimitsChangeDlg.h"

#include "GlobalChangeTestSupport.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LSchyr.h"
#include "testing/ScreenCheck.h"

#include <QWidget>

#include <tuple>
#include <vector>

namespace limitschangedlgtest
{

namespace
{

using namespace globalchangetest;
using D = CLimitsChangeDlg;

// "FICTION,LIMITCAT2,LIMITCAT3,LIMITCAT4,NONFICTION/RENLIMIT,RESRENEW".
std::string Limits(CLBorrow& b)
{
    std::string str;
    // Only the first number finds str empty, so commas fall between the numbers. The order is that
    // of s_apszLimitFields: edits holding 3, blank, 5, 2 and 1 read back as "3,0,5,2,1".
    for (const char* pszField : D::s_apszLimitFields)
        str += (str.empty() ? "" : ",") + std::to_string(b.GetLong(pszField));
    return str + "/" + std::to_string(b.GetLong("RENLIMIT")) + "," + (b.GetBool("RESRENEW") ? "T" : "F");
}

// The limits of a borrower as the test library adds him. The table test checks this before each
// change, so a different default shows up there and not as a wrong result.
constexpr const char* kUntouched = "9999,9999,9999,9999,9999/0,F";

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class CLimitsChangeDlgTest : public CGlobalChangeTest
{
};

// Each case builds a library with the same seven borrowers, makes its choices in the dialog,
// presses OK and compares the limits of every borrower, so one changed by mistake fails as surely
// as one missed.
TEST_F(CLimitsChangeDlgTest, WritesTheLimitsOfTheChosenBorrowers)
{
    const struct
    {
        const char* pszName;
        // Put into the static m_nCurrentBuild for the length of the case.
        unsigned nBuild;
        std::function<void(D&)> fnChoose;
        // Barcode of the borrower kept locked while the dialog runs.
        const char* pszHeld;
        // Lists only the borrowers who change; all others are expected to keep kUntouched.
        std::map<std::string, std::string> mapChanged;
    } aCases[] = {
        // A blank edit writes 0; the edit hidden for the blank fourth term
        // writes what it holds.
        {"students of year 7, loan limits", 0,
         [](D& dlg) {
             // S7 and S8 are both students and only the year separates them. The second edit is
             // left alone and gives the 0 in 3,0,5,2,1, and the renewal part after the slash stays
             // as it was.
             Click(dlg, D::IDC_STUDENTS);
             Select(dlg, D::IDC_YEAR, "7");
             dlg.SetDlgItemText(D::IDC_LIMIT1, "3");
             dlg.SetDlgItemText(D::IDC_LIMIT3, "5");
             dlg.SetDlgItemText(D::IDC_LIMIT4, "2");
             dlg.SetDlgItemText(D::IDC_OTHER, "1");
         },
         "", {{"S7", "3,0,5,2,1/0,F"}}},
        // The year chosen applies to staff as well, and stays while the
        // combo is disabled.
        {"staff of year 7", 0,
         [](D& dlg) {
             // Students is clicked on only to make the year combo usable, then clicked off again.
             // F7 is changed and F0, staff without that year, is not.
             Click(dlg, D::IDC_STUDENTS);
             Select(dlg, D::IDC_YEAR, "7");
             Click(dlg, D::IDC_STUDENTS);
             Click(dlg, D::IDC_STAFF);
             dlg.SetDlgItemText(D::IDC_LIMIT1, "4");
         },
         "", {{"F7", "4,0,0,0,0/0,F"}}},
        {"renewal limits with the restriction, category B", 0,
         [](D& dlg) {
             // No year is chosen, and F7 is left out although he is staff in category B, because
             // his year is 7. I0 fails on type and E9 on category. Only the renewal fields are
             // written; the five loan limits keep 9999.
             Click(dlg, D::IDC_STAFF);
             Click(dlg, D::IDC_EXTERNAL);
             Click(dlg, D::IDC_RENEWAL_LIMITS);
             EXPECT_TRUE(dlg.GetDlgItem(D::IDC_RESTRICTION)->IsWindowEnabled());
             Select(dlg, D::IDC_CATEGORY, "B");
             dlg.SetDlgItemText(D::IDC_RENEWAL, "4");
             Click(dlg, D::IDC_RESTRICTION);
         },
         "", {{"F0", "9999,9999,9999,9999,9999/4,T"}, {"E0", "9999,9999,9999,9999,9999/4,T"}}},
        // No year combo: every staff member, whatever his year; the one
        // held elsewhere is passed over.
        {"no scholastic years, staff", 0x20,
         [](D& dlg) {
             // Both F0 and F7 match here, but F7 is locked, so only F0 is written.
             EXPECT_FALSE(dlg.GetDlgItem(D::IDC_YEAR)->IsWindowVisible());
             Click(dlg, D::IDC_STAFF);
             dlg.SetDlgItemText(D::IDC_OTHER, "6");
         },
         "F7", {{"F0", "0,0,0,0,6/0,F"}}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CTestLibrary library;
        CQorControl::m_sParams.SetSpecTerm(0, "Fiction");
        CQorControl::m_sParams.SetSpecTerm(1, "Non-fiction");
        CQorControl::m_sParams.SetSpecTerm(2, "Reference");
        CQorControl::m_sParams.SetSpecTerm(3, " ");
        CQorControl::m_sParams.SetSpecTerm(4, "Other");
        library.AddBorrowerCategory("A");
        library.AddBorrowerCategory("B", "Staff");
        // The borrowers form near misses: S7 and S8 differ only in year, as do F7 and F0; E0 and
        // E9 differ only in category; I0 differs from F0 and E0 only in type.
        for (const auto& [pszBarcode, pszType, pszYear, pszCat] :
             std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
                 {"S7", "D", "7", "A"}, {"S8", "D", "8", "A"}, {"F7", "F", "7", "B"}, {"F0", "F", "", "B"},
                 {"E0", "E", "", "B"}, {"I0", "I", "", "B"}, {"E9", "E", "", "A"}})
            library.AddBorrower(pszBarcode, {{"INTEXT", pszType}, {"SCHYEAR_CODE", pszYear}, {"BORRCAT", pszCat}});
        for (const char* pszYear : {"7", "8"})
        {
            CLSchyr years;
            CTestLibrary::AddRecord(years, {{"CODE", pszYear}, {"DESC", "Year"}, {"NEXT", pszYear}}, {});
        }
        // The expected map starts from what is stored now, then takes the case's changes over it.
        std::map<std::string, std::string> mapExpected = EachBorrower(Limits);
        for (auto& [strBarcode, strLimits] : mapExpected)
            EXPECT_EQ(strLimits, kUntouched);
        for (const auto& [strBarcode, strLimits] : c.mapChanged)
            mapExpected[strBarcode] = strLimits;

        // The build number is static, so it is put back below. The checks in between are EXPECTs,
        // which do not return early and skip that step.
        const unsigned nWas = CQorComponent::m_nCurrentBuild;
        CQorComponent::m_nCurrentBuild = c.nBuild;
        {
            // The lock lasts for this block only: it is held throughout the dialog's run and gone
            // before the results are read.
            CHeldBorrower held(c.pszHeld);
            // Makes the message box count after the run belong to this case alone.
            m_user.ClearRecords();
            if (*c.pszHeld)
                m_user.ExpectMessageBox(PassedOver(c.pszHeld), IDOK, "Limits", MB_OK | MB_ICONEXCLAMATION);
            RunDialog<D>(D::IDD, [&](D& dlg) {
                EXPECT_EQ(dlg.GetDlgItemText(D::IDC_LABEL1), "Fiction");
                EXPECT_FALSE(dlg.GetDlgItem(D::IDC_LIMIT4)->IsWindowVisible());
                // With nothing chosen OK is disabled; the choices of the case must enable it.
                EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                c.fnChoose(dlg);
                EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                Click(dlg, IDOK);
                // Enabled again, the year combo too, Students or not.
                EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                EXPECT_TRUE(dlg.GetDlgItem(D::IDC_YEAR)->IsWindowEnabled());
            });
        }
        CQorComponent::m_nCurrentBuild = nWas;
        EXPECT_EQ(EachBorrower(Limits), mapExpected);
        EXPECT_EQ(m_user.MessageBoxCount(), *c.pszHeld ? 1u : 0u) << "a borrower held elsewhere is named";
    }
}

// A category with default limits fills the five edits, the hidden one too.
TEST_F(CLimitsChangeDlgTest, ACategoryWithDefaultLimitsFillsTheEdits)
{
    CTestLibrary library;
    // Only the first special term is set here, and the second edit is expected to be hidden. The
    // loop below still finds a limit in it.
    CQorControl::m_sParams.SetSpecTerm(0, "Fiction");
    library.AddBorrowerCategory("C", "Class",
                                {{"DEFLIMITS", "T"},
                                 {"LOANLIMIT1", "1"},
                                 {"LOANLIMIT2", "2"},
                                 {"LOANLIMIT3", "3"},
                                 {"LOANLIMIT4", "4"},
                                 {"LOANLIMIT5", "5"}});
    RunDialog<D>(D::IDD, [](D& dlg) {
        EXPECT_FALSE(dlg.GetDlgItem(D::IDC_LIMIT2)->IsWindowVisible());
        Select(dlg, D::IDC_CATEGORY, "C");
        // Term 0 expects "1" from LOANLIMIT1, and so on to term 4 with "5", so two limits swapped
        // would be noticed.
        for (int nTerm = 0; nTerm < 5; ++nTerm)
            EXPECT_EQ(dlg.GetDlgItemText(D::s_anLimitEdits[nTerm]), std::to_string(nTerm + 1));
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        screencheck::Show(pWindow);
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
    });
}

// A change whose borrower log cannot be opened writes nobody and says
// nothing; the log is closed all the same, so the next change writes.
TEST_F(CLimitsChangeDlgTest, AChangeAfterALogThatFailedWrites)
{
    Library().AddBorrower("F0", {{"INTEXT", "F"}});
    RunDialog<D>(D::IDD, [](D& dlg) {
        Click(dlg, D::IDC_STAFF);
        dlg.SetDlgItemText(D::IDC_LIMIT1, "2");
        // The failure is switched on for the first OK only. The setting is static and must be
        // switched off again, or the second change would fail as well.
        CDBView::FailLogOpensForTest("LBorrow", 1);
        Click(dlg, IDOK);
        CDBView::FailLogOpensForTest("LBorrow", 0);
        EXPECT_EQ(EachBorrower(Limits).at("F0"), kUntouched);
        // The same dialog is used again with its choices kept: the first edit writes 2 and the
        // untouched ones 0.
        Click(dlg, IDOK);
        EXPECT_EQ(EachBorrower(Limits).at("F0"), "2,0,0,0,0/0,F");
    });
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

} // namespace

} // namespace limitschangedlgtest
