// The labels dialog over the fixture library: the computed label fields of
// five call numbers, the label walk as the layout processor runs it
// (clipboard first, then the typed range), the label offset, an empty
// selection, and a second dialog while the first holds the print-barcode
// table.
#include "LabelFixture.h"

#include "Kel326Ids.h"
#include "LabelBarcodeView.h"
#include "LabelRptDlg.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "testing/LoadedModule.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ScreenCheck.h"
#include "testing/Tool.h"
#include "testing/PdfReport.h"

#include <QWidget>

#include <map>
#include <vector>

using namespace kel326test;

namespace
{

class CLabelRptDlgTest : public CLabelFixture
{
protected:
    CLabelRptDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    CLabelBarcodeView& View() { return *m_dlg.GetLabelView(); }
    bool PrintEnabled() { return m_dlg.GetDlgItem(IDC_326_PRINT)->IsWindowEnabled(); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(&m_dlg, IDC_326_FORMAT); }
    CButton& Box(int nID) { return *GetDlgItemAs<CButton>(&m_dlg, nID); }

    // Prints with layout pszLayout through the layout processor into a PDF
    // file and answers its lines of text.
    std::vector<std::string> Print(const char* pszLayout)
    {
        const std::string strPdf =
            (std::filesystem::path(m_library.GetHome()) / ("run" + std::to_string(++m_nRuns) + ".pdf")).string();
        m_printer.PrintToPdf(strPdf).AcceptSetup();
        EXPECT_TRUE(Formats().ChooseLayout(pszLayout));
        Box(IDC_326_PRINT).Click();
        if (!std::filesystem::exists(strPdf))
            return {};
        return PrintedLines(strPdf);
    }

    CPermission m_permission;
    CLabelRptDlg m_dlg{nullptr, &m_permission};
    CScriptedPrinter m_printer;
    int m_nRuns = 0;
};

using CLines = std::vector<std::string>;

// Values for the copies C1 (599.9 ABC, no location), C2 (641.59437, REF),
// C3 (FIC), C4 (ABCDEFGHIJKLMN) and C5 (J 599.9). A name beginning "@" is
// the dialog's Retrieve, any other the label view's field.
struct SFieldRow
{
    const char* pszName;
    const char* apszValue[5];
};

const SFieldRow s_aFields[] = {
    {"DEWCLASS_PREDECIMAL", {"599", "641", "FIC", "ABCDEFGHIJKLMN", "J 599"}},
    {"DEWCLASS_DECIMAL_ETC", {".9 ABC", ".59437", "", "", ".9"}},
    {"DEWCLASS_SPLIT_DECIMAL", {"599\n.9 ABC", "641\n.59437", "FIC", "ABCDEFGHIJKLMN", "J 599\n.9"}},
    {"TITLE_FIRST_3_UPPER", {"THE", "THE", "THE", "THE", "DOG"}},
    {"TITLE_UPPER", {"THE HOBBIT", "THE HOBBIT", "THE HOBBIT", "THE HOBBIT", "DOGS"}},
    {"DEWSUFFIX_IF_NO_LOCATION", {"SMI", "", "ROW", "X", "DOG"}},
    {"DEWCLASS_HALVOR_1", {"599.", "641.", "FIC", "ABCDEFGHIJKLMN", "J 599."}},
    {"DEWCLASS_HALVOR_2", {"9 A", "594", "", "", "9"}},
    {"DEWCLASS_HALVOR_3", {"BC", "37", "", "", ""}},
    {"DEWCLASS_HALVOR_4", {"", "", "", "", ""}},
    // Below 1, and no number at all: no piece (not a negative position).
    {"DEWCLASS_HALVOR_0", {"", "", "", "", ""}},
    {"DEWCLASS_HALVOR_-1", {"", "", "", "", ""}},
    {"DEWCLASS_HALVOR_x", {"", "", "", "", ""}},
    {"DEWCLASS_4_PER_LINE", {"599.\n9 AB\nC", "641.\n5943\n7", "FIC", "ABCD\nEFGH\nIJKL", "J 59\n9.9"}},
    {"DEWCLASS_PER_LINE_4", {"599.\n9 AB\nC", "641.\n5943\n7", "FIC", "ABCD\nEFGH\nIJKL", "J 59\n9.9"}},
    {"DEWCLASS_PER_LINE_3", {"599\n.9 ", "641\n.59", "FIC", "ABC\nDEF", "J 5\n99."}},
    {"DEWCLASS_PER_LINE_1", {"", "", "", "", ""}},
    {"DEWCLASS_FIRST_0", {"", "", "", "", ""}},
    {"DEWCLASS_FIRST_5", {"599.9", "641.5", "FIC", "ABCDE", "J 599"}},
    {"DEWCLASS_PRE_SPACE", {"599.9", "641.59437", "FIC", "ABCDEFGHIJKLMN", "J"}},
    {"DEWCLASS_POST_SPACE", {"ABC", "", "", "", "599.9"}},
    {"COMMENT_PRE_SPACE", {"Gift", "Donated", "", "", ""}},
    {"COMMENT_POST_SPACE", {"of the PTA", "", "", "", ""}},
    {"BARCODE", {"C1", "C2", "C3", "C4", "C5"}},
    {"@OPTIONAL_BRIEFGMD", {"Bk", "", "Bk", "Bk", "Bk"}},
    {"@SPINE_LABEL_BOLWEN_LINE_1", {"599.", "641.", "FIC", "ABCDEFGHIJKLMN", "J 599."}},
    {"@SPINE_LABEL_BOLWEN_LINE_2", {"9 ABC", "59437", "ROW", "X", "9"}},
    {"@SPINE_LABEL_BOLWEN_LINE_3", {"SMI", "JON", "", "", "DOG"}},
    {"@LITERAL_ZOBRI", {"ZOBRI", "ZOBRI", "ZOBRI", "ZOBRI", "ZOBRI"}},
    {"@PREFIX", {"LABELR", "LABELR", "LABELR", "LABELR", "LABELR"}},
};

} // namespace

TEST_F(CLabelRptDlgTest, ComputedLabelFieldsCutTheCallNumber)
{
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.OpenViews());
    CLabelBarcodeView& view = View();
    const char* apszCopies[] = {"C1", "C2", "C3", "C4", "C5"};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(apszCopies[i]);
        ASSERT_TRUE(view.Seek(view.Key(apszCopies[i]).c_str()));
        for (const SFieldRow& row : s_aFields)
        {
            SCOPED_TRACE(row.pszName);
            const CText strValue = row.pszName[0] == '@' ? m_dlg.Retrieve(row.pszName + 1) : view.GetString(row.pszName);
            EXPECT_EQ(strValue.str(), row.apszValue[i]);
        }
    }
    m_dlg.DestroyWindow();
}

TEST_F(CLabelRptDlgTest, ClipboardLabelsComeFirstThenTheTypedRange)
{
    CLoadedModule processor(KEL326_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL326_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    FillClipboard();
    ASSERT_TRUE(m_dlg.Create());
    EXPECT_FALSE(PrintEnabled());

    // The clipboard (C3, title T2 with C5 and C6, ZZ9 no copy; the "X"
    // entry is not a label), then the range c2 to C3 typed in small letters.
    Box(IDC_326_CLIPBOARD).Click();
    m_dlg.SetDlgItemText(IDC_326_FROM, "c2");
    m_dlg.SetDlgItemText(IDC_326_TO, "c3");
    EXPECT_EQ(Print("09"), (CLines{"C3", "C5", "C6", "C2", "C3"}));
    // The print-barcode table was refilled: the earlier run's C4 is gone.
    CLPrnbar& table = *m_dlg.GetPrintBarcodeTable();
    std::string strTable;
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        strTable += table.GetString("BARCODE").str() + " ";
    EXPECT_EQ(strTable, "C3 C5 C6 ZZ9 ");
    // After the run: the layout printed chosen again, no barcodes (so Print
    // waits for them), range lifted.
    EXPECT_EQ(Formats().GetSelectedNumber(), CText("09"));
    EXPECT_EQ(Box(IDC_326_CLIPBOARD).GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_326_FROM), CText());
    EXPECT_FALSE(PrintEnabled());
    EXPECT_EQ(View().GetRestrictLower(), CText());
    EXPECT_EQ(View().GetRestrictUpper(), CText());

    // Only a To barcode: that one label. The offset box checked with 2:
    // two blank positions first.
    m_dlg.SetDlgItemText(IDC_326_TO, "C6");
    Box(IDC_326_OFFSET).Click();
    EXPECT_TRUE(m_dlg.GetDlgItem(IDC_326_SKIP)->IsWindowEnabled());
    EXPECT_TRUE(m_dlg.GetDlgItem(IDC_326_SPIN)->IsWindowEnabled());
    m_dlg.SetDlgItemText(IDC_326_SKIP, "2");
    EXPECT_EQ(Print("09"), (CLines{"skip", "skip", "C6"}));
    EXPECT_FALSE(m_dlg.GetDlgItem(IDC_326_SKIP)->IsWindowEnabled()) << "the offset is off after the run";
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_326_SKIP), CText("0"));

    // A count typed while the box is clear skips nothing.
    m_dlg.SetDlgItemText(IDC_326_FROM, "C1");
    m_dlg.SetDlgItemText(IDC_326_SKIP, "5");
    EXPECT_EQ(Print("09"), (CLines{"C1"}));
    ExpectNoMessageBoxes(m_user);
    m_dlg.DestroyWindow();
}

TEST_F(CLabelRptDlgTest, ARangeWithoutCopiesPrintsNothing)
{
    ASSERT_TRUE(m_dlg.Create());
    m_dlg.SetDlgItemText(IDC_326_FROM, "X1");
    m_dlg.SetDlgItemText(IDC_326_TO, "X9");
    ASSERT_TRUE(Formats().ChooseLayout("09"));
    EXPECT_TRUE(PrintEnabled());
    m_user.ExpectMessageBox("Nothing to print", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    ASSERT_TRUE(m_dlg.OpenViews());
    EXPECT_FALSE(m_dlg.PreReport());
    EXPECT_EQ(View().GetRestrictLower(), CText()) << "the range is lifted again";
    EXPECT_EQ(View().GetWalkState(), 0);
    // The inputs stay for a corrected run.
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_326_FROM), CText("X1"));
    m_dlg.DestroyWindow();
}

TEST_F(CLabelRptDlgTest, ASecondDialogCannotTakeThePrintBarcodeTable)
{
    CLoadedModule processor(KEL326_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL326_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    FillClipboard();
    ASSERT_TRUE(m_dlg.Create());
    {
        // The engine's reason, naming the table; the dialog ends.
        m_user.ExpectMessageBox("Table LPrnbar: the table is in use and cannot be opened exclusively", IDOK,
                                "Database", MB_OK | MB_ICONEXCLAMATION);
        CLabelRptDlg second(nullptr, &m_permission);
        EXPECT_FALSE(second.Create());
        EXPECT_EQ(m_user.MessageBoxes().size(), 1u);
    }
    // The first dialog's clipboard run is untouched.
    Box(IDC_326_CLIPBOARD).Click();
    EXPECT_EQ(Print("09"), (CLines{"C3", "C5", "C6"}));
    m_dlg.DestroyWindow();
}

TEST_F(CLabelRptDlgTest, TheDialogOpensSoundOnTheScreen)
{
    ASSERT_TRUE(m_dlg.Create());
    auto* pWindow = static_cast<QWidget*>(m_dlg.GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "labels").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    // The offset toggle says what it is; the count's arrows sit by the count.
    for (const std::string& strFault : screencheck::ControlFaults(pWindow))
        ADD_FAILURE() << strFault;
    m_dlg.DestroyWindow();
}

TEST_F(CLabelRptDlgTest, SpineLabelsShowTheSplitClassSuffixAndBriefDesignation)
{
    CLoadedModule processor(KEL326_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL326_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    ASSERT_TRUE(m_dlg.Create());
    m_dlg.SetDlgItemText(IDC_326_FROM, "C1");
    m_dlg.SetDlgItemText(IDC_326_TO, "C2");
    // C1: 599 / .9 ABC / SMI / Bk (no location); C2: 641 / .59437 / JON.
    const CLines vecLines = Print("01");
    std::string strText;
    for (const std::string& str : vecLines)
        strText += str + "|";
    for (const char* pszWant : {"599", ".9 ABC", "SMI", "Bk", "641", ".59437", "JON"})
        EXPECT_NE(strText.find(pszWant), std::string::npos) << pszWant << " in " << strText;
    // Labels stand side by side; the brief designation is printed once, for
    // C1 alone, since C2 has a location.
    EXPECT_EQ(strText.find("Bk"), strText.rfind("Bk")) << strText;
    m_dlg.DestroyWindow();
}
