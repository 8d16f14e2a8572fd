// Component 287 as the host sees it (the report frame's row of this
// module), and borrower cards end to end: students and staff of a barcode
// range printed through the shipped layout BCARDR01, with and without the
// crest picture, read back as text and by a barcode reader.
#include "CardFixture.h"

#include "287Component.h"
#include "Kel287Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"
#include "testing/Tool.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel287test;

TEST(C287ComponentTest, TheBorrowerCardsRowOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "287",
                     .nBuildMask = 0x100,
                     .vecAliases = {{"Circulation", "Forms", "Borrower Cards", 5},
                                    {"Reports", "Forms", "Borrower Cards", CDlgComponent::NoPosition}}}},
                   1);
}

namespace
{

// A small 24-bit picture in the BMP format: nSize square, one colour.
void WriteCrest(const std::filesystem::path& file, int nSize)
{
    std::ostringstream out;
    auto put = [&out](uint32_t n, int nBytes) {
        for (int i = 0; i < nBytes; ++i)
            out.put(static_cast<char>((n >> (8 * i)) & 0xFF));
    };
    const int nRow = (nSize * 3 + 3) / 4 * 4;
    const uint32_t nPixels = static_cast<uint32_t>(nRow * nSize);
    out << "BM";
    put(54 + nPixels, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<uint32_t>(nSize), 4);
    put(static_cast<uint32_t>(nSize), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(nPixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = 0; y < nSize; ++y)
    {
        for (int x = 0; x < nSize; ++x)
            put(0x2040C0, 3);
        for (int i = nSize * 3; i < nRow; ++i)
            out.put(0);
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << out.str();
}

class C287EndToEndTest : public CCardFixture
{
protected:
    // Students and staff from barcode B002 to B004, expiring 31/12/2024,
    // printed with BCARDR01 to strPdf from the menu component.
    void PrintCards(const std::string& strPdf)
    {
        Print(strPdf, "01", [](CQorDlg* pDlg) {
            for (int nID : {IDC_287_STUDENT, IDC_287_STAFF, IDC_287_RANGE, IDC_287_BARCODE})
                GetDlgItemAs<CButton>(pDlg, nID)->Click();
            pDlg->SetDlgItemText(IDC_287_FROM, "B002");
            pDlg->SetDlgItemText(IDC_287_TO, "B004");
        });
    }

    // Runs the dialog from the menu component: the layout, fnInputs, an
    // expiry date, Print.
    void Print(const std::string& strPdf, const char* pszLayout, const std::function<void(CQorDlg*)>& fnInputs)
    {
        CScriptedPrinter printer;
        printer.PrintToPdf(strPdf).AcceptSetup();
        CMenuComponents::RegisterModule("Kel287", &GetMenuComponent);
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("287"));
        ASSERT_NE(pComponent, nullptr);
        pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
        m_user.OnModal(IDD_BCARD, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            GetDlgItemAs<CReportCombo>(pDlg, IDC_287_FORMAT)->ChooseLayout(pszLayout);
            fnInputs(pDlg);
            pDlg->SetDlgItemText(IDC_287_EXPIRY, "31/12/2024");
            GetDlgItemAs<CButton>(pDlg, IDC_287_PRINT)->Click();
            return IDCANCEL;
        });
        EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
        pComponent.reset();
        CMenuComponents::UnregisterModule(&GetMenuComponent);
        ExpectNoMessageBoxes(m_user);
    }

    // The barcodes a reader finds on page 1, sorted.
    std::vector<std::string> Barcodes(const std::string& strPdf)
    {
        const std::string strPng = (std::filesystem::path(m_library.GetHome()) / "page").string();
        RunTool("pdftoppm -r 300 -png -singlefile -f 1 -l 1 '" + strPdf + "' '" + strPng + "' 2>&1");
        std::istringstream in(RunTool("zbarimg --quiet --raw -Scode39.enable '" + strPng + ".png' 2>/dev/null"));
        std::vector<std::string> vec;
        for (std::string strLine; std::getline(in, strLine);)
            if (!strLine.empty())
                vec.push_back(strLine);
        std::sort(vec.begin(), vec.end());
        return vec;
    }
};

} // namespace

TEST_F(C287EndToEndTest, CardsOfTwoTypesPrintWithTheirNamesClassesExpiryAndBarcodes)
{
    CLoadedModule processor(KEL287_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL287_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    WriteCrest(std::filesystem::path(m_library.GetHome()) / "IMAGE" / "CREST.BMP", 32);
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "cards.pdf").string();
    PrintCards(strPdf);
    ASSERT_TRUE(std::filesystem::exists(strPdf));
    // In the range B002 to B004: the students B002, B003 and the staff
    // member B004; the external B005 and the student B001 are outside.
    EXPECT_EQ(Barcodes(strPdf), (std::vector<std::string>{"B002", "B003", "B004"}));
    const std::string strText = PrintedText(strPdf);
    for (const char* pszWant : {"Ben BROWN", "BROWN, Ben (10)", "Cat CLARK", "CLARK, Cat (9)", "Dee DAVIS",
                                "Expires 31/12/2024", "STUDENT", "STAFF"})
        EXPECT_NE(strText.find(pszWant), std::string::npos) << pszWant << "\n" << strText;
    for (const char* pszNot : {"ADAMS", "EVANS", "EXTERNAL"})
        EXPECT_EQ(strText.find(pszNot), std::string::npos) << pszNot;
}

TEST_F(C287EndToEndTest, WithoutTheCrestTheCardsStillPrint)
{
    CLoadedModule processor(KEL287_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL287_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "nocrest.pdf").string();
    PrintCards(strPdf);
    ASSERT_TRUE(std::filesystem::exists(strPdf));
    EXPECT_EQ(Barcodes(strPdf), (std::vector<std::string>{"B002", "B003", "B004"}));
}

// The label offset typed before Print is the one the run uses: the first
// card moves down by the labels skipped.
TEST_F(C287EndToEndTest, TheLabelOffsetMovesTheFirstCardDown)
{
    CLoadedModule processor(KEL287_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL287_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::filesystem::path home(m_library.GetHome());
    // The top of the first "Ben" on page 1, in points.
    auto firstCardTop = [&](const std::string& strPdf) {
        const std::string strBoxes = RunTool("pdftotext -f 1 -l 1 -bbox '" + strPdf + "' - 2>/dev/null");
        const size_t nWord = strBoxes.find(">Ben<");
        const size_t nTop = nWord == std::string::npos ? nWord : strBoxes.rfind("yMin=\"", nWord);
        return nTop == std::string::npos ? -1.0 : std::atof(strBoxes.c_str() + nTop + 6);
    };
    const std::string strPlain = (home / "plain.pdf").string();
    PrintCards(strPlain);
    const std::string strOffset = (home / "offset.pdf").string();
    Print(strOffset, "01", [](CQorDlg* pDlg) {
        for (int nID : {IDC_287_STUDENT, IDC_287_STAFF, IDC_287_RANGE, IDC_287_BARCODE, IDC_287_OFFSET})
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        pDlg->SetDlgItemText(IDC_287_FROM, "B002");
        pDlg->SetDlgItemText(IDC_287_TO, "B004");
        pDlg->SetDlgItemText(IDC_287_SKIP, "2");
    });
    const double fPlain = firstCardTop(strPlain);
    const double fOffset = firstCardTop(strOffset);
    ASSERT_GE(fPlain, 0) << PrintedText(strPlain);
    ASSERT_GE(fOffset, 0) << PrintedText(strOffset);
    EXPECT_GT(fOffset, fPlain + 20);
}

TEST_F(C287EndToEndTest, RollClassListsPrintTheGirlsThenTheBoysOfEachClass)
{
    CLoadedModule processor(KEL287_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL287_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "lists.pdf").string();
    Print(strPdf, "02", [](CQorDlg* pDlg) {
        GetDlgItemAs<CButton>(pDlg, IDC_287_STUDENT)->Click();
        GetDlgItemAs<CButton>(pDlg, IDC_287_ALL)->Click();
    });
    ASSERT_TRUE(std::filesystem::exists(strPdf));
    // Students only: girls Adams (5A) and Clark (9); boy Brown (10). Class 9
    // lists before 5A.
    const std::vector<std::string> vecWant = {
        "Roll class lists: girls", "Roll class 9",  "B003 CLARK Cat F",   "Roll class 5A", "B001 ADAMS Amy F",
        "Roll class lists: boys",  "Roll class 10", "B002 BROWN Ben M",
    };
    EXPECT_EQ(PrintedLines(strPdf), vecWant);
}
