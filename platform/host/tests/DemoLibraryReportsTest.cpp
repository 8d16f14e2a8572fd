// Every report of the menus prints from the demo library: each report
// component, opened by its number from the built modules on a freshly built
// demo library with the shipped layouts, is given what a user would type
// (dates, a message, which borrowers, a location in a collection), printed
// to a PDF file, and the file holds at least a page with the demo's own
// words on it, never "Nothing to print".
#include "DemoReports.h"
#include "HostTestSupport.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "testing/DemoLibrary.h"
#include "testing/Library.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

using namespace hosttest;
namespace fs = std::filesystem;

namespace
{

// A control of the dialog by its template id.
CWnd& Item(CReportDlg& dlg, int nID)
{
    CWnd* pWnd = dlg.GetDlgItem(nID);
    if (!pWnd)
        throw std::runtime_error("no control " + std::to_string(nID));
    return *pWnd;
}

void Click(CReportDlg& dlg, int nID)
{
    CButton* pButton = GetDlgItemAs<CButton>(&dlg, nID);
    if (!pButton)
        throw std::runtime_error("no button " + std::to_string(nID));
    pButton->Click();
}

// Checks or clears a check box, as a click does when it is not so already.
void Tick(CReportDlg& dlg, int nID, bool bChecked = true)
{
    CButton* pButton = GetDlgItemAs<CButton>(&dlg, nID);
    if (!pButton)
        throw std::runtime_error("no check box " + std::to_string(nID));
    if ((pButton->GetCheck() == BST_CHECKED) != bChecked)
        pButton->Click();
}

void Type(CReportDlg& dlg, int nID, const CText& strText)
{
    (void)Item(dlg, nID);
    dlg.SetDlgItemText(nID, strText.c_str());
}

// A date as the date edits take it, nDays from today.
CText Day(long nDays)
{
    return (CDate::GetSysDate() + nDays).Export(-2);
}

// The button that prints: captioned "Print", else the default button.
CButton* PrintButton(CReportDlg& dlg)
{
    if (CButton* pPrint = dlg.GetPrintButton())
        return pPrint;
    CDlgTemplate tpl;
    if (!CDlgTemplate::Find(dlg.GetTemplateID(), tpl))
        return nullptr;
    for (const DLGITEM* p = tpl.pItems; p < tpl.pItems + tpl.nItems; ++p)
        if (p->nKind == DLG_BUTTON && (p->dwStyle & BS_DEFPUSHBUTTON))
            return GetDlgItemAs<CButton>(&dlg, p->nID);
    return nullptr;
}

using FillFn = std::function<void(CReportDlg&)>;

// What a user gives each dialog that waits for typing, by the ids of its
// template's controls; the dialogs that open ready need nothing.
const struct SReport
{
    const char* pszNumber;
    const char* pszModule;
    const char* pszShows;  // words of the demo the printed report holds
    FillFn fnFill;
    const char* pszHides = nullptr;  // words it must not hold
} s_aReports[] = {
    {"174", "Kel174", "Female",
     [](CReportDlg& dlg) {
         Type(dlg, 20000, Day(-60));  // loan dates from
         Type(dlg, 20001, Day(0));    // to
         Tick(dlg, 20003);            // loans
     }},
    {"178", "Kel178", "Dinosaurs", {}},
    {"192", "Kel192", "Rivers of the world",
     [](CReportDlg& dlg) { Type(dlg, 19286, "Please send these soon."); }},  // the message to print
    {"1192", "Kel192", "The time machine", {}},
    {"1193", "Kel192", "Code N", {}},
    {"202", "Kel202", "Young Scientist", {}},
    {"213", "Kel213", "3001", {}},
    {"215", "Kel215", "Young Scientist", [](CReportDlg& dlg) { Click(dlg, 21510); }},  // Generate
    {"218", "Kel218", "Facts",
     [](CReportDlg& dlg) {
         Click(dlg, 57671);          // Fiction, the first location, into the first collection
         Click(dlg, 57673);          // Non-fiction, then the first, into the second
         Type(dlg, 1043, Day(-60));  // loan activity from
     }},
    {"230", "Kel230", "Library", {}},
    {"245", "Kel245", "Rivers of the world",
     [](CReportDlg& dlg) { Type(dlg, 1025, Day(0)); }},  // purge items missing before
    {"250", "Kel250", "Including Students, Staff",
     [](CReportDlg& dlg) {
         for (int nID : {12020, 12021, 12018})  // students, staff; loans
             Tick(dlg, nID);
     }},
    {"251", "Kel251", "EARTH SCIENCES", {}},
    {"253", "Kel253", "Stevenson, Robert Louis", {}},
    {"254", "Kel254", "YOUNG EXPLORERS", {}},
    {"256", "Kel256", "Turner",
     [](CReportDlg& dlg) {
         Tick(dlg, 1009);   // students
         Tick(dlg, 1010);   // staff
         Click(dlg, 1025);  // all
     }},
    {"265", "Kel265", "10001", {}},
    {"266", "Kel266", "Little women", {}},
    {"267", "Kel267", "Little women", {}},
    {"270", "Kel270", "Rivers of the world", {}},
    {"287", "Kel287", "Turner, Will",
     [](CReportDlg& dlg) {
         Tick(dlg, 1009, false);  // staff alone: 1018 to 1020, no student
         Tick(dlg, 1010);
         Click(dlg, 1008);           // all borrowers
         Type(dlg, 1020, Day(365));  // the expiry printed on the cards
     },
     "Quinn"},  // 1017, the last student
    {"295", "Kel295", "A school dictionary", {}},
    {"326", "Kel326", "551",
     [](CReportDlg& dlg) {
         Type(dlg, 1006, "2001");  // barcodes from
         Type(dlg, 1007, "2010");  // to
     }},
    {"640", "Kel640", "Clarke, Chloe", {}},
    {"641", "Kel641", "Code I", {}},
    {"642", "Kel642", "Adams, Amy", {}},
    {"650", "Kel650", "INV-3301", {}},
    {"651", "Kel651", "Code I", {}},
    {"652", "Kel652", "Heidi", {}},
    {"653", "Kel653", "Code K", {}},
    {"893", "KelP003", "Outstanding", {}},
    {"077", "KelP003", "Evans", [](CReportDlg& dlg) { Type(dlg, 1041, "1"); }},     // the receipt number
    {"079", "KelP003", "1005",
     [](CReportDlg& dlg) {
         Type(dlg, 1011, Day(-150));  // the fines log from
         Type(dlg, 1012, Day(0));     // to
     }},
    {"1006", "KelP003", "Adams, Amy",
     [](CReportDlg& dlg) {
         Type(dlg, 4017, Day(-400));  // added from
         Type(dlg, 4018, Day(0));     // to
     }},
    {"1007", "KelP003", "House",
     [](CReportDlg& dlg) {
         Type(dlg, 4017, Day(-400));  // membership from
         Type(dlg, 4018, Day(0));     // to
         auto* pSpecial = GetDlgItemAs<CComboBox>(&dlg, 4019);  // the special field: House
         if (!pSpecial)
             throw std::runtime_error("no special field");
         pSpecial->SetCurSel(0);
         dlg.SendMessage(WM_COMMAND, MAKEWPARAM(4019, CBN_SELCHANGE), 0);
     }},
};

class CDemoLibraryReportsTest : public ::testing::Test
{
protected:
    CDemoLibraryReportsTest()
    {
        BuildDemoWithShippedLayouts(m_library);
    }

    CTestLibrary m_library;
};

TEST_F(CDemoLibraryReportsTest, EveryReportOfTheMenusPrintsFromTheDemo)
{
    for (const SReport& report : s_aReports)
    {
        SCOPED_TRACE(report.pszNumber);
        const std::string strPdf = std::string(report.pszNumber) + ".pdf";
        CPdfReport pdf(BinDir(), m_library, strPdf.c_str());
        CLoadedModule module(BinDir(), report.pszModule);
        ASSERT_TRUE(pdf.IsLoaded() && module.IsLoaded()) << pdf.GetError() << module.GetError();
        CScriptedUser user;
        // A report may ask whether it printed well before it marks, purges
        // or orders what it printed: No keeps the library as it was built
        // for the reports after it.
        for (int i = 0; i < 4; ++i)
            user.AnswerMessageBox(IDNO);
        std::string strState = "never opened";
        user.OnAnyModal([&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = dynamic_cast<CReportDlg*>(pWnd);
            if (!pDlg)
            {
                strState = "not a report dialog";
                return IDCANCEL;
            }
            try
            {
                if (report.fnFill)
                    report.fnFill(*pDlg);
            }
            catch (const std::exception& e)
            {
                strState = e.what();
                return IDCANCEL;
            }
            CButton* pPrint = PrintButton(*pDlg);
            if (!pPrint)
                strState = "no Print button";
            else if (!pPrint->IsWindowEnabled())
                strState = "Print disabled (" + pPrint->GetToolTip().str() + ")";
            else
            {
                pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(pPrint->GetDlgCtrlID(), BN_CLICKED), 0);
                strState = "printed";
            }
            return IDCANCEL;
        });
        ASSERT_TRUE(RunReportComponent(report.pszNumber));
        const std::string strBoxes = ShownBoxes(user);
        user.ForgetScript();
        pdf.Printer().ForgetSetups();
        EXPECT_EQ(strState, "printed") << strBoxes;
        std::error_code ec;
        if (!fs::exists(pdf.GetPath(), ec))
        {
            ADD_FAILURE() << "no PDF;" << strBoxes;
            continue;
        }
        const CPrintedPdf printed = pdf.Printed();
        EXPECT_GE(printed.GetPages(), 1);
        EXPECT_NE(printed.Text().find(report.pszShows), std::string::npos)
            << report.pszShows << " not printed:\n"
            << pdf.Text();
        if (report.pszHides)
            EXPECT_EQ(printed.Text().find(report.pszHides), std::string::npos) << report.pszHides << " printed";
    }
}

} // namespace
