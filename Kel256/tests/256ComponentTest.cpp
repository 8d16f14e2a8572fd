// Components 256 and 1256 as the host sees them, and both reports end to
// end: a component opened, the inputs set by the script, printed through a
// shipped layout to a PDF file whose text holds the borrowers.
#include "BorrowerFixture.h"
#include "testing/Tool.h"

#include "1256Component.h"
#include "256Component.h"
#include "BorrowerListDlg.h"
#include "Kel256Ids.h"
#include "LBorrLst.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/MenuEntryRunner.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel256test;

TEST(C256ComponentTest, TheModulesTwoComponents)
{
    // The rows follow the indexes of GetMenuComponent: 0 must give component 256 and 1 must give
    // 1256, each with its two menu places.
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "256",
                     .nEntryIndex = 0,
                     .vecAliases = {{"Reports", "Circulation Lists", "Borrower", 5},
                                    {"Circulation", "Lists", "Borrower", 5}}},
                    {.pszNumber = "1256",
                     .nEntryIndex = 1,
                     .vecAliases = {{"System", "Utilities", "Borrower Details Export", 25},
                                    {"Reports", "Circulation Reports", "Borrower Details Export", 24}}}},
                   2);
}

namespace
{

class C256EndToEndTest : public CBorrowerFixture
{
protected:
    // Runs component pszNumber with fnScript on its dialog.
    void Print(const char* pszNumber, const std::function<void(CQorDlg*)>& fnScript)
    {
        // The handler has to be in place before the component runs, since the dialog is modal. It
        // plays the whole script and then answers IDCANCEL, which ends the dialog.
        m_user.OnModal(IDD_BORRLIST, [&](CWnd* pWnd) -> INT_PTR {
            fnScript(static_cast<CQorDlg*>(pWnd));
            return IDCANCEL;
        });
        RunReportComponent("Kel256", &GetMenuComponent, pszNumber);
        // A report that could not be printed must not pass unnoticed behind a message box.
        ExpectNoMessageBoxes(m_user);
    }

    // Clicks the given buttons as a user would, then picks the layout, then prints. The order
    // matters: Print takes the choices as they stand at that moment.
    static void Choose(CQorDlg* pDlg, std::initializer_list<int> ids, const char* pszLayout)
    {
        for (int nID : ids)
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        GetDlgItemAs<CReportCombo>(pDlg, IDC_256_FORMAT)->ChooseLayout(pszLayout);
        GetDlgItemAs<CButton>(pDlg, IDC_256_PRINT)->Click();
    }
};

// The fixture's borrowers as the reports should list them.
struct SListed
{
    const char* pszBarcode;
    const char* pszType;
    const char* pszSurname;
    const char* pszGiven;
    const char* pszRoll;
};
// C1 has a roll class but no type, so no choice of type boxes lists it. C2 is an institution with
// neither name nor roll class.
const SListed s_aFixture[] = {
    {"A1", "D", "ADAMS", "Amy", "7A"}, {"A2", "D", "BAKER", "Ben", "7B"}, {"B1", "F", "CLARK", "Cal", "7CX"},
    {"B2", "E", "DAVIS", "Dot", "7D"}, {"C1", "", "EVANS", "Eve", "7A"},  {"C2", "I", "", "", ""},
};

} // namespace

TEST_F(C256EndToEndTest, BorrowersByRollClass)
{
    CPdfReport report(KEL256_MODULE_DIR, m_library, "byroll.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    bool bReadyAfter = false;
    Print("256", [&](CQorDlg* pDlg) {
        Choose(pDlg, {IDC_256_STUDENT, IDC_256_STAFF, IDC_256_ALL, IDC_256_CONTACT_ALL}, "02");
        // Read inside the script, while the dialog still exists; the result is checked after Print
        // returns.
        bReadyAfter = pDlg->GetDlgItem(IDC_256_PRINT)->IsWindowEnabled() &&
                      GetDlgItemAs<CReportCombo>(pDlg, IDC_256_FORMAT)->GetSelectedNumber() == CText("02");
    });
    EXPECT_TRUE(bReadyAfter) << "the list is ready to print again, its layout chosen";
    const std::vector<std::string> vecLines = report.Lines();
    // Students and staff, grouped by roll class, each class's members by name.
    std::map<std::string, std::set<std::pair<std::string, std::string>>> mapClasses;
    // The expectation is worked out from the fixture: the map sorts the classes and the set sorts
    // each class by name. This gives 7A with A1, 7B with A2 and 7CX with B1. Both sort by plain
    // character order, so a new class such as 10A would come before 7A here, whatever order the
    // index gives.
    for (const SListed& b : s_aFixture)
        if (std::string(b.pszType) == "D" || std::string(b.pszType) == "F")
            mapClasses[b.pszRoll].insert({std::string(b.pszSurname) + " " + b.pszGiven, b.pszBarcode});
    std::vector<std::string> vecWant = {"Borrowers by Roll Class 01/05/2024 Page 1", "All records",
                                        "Including Students, Staff"};
    for (const auto& [strClass, setMembers] : mapClasses)
    {
        vecWant.push_back("Roll class " + strClass);
        // The pair holds the name first so that the set sorts by it, while the report prints the
        // barcode first.
        for (const auto& [strName, strBarcode] : setMembers)
            vecWant.push_back(strBarcode + " " + strName);
    }
    EXPECT_EQ(vecLines, vecWant) << report.Text();
}

TEST_F(C256EndToEndTest, BorrowersInNameOrderWithNameAndAddress)
{
    CPdfReport report(KEL256_MODULE_DIR, m_library, "byname.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    Print("256", [](CQorDlg* pDlg) {
        Choose(pDlg, {IDC_256_STUDENT, IDC_256_STAFF, IDC_256_EXTERNAL, IDC_256_ALL, IDC_256_CONTACT_ALL}, "01");
    });
    const std::vector<std::string> vecLines = report.Lines();
    // Name and address are columns side by side, so a text line can hold the second line of both:
    // "C/- Amy ADAMS Unit 3" is B1's master next to B1's address. A2 has no address and takes one
    // line. C1 has no type and C2 is an institution, which was not chosen, so the count is 4.
    const std::vector<std::string> vecWant = {
        "Borrower List 01/05/2024 Page 1",
        "All records",
        "Including Students, Staff, External",
        "Barcode Name Address",
        "A1 Amy ADAMS 12 High St",
        "Unit 3",
        "Northside Springfield 4000",
        "A2 Ben BAKER",
        "B1 Cal CLARK 12 High St",
        "C/- Amy ADAMS Unit 3",
        "Northside Springfield 4000",
        "B2 Dot DAVIS 5 Low Rd",
        "C/- Dot DAVIS Eastside Shelbyville 4100",
        "Borrowers 4",
    };
    EXPECT_EQ(vecLines, vecWant) << report.Text();
}

TEST_F(C256EndToEndTest, TheExportPrintsFromItsOwnTablesBesideAnOpenBorrowerList)
{
    // Declared before the dialog, which is given its address, so that it is destroyed after it.
    CPermission permission;
    permission.SetRights(CPermission::RightAll);
    // This dialog stays open with its tables made while the export creates, fills and erases its
    // own.
    CBorrowerListDlg list(kBorrowerListPrefix, nullptr, &permission);
    ASSERT_TRUE(list.Create());
    CPdfReport report(KEL256_MODULE_DIR, m_library, "export.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    Print("1256", [](CQorDlg* pDlg) {
        // The caption runs from the item outwards: item, submenu, menu, product.
        EXPECT_EQ(CText(pDlg->GetWindowTextString()), CText("Borrower Details Export: Utilities: System: Kel"));
        Choose(pDlg, {IDC_256_STAFF, IDC_256_EXTERNAL, IDC_256_ALL, IDC_256_CONTACT_ALL}, "01");
    });
    const std::vector<std::string> vecLines = report.Lines();
    // Each borrower is one line: barcode, surname, given name, type, roll class, year, then expiry
    // and address where there are any. B1 shows an expiry and no address, B2 an address and no
    // expiry.
    const std::vector<std::string> vecWant = {
        "Borrower Details Export 01/05/2024 Page 1",
        "All records",
        "Including Staff, External",
        "B1 CLARK Cal F 7CX 10 01/03/2025",
        "B2 DAVIS Dot E 7D 11 5 Low Rd Eastside Shelbyville 4100",
    };
    EXPECT_EQ(vecLines, vecWant) << report.Text();
    // The borrower list's own tables are still there.
    EXPECT_TRUE(list.GetGroupTable()->IsOpen());
    // Eight characters cover the "L", the six of the prefix and the table's number, leaving out
    // the ending.
    EXPECT_EQ(list.GetGroupTable()->GetName().str().substr(0, 8), "LBORRWL1");
    list.DestroyWindow();
}

TEST_F(C256EndToEndTest, BothMenuEntriesOpenTheDialogWithTheirLayouts)
{
    // Starts from the menu texts, as the host's user does, where the tests above pass
    // GetMenuComponent directly.
    CMenuEntryRunner runner(KEL256_MODULE_DIR, "Kel256", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    struct SEntry
    {
        const char* pszMenu;
        const char* pszSubmenu;
        const char* pszItem;
        std::vector<std::string> vecLayouts;
    };
    // Both places of a component must offer the same layouts, as these depend on the prefix and
    // not on the menu: three for BORRWL, one for BORRWB.
    for (const SEntry& e : std::initializer_list<SEntry>{
             {"Reports", "Circulation Lists", "Borrower",
              {"01 Borrowers in name order", "02 Borrowers by roll class", "03 Periodical circulation lists"}},
             {"Circulation", "Lists", "Borrower",
              {"01 Borrowers in name order", "02 Borrowers by roll class", "03 Periodical circulation lists"}},
             {"System", "Utilities", "Borrower Details Export", {"01 Borrower details, one borrower a line"}},
             {"Reports", "Circulation Reports", "Borrower Details Export",
              {"01 Borrower details, one borrower a line"}}})
    {
        SCOPED_TRACE(e.pszItem);
        // New for each entry, so a dialog that does not open leaves the list empty and the
        // comparison below fails.
        std::vector<std::string> vecLayouts;
        m_user.OnModal(IDD_BORRLIST, [&](CWnd* pWnd) -> INT_PTR {
            auto* pFormats = GetDlgItemAs<CComboBox>(static_cast<CQorDlg*>(pWnd), IDC_256_FORMAT);
            // Copied out here because the combo is gone once the handler has ended the dialog.
            vecLayouts = ComboEntries(*pFormats);
            return IDCANCEL;
        });
        EXPECT_TRUE(runner.Run(e.pszMenu, e.pszSubmenu, e.pszItem));
        EXPECT_EQ(vecLayouts, e.vecLayouts);
    }
}
