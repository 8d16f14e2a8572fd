// Every report component's dialog, opened by its number from the built
// modules on the demo library with the shipped layouts, is ready to print:
// a layout chosen and Print enabled; and once Print is pressed (the report
// printed to a PDF file, or nothing to print in the demo's data) it is
// ready again for the next, the same layout chosen.
#include "DemoReports.h"
#include "HostTestSupport.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Controls.h"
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
#include <memory>
#include <string>

using namespace hosttest;
namespace fs = std::filesystem;

namespace
{

// The report components and the modules that hold them. A dialog that
// waits for what only the user can give (the dates of a period, an expiry
// date, a claim's message, a barcode range, which borrowers or loans to
// count) opens with its layout and its "All" choices made and Print
// waiting for that alone; it is not printed here.
const struct SReportComponent
{
    const char* pszNumber;
    const char* pszModule;
    bool bWaitsForTyping = false;
} s_aReports[] = {
    {"174", "Kel174", true},   {"178", "Kel178"},         {"192", "Kel192", true},   {"1192", "Kel192"},
    {"1193", "Kel192"},        {"202", "Kel202"},         {"213", "Kel213"},         {"215", "Kel215", true},
    {"218", "Kel218", true},   {"230", "Kel230"},         {"245", "Kel245", true},   {"250", "Kel250", true},
    {"251", "Kel251"},         {"253", "Kel253"},         {"254", "Kel254"},         {"256", "Kel256", true},
    {"265", "Kel265"},         {"266", "Kel266"},         {"267", "Kel267"},         {"270", "Kel270"},
    {"287", "Kel287", true},   {"295", "Kel295"},         {"326", "Kel326", true},   {"640", "Kel640"},
    {"641", "Kel641"},         {"642", "Kel642"},         {"650", "Kel650"},         {"651", "Kel651"},
    {"652", "Kel652"},         {"653", "Kel653"},         {"893", "KelP003"},        {"1006", "KelP003", true},
    {"1007", "KelP003", true},
};

// The layout chosen in the dialog's format list; "none" when the list has
// layouts and none is chosen.
std::string ChosenLayout(CReportDlg& dlg)
{
    const CText strPath = dlg.GetLayoutPath();
    return strPath.IsEmpty() ? "none" : strPath.str();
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

// Whether Print is enabled, and if not what its tooltip says is missing.
std::string PrintState(CReportDlg& dlg)
{
    CButton* pPrint = PrintButton(dlg);
    if (!pPrint)
        return "no Print button";
    if (pPrint->IsWindowEnabled())
        return "ready";
    return "Print disabled (" + pPrint->GetToolTip().str() + ")";
}

TEST(CReportDialogsTest, EveryReportDialogOpensReadyAndStaysReadyAfterAPrint)
{
    CTestLibrary library;
    BuildDemoWithShippedLayouts(library);

    for (const SReportComponent& report : s_aReports)
    {
        SCOPED_TRACE(report.pszNumber);
        const std::string strPdf = std::string(report.pszNumber) + ".pdf";
        CPdfReport pdf(BinDir(), library, strPdf.c_str());
        CLoadedModule module(BinDir(), report.pszModule);
        ASSERT_TRUE(pdf.IsLoaded() && module.IsLoaded()) << pdf.GetError() << module.GetError();
        CScriptedUser user;
        // A report may ask whether to mark or purge what it printed, or say
        // it has nothing to print: the boxes are answered No and shown below.
        for (int i = 0; i < 4; ++i)
            user.AnswerMessageBox(IDNO);
        std::string strOpened = "never opened";
        std::string strLayout;
        std::string strAfter = "never printed";
        std::string strLayoutAfter;
        user.OnAnyModal([&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = dynamic_cast<CReportDlg*>(pWnd);
            if (!pDlg)
            {
                strOpened = "not a report dialog";
                return IDCANCEL;
            }
            strOpened = PrintState(*pDlg);
            strLayout = ChosenLayout(*pDlg);
            if (strOpened == "ready")
            {
                pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(PrintButton(*pDlg)->GetDlgCtrlID(), BN_CLICKED), 0);
                strAfter = PrintState(*pDlg);
                strLayoutAfter = ChosenLayout(*pDlg);
            }
            return IDCANCEL;
        });
        ASSERT_TRUE(RunReportComponent(report.pszNumber));
        const std::string strBoxes = ShownBoxes(user);
        user.ForgetScript();
        pdf.Printer().ForgetSetups();
        EXPECT_NE(strLayout, "none") << "no layout chosen at opening";
        if (report.bWaitsForTyping)
        {
            EXPECT_EQ(strOpened.find("a report format"), std::string::npos) << strOpened;
            continue;
        }
        EXPECT_EQ(strOpened, "ready") << strBoxes;
        EXPECT_EQ(strAfter, "ready") << strBoxes;
        EXPECT_EQ(strLayoutAfter, strLayout) << "the layout printed is chosen again";
    }
}

} // namespace
