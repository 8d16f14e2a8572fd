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
    void SetUp() override
    {
        m_pProcessor = std::make_unique<CLoadedModule>(KEL256_MODULE_DIR, "Kel402");
        m_pOutputs = std::make_unique<CLoadedModule>(KEL256_MODULE_DIR, "Kel406");
        ASSERT_TRUE(m_pProcessor->IsLoaded()) << m_pProcessor->GetError();
        ASSERT_TRUE(m_pOutputs->IsLoaded()) << m_pOutputs->GetError();
        CMenuComponents::RegisterModule("Kel256", &GetMenuComponent);
    }
    void TearDown() override { CMenuComponents::UnregisterModule(&GetMenuComponent); }

    std::string Pdf(const char* pszName) { return (std::filesystem::path(m_library.GetHome()) / pszName).string(); }

    // Runs component pszNumber with fnScript on its dialog; the PDF's lines.
    std::vector<std::string> Print(const char* pszNumber, const std::string& strPdf,
                                   const std::function<void(CQorDlg*)>& fnScript)
    {
        CScriptedPrinter printer;
        printer.PrintToPdf(strPdf).AcceptSetup();
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent(pszNumber));
        EXPECT_NE(pComponent, nullptr);
        if (!pComponent)
            return {};
        pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
        m_user.OnModal(IDD_BORRLIST, [&](CWnd* pWnd) -> INT_PTR {
            fnScript(static_cast<CQorDlg*>(pWnd));
            return IDCANCEL;
        });
        EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
        for (const auto& box : m_user.MessageBoxes())
            ADD_FAILURE() << "unexpected message: " << box.strText;
        return FoldedLines(RunTool("pdftotext -layout '" + strPdf + "' - 2>&1"));
    }

    static void Choose(CQorDlg* pDlg, std::initializer_list<int> ids, const char* pszLayout)
    {
        for (int nID : ids)
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        GetDlgItemAs<CReportCombo>(pDlg, IDC_256_FORMAT)->ChooseLayout(pszLayout);
        GetDlgItemAs<CButton>(pDlg, IDC_256_PRINT)->Click();
    }

    std::unique_ptr<CLoadedModule> m_pProcessor;
    std::unique_ptr<CLoadedModule> m_pOutputs;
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
const SListed s_aFixture[] = {
    {"A1", "D", "ADAMS", "Amy", "7A"}, {"A2", "D", "BAKER", "Ben", "7B"}, {"B1", "F", "CLARK", "Cal", "7CX"},
    {"B2", "E", "DAVIS", "Dot", "7D"}, {"C1", "", "EVANS", "Eve", "7A"},  {"C2", "I", "", "", ""},
};

} // namespace

TEST_F(C256EndToEndTest, BorrowersByRollClass)
{
    const std::string strPdf = Pdf("byroll.pdf");
    const std::vector<std::string> vecLines = Print("256", strPdf, [](CQorDlg* pDlg) {
        Choose(pDlg, {IDC_256_STUDENT, IDC_256_STAFF, IDC_256_ALL, IDC_256_CONTACT_ALL}, "02");
    });
    // Students and staff, grouped by roll class, each class's members by name.
    std::map<std::string, std::set<std::pair<std::string, std::string>>> mapClasses;
    for (const SListed& b : s_aFixture)
        if (std::string(b.pszType) == "D" || std::string(b.pszType) == "F")
            mapClasses[b.pszRoll].insert({std::string(b.pszSurname) + " " + b.pszGiven, b.pszBarcode});
    std::vector<std::string> vecWant = {"Borrowers by Roll Class 01/05/2024", "All records",
                                        "Including Students, Staff"};
    for (const auto& [strClass, setMembers] : mapClasses)
    {
        vecWant.push_back("Roll class " + strClass);
        for (const auto& [strName, strBarcode] : setMembers)
            vecWant.push_back(strBarcode + " " + strName);
    }
    EXPECT_EQ(vecLines, vecWant) << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
}

TEST_F(C256EndToEndTest, BorrowersInNameOrderWithNameAndAddress)
{
    const std::string strPdf = Pdf("byname.pdf");
    const std::vector<std::string> vecLines = Print("256", strPdf, [](CQorDlg* pDlg) {
        Choose(pDlg, {IDC_256_STUDENT, IDC_256_STAFF, IDC_256_EXTERNAL, IDC_256_ALL, IDC_256_CONTACT_ALL}, "01");
    });
    const std::vector<std::string> vecWant = {
        "Borrower List 01/05/2024",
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
    EXPECT_EQ(vecLines, vecWant) << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
}

TEST_F(C256EndToEndTest, TheExportPrintsFromItsOwnTablesBesideAnOpenBorrowerList)
{
    CPermission permission;
    permission.SetRights(CPermission::RightAll);
    CBorrowerListDlg list(kBorrowerListPrefix, nullptr, &permission);
    ASSERT_TRUE(list.Create());
    const std::string strPdf = Pdf("export.pdf");
    const std::vector<std::string> vecLines = Print("1256", strPdf, [](CQorDlg* pDlg) {
        EXPECT_EQ(CText(pDlg->GetWindowTextString()), CText("Borrower Details Export: Utilities: System: Kel"));
        Choose(pDlg, {IDC_256_STAFF, IDC_256_EXTERNAL, IDC_256_ALL, IDC_256_CONTACT_ALL}, "01");
    });
    const std::vector<std::string> vecWant = {
        "Borrower Details Export 01/05/2024",
        "All records",
        "Including Staff, External",
        "B1 CLARK Cal F 7CX 10 01/03/2025",
        "B2 DAVIS Dot E 7D 11 5 Low Rd Eastside Shelbyville 4100",
    };
    EXPECT_EQ(vecLines, vecWant) << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
    // The borrower list's own tables are still there.
    EXPECT_TRUE(list.GetGroupTable()->IsOpen());
    EXPECT_EQ(list.GetGroupTable()->GetName().str().substr(0, 8), "LBORRWL1");
    list.DestroyWindow();
}

TEST_F(C256EndToEndTest, BothMenuEntriesOpenTheDialogWithTheirLayouts)
{
    CMenuEntryRunner runner(KEL256_MODULE_DIR, "Kel256", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    struct SEntry
    {
        const char* pszMenu;
        const char* pszSubmenu;
        const char* pszItem;
        std::vector<std::string> vecLayouts;
    };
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
        std::vector<std::string> vecLayouts;
        m_user.OnModal(IDD_BORRLIST, [&](CWnd* pWnd) -> INT_PTR {
            auto* pFormats = GetDlgItemAs<CComboBox>(static_cast<CQorDlg*>(pWnd), IDC_256_FORMAT);
            for (int i = 0; i < pFormats->GetCount(); ++i)
            {
                CText str;
                pFormats->GetLBText(i, str);
                vecLayouts.push_back(str.str());
            }
            return IDCANCEL;
        });
        EXPECT_TRUE(runner.Run(e.pszMenu, e.pszSubmenu, e.pszItem));
        EXPECT_EQ(vecLayouts, e.vecLayouts);
    }
}
