// The delete global change: by year and by expiry date over a library whose
// borrowers have current loans, fines above 0, fines of 0, reservations
// and bookings; the kept borrowers listed by name, the others gone with
// their records; a borrower held locked elsewhere; an expiry date that does
// not read as a date; and the printout of the kept borrowers through the
// menu entry, with the shipped layout, to a PDF file.
#include "circfiles/DeleteBorrowerDlg.h"

#include "DeskPrintSupport.h"
#include "GlobalChangeTestSupport.h"

#include "VUMAX32/LBooking.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LReserve.h"
#include "VUMAX32/LSchyr.h"
#include "outside/ReportPrinter.h"
#include "testing/LoadedModule.h"
#include "testing/MenuEntryRunner.h"
#include "testing/PdfReport.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedPrinter.h"

#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>
#include <vector>

namespace
{

using namespace globalchangetest;
using D = CDeleteBorrowerDlg;

class CDeleteBorrowerDlgTest : public CGlobalChangeTest
{
protected:
    // Years 7 and 8. Students of year 7: L7 with a current loan, F7 owing
    // 5.00, Z7 whose fine is paid, R7 with a reservation and a booking, P7
    // with nothing; S8 a student of year 8, T7 staff of year 7. Expiring
    // on 30 June 2026: XF staff, XE external, XI an institution, XS a
    // student; XL staff a day later.
    static void Build(CTestLibrary& library)
    {
        for (const char* pszYear : {"7", "8"})
        {
            CLSchyr years;
            CTestLibrary::AddRecord(years, {{"CODE", pszYear}, {"DESC", CText("Year ") + pszYear}, {"NEXT", pszYear}},
                                    {});
        }
        const CText strJune30 = CTestLibrary::Day(30, 6, 2026);
        for (const auto& [pszBarcode, pszType, pszYear, strExpiry] :
             std::vector<std::tuple<const char*, const char*, const char*, CText>>{
                 {"L7", "D", "7", ""}, {"F7", "D", "7", ""}, {"Z7", "D", "7", ""}, {"R7", "D", "7", ""},
                 {"P7", "D", "7", ""}, {"S8", "D", "8", ""}, {"T7", "F", "7", ""}, {"XF", "F", "", strJune30},
                 {"XE", "E", "", strJune30}, {"XI", "I", "", strJune30}, {"XS", "D", "9", strJune30},
                 {"XL", "F", "", CTestLibrary::Day(1, 7, 2026)}})
        {
            CFieldValues values = {
                {"INTEXT", pszType}, {"SCHYEAR_CODE", pszYear}, {"SURNAME", CText("Name") + pszBarcode}};
            if (!strExpiry.IsEmpty())
                values.push_back({"EXPIRY", strExpiry});
            library.AddBorrower(pszBarcode, values);
        }
        library.AddTitle("T1", "The borrowed title");
        library.AddCopy("C1", "T1");
        library.AddLoan("C1", "L7", CDate(1, 7, 2026));
        library.AddFine("F7", "5.00", {{"DESC", "Overdue fine"}});
        library.AddFine("Z7", "5.00", {{"CREDIT", "5.00"}});
        library.AddFine("XE", "0.00");
        library.AddReservation("R7", "T1");
        CLBooking bookings;
        CTestLibrary::AddRecord(
            bookings, {{"BORRCODE", "R7"}, {"BARCODE", "C1"}, {"BOOKDATE", CTestLibrary::Day(1, 8, 2026)}}, {});
    }

    static std::set<std::string> Barcodes()
    {
        std::set<std::string> set;
        for (const auto& [strBarcode, str] : EachBorrower([](CLBorrow&) { return std::string(); }))
            set.insert(strBarcode);
        return set;
    }

    // How many records of a table name the borrower pszBarcode in BORRCODE.
    template <typename TTable>
    static int Owned(const char* pszBarcode)
    {
        TTable table;
        EXPECT_TRUE(table.Use(0, 1));
        int nCount = 0;
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            nCount += table.GetString("BORRCODE") == pszBarcode ? 1 : 0;
        return nCount;
    }

    static std::vector<std::string> Kept(D& dlg)
    {
        std::vector<std::string> vec;
        auto* pList = GetDlgItemAs<CListBox>(&dlg, D::IDC_KEPT);
        for (int i = 0; i < pList->GetCount(); ++i)
        {
            CText str;
            pList->GetText(i, str);
            vec.push_back(str.str());
        }
        return vec;
    }

    static void SetExpiry(D& dlg, const char* pszText)
    {
        dlg.SetDlgItemText(D::IDC_EXPIRY, pszText);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_EXPIRY, EN_CHANGE), 0);
    }
};

TEST_F(CDeleteBorrowerDlgTest, DeletesTheChosenBorrowersAndListsTheKept)
{
    const struct
    {
        const char* pszName;
        std::function<void(D&)> fnChoose;
        const char* pszHeld;
        std::vector<std::string> vecKept; // names, in the list's order
        std::set<std::string> setGone;
        const char* pszCriteria;
    } aCases[] = {
        // A loan or fines above 0 keep a student; fines of 0, reservations
        // and bookings do not.
        {"students of year 7",
         [](D& dlg) {
             Click(dlg, D::IDC_BY_YEAR);
             Click(dlg, D::IDC_STUDENTS);
             EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
             EXPECT_FALSE(dlg.GetDlgItem(D::IDC_STAFF)->IsWindowEnabled());
             Select(dlg, D::IDC_YEAR, "7");
         },
         "", {"NameF7, Given", "NameL7, Given"}, {"Z7", "R7", "P7"}, "Students in scholastic year 7  Year 7"},
        {"students of year 7, one held elsewhere",
         [](D& dlg) {
             Click(dlg, D::IDC_BY_YEAR);
             Click(dlg, D::IDC_STUDENTS);
             Select(dlg, D::IDC_YEAR, "7");
         },
         // Held elsewhere, P7 stays, and is listed with those kept.
         "P7", {"NameF7, Given", "NameL7, Given", "NameP7, Given"}, {"Z7", "R7"},
         "Students in scholastic year 7  Year 7"},
        // Only staff and externals whose membership expires on the date;
        // XE's fine of 0 keeps nobody.
        {"staff and externals expiring on 30 June",
         [](D& dlg) {
             Click(dlg, D::IDC_BY_EXPIRY);
             Click(dlg, D::IDC_STAFF);
             Click(dlg, D::IDC_EXTERNAL);
             EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
             SetExpiry(dlg, "30/06/2026");
         },
         "", {}, {"XF", "XE"}, "Includes: Staff External borrowers\nwith expiry date 30/06/2026"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CTestLibrary library;
        Build(library);
        std::set<std::string> setExpected;
        for (const std::string& strBarcode : Barcodes())
            if (!c.setGone.count(strBarcode))
                setExpected.insert(strBarcode);
        {
            CHeldBorrower held(c.pszHeld);
            RunDialog<D>(D::IDD, [&](D& dlg) {
                EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                EXPECT_FALSE(dlg.GetDlgItem(D::IDC_YEAR)->IsWindowEnabled());
                EXPECT_FALSE(dlg.GetDlgItem(D::IDC_STUDENTS)->IsWindowEnabled());
                c.fnChoose(dlg);
                ASSERT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
                Click(dlg, IDOK);
                EXPECT_EQ(Kept(dlg), c.vecKept);
                EXPECT_EQ(dlg.GetDlgItem(D::IDC_PRINT)->IsWindowEnabled(), !c.vecKept.empty());
                EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "Close");
                EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->IsWindowEnabled());
                EXPECT_FALSE(dlg.GetDlgItem(D::IDC_BY_YEAR)->IsWindowEnabled());
                EXPECT_EQ(dlg.Retrieve("CRITERIA"), c.pszCriteria);
            });
        }
        EXPECT_EQ(Barcodes(), setExpected);
        EXPECT_EQ(m_user.MessageBoxCount(), 0u);
        // What was the deleted borrowers' goes with them; the kept keep theirs.
        EXPECT_EQ(Owned<CLReserve>("R7"), c.setGone.count("R7") ? 0 : 1);
        EXPECT_EQ(Owned<CLBooking>("R7"), c.setGone.count("R7") ? 0 : 1);
        EXPECT_EQ(Owned<CLFineled>("Z7"), c.setGone.count("Z7") ? 0 : 1);
        EXPECT_EQ(Owned<CLFineled>("F7"), 1);
    }
}

// A date that does not read as a date keeps Delete disabled, and a delete
// forced all the same removes nobody.
TEST_F(CDeleteBorrowerDlgTest, AnUnreadableExpiryDateDeletesNothing)
{
    Build(Library());
    const std::set<std::string> setBefore = Barcodes();
    RunDialog<D>(D::IDD, [&](D& dlg) {
        Click(dlg, D::IDC_BY_EXPIRY);
        Click(dlg, D::IDC_STAFF);
        SetExpiry(dlg, "31/02/2026");
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        // The button forced on: the deletion still chooses nobody.
        dlg.GetDlgItem(IDOK)->EnableWindow(TRUE);
        Click(dlg, IDOK);
        EXPECT_TRUE(Kept(dlg).empty());
        EXPECT_FALSE(dlg.GetDlgItem(D::IDC_PRINT)->IsWindowEnabled());
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        screencheck::Show(pWindow);
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
    });
    EXPECT_EQ(Barcodes(), setBefore);
}

// Through the menu entry: the students of year 7 deleted, then the kept
// printed with the shipped layout; the PDF names them under the criteria.
TEST_F(CDeleteBorrowerDlgTest, MenuEntryDeletesAndPrintsTheKeptToPdf)
{
    Build(Library());
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    deskprinttest::CopyLayout(Library().GetHome(), "STULOR01.ZMT", "STULOR01.ZMT");
    const std::string strPdf = (std::filesystem::path(Library().GetHome()) / "kept.pdf").string();
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf).AcceptSetup();
    CReportPrinter::Register();

    CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    CText strCriteria;
    bool bOpened = false;
    m_user.OnModal(D::IDD, [&](CWnd* pWnd) -> INT_PTR {
        bOpened = true;
        auto& dlg = *static_cast<D*>(pWnd);
        Click(dlg, D::IDC_BY_YEAR);
        Click(dlg, D::IDC_STUDENTS);
        Select(dlg, D::IDC_YEAR, "7");
        Click(dlg, IDOK);
        EXPECT_EQ(Kept(dlg), (std::vector<std::string>{"NameF7, Given", "NameL7, Given"}));
        strCriteria = dlg.Retrieve("CRITERIA");
        Click(dlg, D::IDC_PRINT);
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Circulation", "Global Change", "Delete"));
    ASSERT_TRUE(bOpened);
    ExpectNoMessageBoxes(m_user);

    EXPECT_EQ(strCriteria, "Students in scholastic year 7  Year 7");
    const std::vector<std::string> lines = deskprinttest::PdfLines(strPdf);
    std::string strText;
    for (const std::string& s : lines)
        strText += s + "\n";
    for (const char* psz : {"Students in scholastic year 7", "NameF7, Given", "NameL7, Given", "The borrowed title",
                            "Overdue fine"})
        EXPECT_NE(strText.find(psz), std::string::npos) << psz << "\n" << strText;
    for (const char* psz : {"NameZ7", "NameP7", "NameS8"})
        EXPECT_EQ(strText.find(psz), std::string::npos) << psz << "\n" << strText;
}

} // namespace
