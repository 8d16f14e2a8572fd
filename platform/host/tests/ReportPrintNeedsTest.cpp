// Every report component's dialog, opened by its number from the built
// modules on the demo library: while Print is grey its tooltip names what
// is missing, and giving, one by one, what the tip names (as the user would:
// a date typed, a choice made, a box ticked, a button pressed) ends with
// Print enabled; then Enter prints where the template makes Print the
// default button, and never closes the dialog.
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
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LSupplr.h"
#include "testing/DemoLibrary.h"
#include "testing/Library.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ScriptedUser.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace hosttest;
namespace fs = std::filesystem;

namespace
{

const struct SReportDialog
{
    const char* pszNumber;
    const char* pszModule;
} s_aDialogs[] = {
    {"174", "Kel174"},  {"178", "Kel178"},  {"192", "Kel192"},   {"1192", "Kel192"},  {"1193", "Kel192"},
    {"202", "Kel202"},  {"213", "Kel213"},  {"215", "Kel215"},   {"218", "Kel218"},   {"230", "Kel230"},
    {"245", "Kel245"},  {"250", "Kel250"},  {"251", "Kel251"},   {"253", "Kel253"},   {"254", "Kel254"},
    {"256", "Kel256"},  {"265", "Kel265"},  {"266", "Kel266"},   {"267", "Kel267"},   {"270", "Kel270"},
    {"287", "Kel287"},  {"295", "Kel295"},  {"326", "Kel326"},   {"640", "Kel640"},   {"641", "Kel641"},
    {"642", "Kel642"},  {"650", "Kel650"},  {"651", "Kel651"},   {"652", "Kel652"},   {"653", "Kel653"},
    {"893", "KelP003"}, {"1006", "KelP003"}, {"1007", "KelP003"},
};

const char* const kNeeds = "Print needs: ";

// The needs a grey Print's tip names.
std::set<std::string> TipItems(const std::string& strTip)
{
    std::set<std::string> setItems;
    if (strTip.rfind(kNeeds, 0) != 0)
        return setItems;
    std::string strRest = strTip.substr(std::strlen(kNeeds));
    for (std::size_t n; (n = strRest.find("; ")) != std::string::npos; strRest.erase(0, n + 2))
        setItems.insert(strRest.substr(0, n));
    setItems.insert(strRest);
    return setItems;
}

// Gives what one control of a need asks for, as the user would; false when
// the control is not there to be given (hidden or disabled).
bool Give(CReportDlg& dlg, const DLGITEM& item)
{
    CWnd* pWnd = dlg.GetDlgItem(item.nID);
    if (!pWnd || !pWnd->IsWindowEnabled() || !pWnd->IsWindowVisible())
        return false;
    const HWND hWnd = pWnd->GetSafeHwnd();
    switch (item.nKind)
    {
    case DLG_DATEEDIT:
        dlg.SetDlgItemText(item.nID, CDate::GetSysDate().Export(-2));
        return true;
    case DLG_EDIT:
        dlg.SetDlgItemText(item.nID, "A");
        return true;
    case DLG_COMBO:
    {
        auto* pCombo = GetDlgItemAs<CComboBox>(&dlg, item.nID);
        if (!pCombo || pCombo->GetCount() == 0)
            return false;
        pCombo->SetCurSel(0);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(item.nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hWnd));
        return true;
    }
    case DLG_LISTBOX:
    {
        auto* pList = GetDlgItemAs<CListBox>(&dlg, item.nID);
        if (!pList || pList->GetCount() == 0)
            return false;
        pList->SetCurSel(0);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(item.nID, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hWnd));
        return true;
    }
    case DLG_CHECK:
    case DLG_RADIO:
    case DLG_BUTTON:
        GetDlgItemAs<CButton>(&dlg, item.nID)->Click();
        return true;
    default:
        return false;
    }
}

// A periodical with a subscription to renew and a location, so that
// Generate of the subscription order (215) has a line to make and the loan
// activity worksheet (218) a location to put in a collection, whatever the
// demo holds.
void AddWhatTheDemoMayLack()
{
    CLLocatn locations;
    CTestLibrary::AddRecord(locations, {{"LOCATION", "ZLOC"}, {"DESC", "Needs shelf"}}, {});
    CLSupplr suppliers;
    CTestLibrary::AddRecord(suppliers, {{"SUPCODE", "ZSUP"}, {"SUPNAME", "Needs Test Supplies"}}, {});
    CLPeriod periodicals;
    CTestLibrary::AddRecord(periodicals,
                            {{"PERCODE", "ZPER"}, {"TITLE", "Needs Monthly"}, {"SUPCODE", "ZSUP"}, {"ITEMCODE", "ZZ"},
                             {"FORMULA", "No. <ISS>"}, {"TIMEUNIT", "M"}, {"UNITS", "1"}, {"UNIT1", "1"},
                             {"SUBNO", "12"}, {"NXTISSNUM", "1"}, {"BRLK", "TZPER"}},
                            {});
    CLPersub subscriptions;
    CTestLibrary::AddRecord(subscriptions,
                            {{"PERCODE", "ZPER"}, {"SUBNUMBER", "1"}, {"DESC_SUB", "Library"}, {"COPIES", "1"},
                             {"COST", "5"}, {"START", "20250101"}, {"SUBUNIT", "12"}, {"SUBLNGTH", "M"},
                             {"RENEWDATE", "20260101"}, {"RENEWUNIT", "12"}, {"RENEWLNGTH", "M"},
                             {"GENISSUES", "T"}, {"PAYMENT", "D"}},
                            {});
}

// The template's default push button; 0 when it has none.
int DefaultButton(const CReportDlg& dlg)
{
    CDlgTemplate tpl;
    if (!CDlgTemplate::Find(dlg.GetTemplateID(), tpl))
        return 0;
    for (const DLGITEM* p = tpl.pItems; p < tpl.pItems + tpl.nItems; ++p)
        if (p->nKind == DLG_BUTTON && (p->dwStyle & BS_DEFPUSHBUTTON))
            return p->nID;
    return 0;
}

// Gives the first missing need of Print; what the tip said of it, or why it
// could not be given.
std::string GiveFirstNeed(CReportDlg& dlg, std::string& strNamed)
{
    const auto& vecMissing = dlg.GetPrintNeeds().GetMissing();
    if (vecMissing.empty())
        return "Print grey with nothing missing";
    const CPrintNeeds::SMissing missing = vecMissing.front();
    strNamed = CPrintNeeds::Name(dlg.GetTemplateID(), missing).str();
    if (strNamed.empty())
        return "a need the tip does not name";
    CDlgTemplate tpl;
    if (!CDlgTemplate::Find(dlg.GetTemplateID(), tpl))
        return "no template";
    // A need of the dialog's own words is met by its controls in order (a
    // title, then a location picked and included); one named by its
    // controls by the first that can be given.
    bool bGiven = false;
    for (int nID : missing.vecIDs)
    {
        const DLGITEM* pItem = tpl.FindItem(nID);
        if (pItem && Give(dlg, *pItem))
        {
            bGiven = true;
            if (missing.strWhat.IsEmpty())
                break;
        }
    }
    return bGiven ? std::string() : "nothing to give for \"" + strNamed + "\"";
}

TEST(CReportPrintNeedsTest, GivingWhatPrintsTipNamesEnablesPrintAndEnterPrints)
{
    CTestLibrary library;
    BuildDemoWithShippedLayouts(library);
    AddWhatTheDemoMayLack();

    for (const SReportDialog& report : s_aDialogs)
    {
        SCOPED_TRACE(report.pszNumber);
        const std::string strPdf = std::string(report.pszNumber) + ".pdf";
        const fs::path pathPdf = fs::path(library.GetHome()) / strPdf;
        CPdfReport pdf(BinDir(), library, strPdf.c_str());
        CLoadedModule module(BinDir(), report.pszModule);
        ASSERT_TRUE(pdf.IsLoaded() && module.IsLoaded()) << pdf.GetError() << module.GetError();
        CScriptedUser user;
        // A report may ask whether to mark or purge what it printed, or say
        // it has nothing to print: answered No.
        for (int i = 0; i < 4; ++i)
            user.AnswerMessageBox(IDNO);
        std::string strFault;
        std::vector<std::string> vecGiven;
        bool bReady = false;
        bool bEnterPrinted = false;
        bool bOpenAfterEnter = false;
        bool bPrintIsDefault = false;
        user.OnAnyModal([&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = dynamic_cast<CReportDlg*>(pWnd);
            CButton* pPrint = pDlg ? pDlg->GetPrintButton() : nullptr;
            if (!pPrint)
            {
                strFault = "no report dialog with a Print button";
                return IDCANCEL;
            }
            for (int nStep = 0; nStep < 12 && !pPrint->IsWindowEnabled() && strFault.empty(); ++nStep)
            {
                // The tip lists the missing needs, and names the first.
                const std::string strTip = pPrint->GetToolTip().str();
                const std::string strExpected =
                    pDlg->GetPrintNeeds().Describe(pDlg->GetTemplateID(), "Print needs").str();
                if (strTip.rfind(kNeeds, 0) != 0 || strTip != strExpected)
                {
                    strFault = "tip \"" + strTip + "\" against the needs \"" + strExpected + "\"";
                    break;
                }
                std::string strNamed;
                strFault = GiveFirstNeed(*pDlg, strNamed);
                vecGiven.push_back(strNamed);
                // What was given is named no more.
                const std::string strAfter = pPrint->GetToolTip().str();
                if (strFault.empty() && !pPrint->IsWindowEnabled() && TipItems(strAfter).count(strNamed))
                    strFault = "\"" + strNamed + "\" given and still named: " + strAfter;
            }
            bReady = pPrint->IsWindowEnabled();
            if (!bReady)
                return IDCANCEL;
            // Enter presses the default button: Print where the template
            // says so; never a close.
            bPrintIsDefault = DefaultButton(*pDlg) == pPrint->GetDlgCtrlID();
            const std::size_t nBoxes = user.MessageBoxCount();
            auto* pWidget = static_cast<QWidget*>(pDlg->GetNativeWidget());
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(pWidget, &enter);
            bOpenAfterEnter = pDlg->IsOpen();
            bEnterPrinted = fs::exists(pathPdf) || user.MessageBoxCount() > nBoxes;
            return IDCANCEL;
        });
        // Whatever a step opens over the report (a collection's title):
        // its first edit given a word, then OK.
        for (int i = 0; i < 4; ++i)
            user.OnAnyModal([](CWnd* pWnd) -> INT_PTR {
                auto* pDlg = dynamic_cast<CQorDlg*>(pWnd);
                CDlgTemplate tpl;
                if (!pDlg || !CDlgTemplate::Find(pDlg->GetTemplateID(), tpl))
                    return IDCANCEL;
                for (const DLGITEM* p = tpl.pItems; p < tpl.pItems + tpl.nItems; ++p)
                    if (p->nKind == DLG_EDIT)
                    {
                        pDlg->SetDlgItemText(p->nID, "Fict");
                        break;
                    }
                pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                return IDOK;
            });
        ASSERT_TRUE(RunReportComponent(report.pszNumber));
        const std::string strBoxes = ShownBoxes(user);
        std::string strSteps;
        for (const std::string& str : vecGiven)
            strSteps += " [" + str + "]";
        user.ForgetScript();
        pdf.Printer().ForgetSetups();
        EXPECT_EQ(strFault, "") << "given:" << strSteps << strBoxes;
        EXPECT_TRUE(bReady) << "given:" << strSteps << strBoxes;
        if (!bReady)
            continue;
        EXPECT_TRUE(bOpenAfterEnter) << "Enter closed the dialog";
        if (bPrintIsDefault)
            EXPECT_TRUE(bEnterPrinted) << "Enter did not print" << strBoxes;
    }
}

} // namespace
