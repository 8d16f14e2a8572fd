// Printing without a printer on a library's first day: the PDF folder does
// not exist yet, the operator accepts the print setup as it is proposed,
// and two reports are printed one after the other through the fines report
// dialog. The folder is made, each report gets a file of its own named after
// its layout and the time, and the operator is told where each went. And a
// report stopped with the Cancel of its progress window leaves no file.
#include "DeskPrintSupport.h"

#include "circfiles/FinesReportDlg.h"

#include "KelDlg/ReportCombo.h"
#include "testing/Library.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ScriptedUser.h"
#include "win/PrintService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace
{

namespace fs = std::filesystem;

TEST(CPdfFolderTest, FirstReportsMakeTheFolderAndAFileEach)
{
    CPrinterSettings printer;
    if (!GetPrinterService().GetDefaultPrinter(printer) || !printer.bPdf)
        GTEST_SKIP() << "this machine has a printer: reports go there, not to PDF files";
    CTestLibrary library;
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    deskprinttest::CopyLayout(library.GetHome(), "EXINCR01.ZMT", "EXINCR01.ZMT");
    const fs::path folder = fs::path(library.GetHome()) / "PRINTOUT";
    ASSERT_FALSE(fs::exists(folder));

    CScriptedUser user;
    for (int nRun = 0; nRun < 2; ++nRun)
    {
        user.AnswerModal(0, IDOK); // the print setup, as proposed
        user.OnModal(IDD_FINESREPORT, [&](CWnd* pWnd) -> INT_PTR {
            auto& dlg = *static_cast<CQorDlg*>(pWnd);
            EXPECT_TRUE(GetDlgItemAs<CReportCombo>(&dlg, IDC_FINESREPORT_LAYOUT)->ChooseLayout("01"));
            GetDlgItemAs<CButton>(&dlg, IDC_FINESREPORT_PRINT)->Click();
            return IDCANCEL;
        });
        CFinesReportDlg dlg(nullptr, nullptr);
        dlg.DoModal();
    }
    EXPECT_TRUE(user.MessageBoxes().empty()) << user.MessageBoxes().front().strText;

    std::set<std::string> setFiles;
    for (const auto& entry : fs::directory_iterator(folder))
        setFiles.insert(entry.path().filename().string());
    ASSERT_EQ(setFiles.size(), 2u);
    for (const std::string& strFile : setFiles)
    {
        EXPECT_EQ(strFile.rfind("EXINCR-", 0), 0u) << strFile;
        EXPECT_EQ(fs::path(strFile).extension(), ".pdf") << strFile;
        EXPECT_GT(fs::file_size(folder / strFile), 0u) << strFile;
    }
    const std::vector<std::string> vecNotices = user.Notices();
    ASSERT_EQ(vecNotices.size(), 2u);
    const std::string strTold = "The report was written to ";
    for (const std::string& strNotice : vecNotices)
    {
        ASSERT_EQ(strNotice.rfind(strTold, 0), 0u) << strNotice;
        const fs::path told = strNotice.substr(strTold.size());
        EXPECT_TRUE(fs::exists(told)) << strNotice;
        EXPECT_TRUE(fs::equivalent(told.parent_path(), folder)) << strNotice;
    }
    EXPECT_NE(vecNotices[0], vecNotices[1]);
}

// The fines report dialog, stopped through its progress window as the
// layout asks for its first value.
class CCancelledFinesDlg : public CFinesReportDlg
{
public:
    CCancelledFinesDlg() : CFinesReportDlg(nullptr, nullptr) {}

    CText Retrieve(const char* pszName) override
    {
        if (!m_bCancelled)
        {
            m_bCancelled = true;
            ShowRunProgress();
            if (CQorDlg* pProgress = GetRunProgress())
            {
                m_bProgressShown = pProgress->IsWindowVisible();
                pProgress->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
        }
        return CFinesReportDlg::Retrieve(pszName);
    }

    bool m_bCancelled = false;
    bool m_bProgressShown = false;
};

TEST(CPdfFolderTest, ReportCancelledFromItsProgressLeavesNoFile)
{
    CTestLibrary library;
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    deskprinttest::CopyLayout(library.GetHome(), "EXINCR01.ZMT", "EXINCR01.ZMT");
    const fs::path pdf = fs::path(library.GetHome()) / "cancelled.pdf";
    CScriptedPrinter printer;
    printer.PrintToPdf(pdf.string()).AcceptSetup();
    CScriptedUser user;
    user.AnswerMessageBox(IDOK); // what the stopped report says
    bool bProgressGone = false;
    CCancelledFinesDlg dlg;
    user.OnModal(IDD_FINESREPORT, [&](CWnd*) -> INT_PTR {
        EXPECT_TRUE(GetDlgItemAs<CReportCombo>(&dlg, IDC_FINESREPORT_LAYOUT)->ChooseLayout("01"));
        GetDlgItemAs<CButton>(&dlg, IDC_FINESREPORT_PRINT)->Click();
        bProgressGone = dlg.GetRunProgress() == nullptr;
        return IDCANCEL;
    });
    dlg.DoModal();
    EXPECT_TRUE(dlg.m_bCancelled);
    EXPECT_TRUE(dlg.m_bProgressShown);
    EXPECT_TRUE(bProgressGone);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(user.Notices().empty());
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].strCaption, "Report");
}

} // namespace
