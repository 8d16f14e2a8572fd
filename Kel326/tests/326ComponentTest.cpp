// Component 326 as the host sees it (the report frame's row of this
// module), and barcode labels end to end: the clipboard's copies and a
// typed range printed through the shipped layout LABELR02 with a label
// offset, each label cell of the page read back by a barcode reader.
#include "LabelFixture.h"

#include "326Component.h"
#include "Kel326Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"
#include "testing/Tool.h"

#include <cmath>
#include <memory>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel326test;

TEST(C326ComponentTest, TheLabelsRowOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "326",
                     .nBuildMask = 0x100,
                     .vecAliases = {{"Management", "Forms", "Labels", 10},
                                    {"Reports", "Forms", "Labels", 10}}}},
                   1);
}

namespace
{

class C326EndToEndTest : public CLabelFixture
{
protected:
    // Runs the labels dialog from the menu component: fnInputs sets the
    // inputs, then LABELR02 is printed to strPdf.
    void PrintLabels(const std::string& strPdf, const std::function<void(CQorDlg*)>& fnInputs)
    {
        CScriptedPrinter printer;
        printer.PrintToPdf(strPdf).AcceptSetup();
        CMenuComponents::RegisterModule("Kel326", &GetMenuComponent);
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("326"));
        ASSERT_NE(pComponent, nullptr);
        pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
        m_user.OnModal(IDD_LABELRPT, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            fnInputs(pDlg);
            GetDlgItemAs<CReportCombo>(pDlg, IDC_326_FORMAT)->ChooseLayout("02");
            GetDlgItemAs<CButton>(pDlg, IDC_326_PRINT)->Click();
            return IDCANCEL;
        });
        EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
        pComponent.reset();
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }

    // What a barcode reader makes of label cell nCell (three across, eight
    // down, in reading order) of page 1: the page's printable area is A4
    // less 10 mm at each edge, the cells 3 mm apart across and 1 mm down,
    // as LABELR02 asks.
    std::string ReadCell(const std::string& strPdf, int nCell)
    {
        constexpr double kDpi = 300 / 25.4;  // pixels per millimetre
        const double fWidth = (190.0 - 2 * 3.0) / 3;
        const double fHeight = (277.0 - 7 * 1.0) / 8;
        const double x = 10 + (nCell % 3) * (fWidth + 3);
        const double y = 10 + (nCell / 3) * (fHeight + 1);
        const std::string strPng =
            (std::filesystem::path(m_library.GetHome()) / ("cell" + std::to_string(nCell))).string();
        RunTool("pdftoppm -r 300 -png -singlefile -f 1 -l 1 -x " + std::to_string(std::lround(x * kDpi)) + " -y " +
                std::to_string(std::lround(y * kDpi)) + " -W " + std::to_string(std::lround(fWidth * kDpi)) + " -H " +
                std::to_string(std::lround(fHeight * kDpi)) + " '" + strPdf + "' '" + strPng + "' 2>&1");
        if (!std::filesystem::exists(strPng + ".png"))
            return "(no image)";
        std::string strRead = RunTool("zbarimg --quiet --raw -Scode39.enable '" + strPng + ".png' 2>/dev/null");
        while (!strRead.empty() && (strRead.back() == '\n' || strRead.back() == '\r'))
            strRead.pop_back();
        return strRead;
    }
};

} // namespace

TEST_F(C326EndToEndTest, ClipboardAndRangeLabelsPrintInWalkOrderAfterTheOffset)
{
    CLoadedModule processor(KEL326_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL326_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    CLClipbd clipboard;
    for (const char* pszCopy : {"C4", "C6", "C1"})
        CTestLibrary::AddRecord(clipboard, {{"TYPE", "T"}, {"NAME", pszCopy}}, {});
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "labels.pdf").string();
    PrintLabels(strPdf, [](CQorDlg* pDlg) {
        GetDlgItemAs<CButton>(pDlg, IDC_326_CLIPBOARD)->Click();
        pDlg->SetDlgItemText(IDC_326_FROM, "C2");
        pDlg->SetDlgItemText(IDC_326_TO, "C3");
        GetDlgItemAs<CButton>(pDlg, IDC_326_OFFSET)->Click();
        pDlg->SetDlgItemText(IDC_326_SKIP, "2");
    });
    ExpectNoMessageBoxes(m_user);
    ASSERT_TRUE(std::filesystem::exists(strPdf));
    const std::vector<std::string> vecWant = {"", "", "C4", "C6", "C1", "C2", "C3", ""};
    for (int nCell = 0; nCell < static_cast<int>(vecWant.size()); ++nCell)
    {
        SCOPED_TRACE(nCell);
        EXPECT_EQ(ReadCell(strPdf, nCell), vecWant[static_cast<size_t>(nCell)]);
    }
    // Each label also shows its barcode, title and call number as text.
    const std::string strText = PrintedText(strPdf);
    EXPECT_NE(strText.find("THE"), std::string::npos);
    EXPECT_NE(strText.find("636.7"), std::string::npos) << strText;
}

TEST_F(C326EndToEndTest, ABarcodeOutsideCode39FailsThePrintNamingIt)
{
    CLoadedModule processor(KEL326_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL326_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    m_library.AddCopy("C_7", "T1", {{"DEWCLASS", "100"}});
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "bad.pdf").string();
    m_user.ExpectMessageBox(
        "A barcode cannot be printed: this text holds a character that Code 39 does not encode: \"C_7\"", IDOK,
        "Report error", MB_OK | MB_ICONSTOP);
    PrintLabels(strPdf, [](CQorDlg* pDlg) { pDlg->SetDlgItemText(IDC_326_FROM, "C_7"); });
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u);
}
