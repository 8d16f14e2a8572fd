// The report dialog base over a small dialog: the layouts its format combo
// offers, Print waiting for a layout, a run that PreReport refuses, and
// Cancel during a run reaching the views and the printer. The report printer
// and the output are stand-ins registered by number.
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LRoll.h"
#include "outside/ReportPrinter.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr UINT IDD_REPORT_TEST = 59321; // apart from the other test templates of this binary
constexpr int IDC_FORMAT = 1022;
constexpr int IDC_PRINT = 1030;
constexpr int IDC_NOTE = 1031;
// The layout files are named by this prefix, two digits and ".ZMT", and the remembered output is
// kept under "ReportOutput" followed by it.
constexpr const char* kPrefix = "TESTR";
// The name the view is added under and later looked up by in the printer's function.
constexpr const char* kAlias = "ROLLS";

// Print starts disabled, so a Print that is on shows that Check has run. IDC_REPORT_OUTPUT is
// missing here, and GetOutputList is null for this template.
const DLGITEM s_aItems[] = {
    {.nID = IDC_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_NOTE, .nKind = DLG_EDIT, .pszText = "Note"},
    {.nID = IDC_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .dwStyle = WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_reg(IDD_REPORT_TEST, "Report test", s_aItems);

// The same dialog with the output list.
constexpr UINT IDD_REPORT_OUTPUT_TEST = 59322;
const DLGITEM s_aItemsWithOutputs[] = {
    {.nID = IDC_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_NOTE, .nKind = DLG_EDIT, .pszText = "Note"},
    {.nID = IDC_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .dwStyle = WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_regWithOutputs(IDD_REPORT_OUTPUT_TEST, "Report test", s_aItemsWithOutputs);

// A dialog whose Print waits for what its Check says, each kind of control
// once, Print its default button.
constexpr UINT IDD_REPORT_NEEDS_TEST = 59323;
constexpr int IDC_FROM = 1040;
constexpr int IDC_TO = 1041;
constexpr int IDC_MESSAGE = 1042;
constexpr int IDC_ALL = 1043;
constexpr int IDC_RANGE = 1044;
constexpr int IDC_LOANS = 1045;
constexpr int IDC_RENEWALS = 1046;
constexpr int IDC_SPECIAL = 1047;
// The labels are written to test the wording of the tip: "From\nThe first day" must come out as
// "From", "&Suppliers" without its ampersand, and "Message to print:" without its colon. The
// message edit has no text of its own and takes its label from the static before it.
const DLGITEM s_aItemsNeeds[] = {
    {.nID = IDC_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .dwStyle = CBS_DROPDOWNLIST},
    {.nKind = DLG_GROUPBOX, .pszText = "Period"},
    {.nID = IDC_FROM, .nKind = DLG_DATEEDIT, .pszText = "From\nThe first day", .pszGroup = "Period"},
    {.nID = IDC_TO, .nKind = DLG_DATEEDIT, .pszText = "To\nThe last day", .pszGroup = "Period"},
    {.nKind = DLG_STATIC, .pszText = "Message to print:"},
    {.nID = IDC_MESSAGE, .nKind = DLG_EDIT},
    {.nKind = DLG_GROUPBOX, .pszText = "&Suppliers"},
    {.nID = IDC_ALL, .nKind = DLG_RADIO, .pszText = "&All", .dwStyle = WS_GROUP, .pszGroup = "&Suppliers"},
    {.nID = IDC_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszGroup = "&Suppliers"},
    {.nKind = DLG_GROUPBOX, .pszText = "Include"},
    {.nID = IDC_LOANS, .nKind = DLG_CHECK, .pszText = "Loans", .pszGroup = "Include"},
    {.nID = IDC_RENEWALS, .nKind = DLG_CHECK, .pszText = "Renewals", .pszGroup = "Include"},
    {.nID = IDC_SPECIAL, .nKind = DLG_COMBO, .pszText = "Special field", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .pszTip = "Output report now",
     .dwStyle = BS_DEFPUSHBUTTON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_regNeeds(IDD_REPORT_NEEDS_TEST, "Report test", s_aItemsNeeds);

// A report dialog as the modules write them: one view, Print on while a
// layout is chosen, and counts of the calls the base makes.
class CTestReportDlg : public CReportDlg
{
public:
    // The combo is named to the base through m_pReportCombo, as the base works with the layouts
    // but does not know this template's control. The view is found again under kAlias by the
    // running report.
    explicit CTestReportDlg(CPermission* pPermission, UINT nTemplate = IDD_REPORT_TEST)
        : CReportDlg(nTemplate, nullptr, kPrefix, "", 1, pPermission)
    {
        MapCommand(IDC_PRINT, BN_CLICKED, &CReportDlg::OnReport);
        AddView(kAlias, new CLRoll);
        m_pReportCombo = &m_cFormats;
    }

    // GetCurSel is negative when nothing is chosen, which turns Print off.
    void Check() override { m_cPrint.EnableWindow(m_cFormats.GetCurSel() >= 0); }
    // The last stop before a run: false ends it before a printer is made. The answers are fixed
    // here because the controls still hold what the user asked for, and only when the run is let
    // through.
    bool PreReport() override
    {
        ++m_nPre;
        if (m_bLetRun && m_bFixAnswers)
        {
            // The list names further answers to fix besides those the base fixes by itself;
            // "LAYOUT" is fixed either way.
            if (m_bFixCriteria)
                FixRunAnswers({"CRITERIA"});
            else
                FixRunAnswers();
        }
        return m_bLetRun;
    }
    // "CRITERIA" is the note as typed, outside a run; during one, what the
    // base fixed.
    CText Retrieve(const char* pszName) override
    {
        // During a run the base has to answer, or the note as it stands now would take the place
        // of the fixed one. The null test comes before the name is compared.
        if (InRun() || !pszName || CText(pszName) != "CRITERIA")
            return CReportDlg::Retrieve(pszName);
        return "Note: " + CText(GetDlgItem(IDC_NOTE)->GetWindowTextString());
    }
    // The choice is cleared before the base's PostReport, so the opening state is what the base
    // finds when it finishes the run.
    void PostReport() override
    {
        ++m_nPost;
        if (m_bClearOnPost)
            m_cFormats.SetCurSel(-1);  // back to the opening state, as many modules do
        CReportDlg::PostReport();
    }

    CReportCombo& Formats() { return m_cFormats; }
    bool PrintEnabled() const { return m_cPrint.IsWindowEnabled(); }

    // The switches of PreReport and PostReport, set by a test before the click, followed by counts
    // of how often the base called each of them.
    bool m_bLetRun = true;
    bool m_bClearOnPost = false;
    bool m_bFixAnswers = false;
    bool m_bFixCriteria = false;  // FixRunAnswers lists "CRITERIA"
    int m_nPre = 0;
    int m_nPost = 0;

protected:
    // The base exchanges its own controls first, then the format combo and Print are tied to the
    // members that Check uses.
    void DoDataExchange(CDataExchange* pDX) override
    {
        CReportDlg::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_FORMAT, m_cFormats);
        DDX_Control(pDX, IDC_PRINT, m_cPrint);
    }

private:
    CReportCombo m_cFormats;
    CButton m_cPrint;
};

// The report printer's stand-in: its run is the test's function on the
// calling thread; false fails the report with a reason.
class CStandInPrinter : public CQorComponent, public IReportPrinter
{
public:
    using Body = std::function<bool(CStandInPrinter&)>;
    // The component bears the number "401", the same the factory is registered under in
    // UsePrinter.
    explicit CStandInPrinter(Body fnBody) : CQorComponent("401", 1, false), m_fnBody(std::move(fnBody)) {}

    // The cast matters: with two base classes the IReportPrinter part has an address of its own,
    // and a void pointer to the whole object would be wrong for a caller that takes it as that
    // interface.
    void* ConvertTo(const char* pszName) override
    {
        if (pszName && std::strcmp(pszName, "IReportPrinter") == 0)
            return static_cast<IReportPrinter*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    // A run counts as done only if the base's Do succeeds and the test's function returned true.
    bool Do(bool bWait) override { return CQorComponent::Do(bWait) && m_bSucceeded == 1; }
    void Run() override
    {
        // The function's answer is kept for Do. When it is false the reason is set as well, and
        // the dialog shows that text in its message box.
        m_bSucceeded = m_fnBody(*this) ? 1 : 0;
        if (!m_bSucceeded)
            SetReason("Stopped on request");
    }

    // Kept so that the test's function can ask the dialog for views and answers as a real report
    // would; the printer does not delete it.
    void SetDatabase(IReportDatabase* pReportDB) override { m_pDB = pReportDB; }
    CText SetReportFile(const char*) override { return {}; }
    CText SetReportPrefix(const char*) override { return {}; }
    // The output is handed over for good: its number is noted and then it is deleted here. A null
    // output leaves m_strOutput empty, and deleting null does nothing.
    void AddOutput(CQorComponent* pOutput) override
    {
        if (pOutput)
            m_strOutput = pOutput->GetID();
        delete pOutput;
    }

    IReportDatabase* m_pDB = nullptr;
    std::string m_strOutput;  // the number of the output handed over

private:
    Body m_fnBody;
};

// An output the base can find ("406", or another number with its name).
class CStandInOutput : public CQorComponent
{
public:
    explicit CStandInOutput(const char* pszNumber = "406", const char* pszName = "Printer (variable pitch)")
        : CQorComponent(pszNumber, 1, false), m_strName(pszName)
    {
    }
    void* ConvertTo(const char* pszName) override
    {
        if (pszName && (std::strcmp(pszName, "IReportOutput") == 0 || std::strcmp(pszName, "IReadReportBuffer") == 0))
            return this;
        return CQorComponent::ConvertTo(pszName);
    }
    // Only index 0, part 0 has a text, the name the output list shows. Other parts are empty, so
    // an output adds a single entry.
    CText GetAliasPart(const char*, unsigned nIndex, unsigned nPart) override
    {
        return nIndex == 0 && nPart == 0 ? m_strName : CText();
    }

private:
    CText m_strName;
};

// The needs dialog: its Check asks the test's function what Print waits for.
class CNeedsReportDlg : public CReportDlg
{
public:
    // There is no view here, since these tests are about Print itself. SetType ties the button to
    // the print right, so a permission without it keeps Print off even when nothing else is
    // missing.
    explicit CNeedsReportDlg(CPermission* pPermission)
        : CReportDlg(IDD_REPORT_NEEDS_TEST, nullptr, kPrefix, "", 1, pPermission)
    {
        MapCommand(IDC_PRINT, BN_CLICKED, &CReportDlg::OnReport);
        m_pReportCombo = &m_cFormats;
        m_cPrint.SetType(CPermission::RightPrint);
    }

    // FormatNeeds begins the list with the report format, the test's function adds to it, and
    // EnablePrint turns the result into the button's state and tip. The order of adding is the
    // order of the words in the tip.
    void Check() override
    {
        CPrintNeeds needs = FormatNeeds();
        // Check can run before a test has set its function, and calling an empty std::function
        // throws.
        if (m_fnNeeds)
            m_fnNeeds(needs);
        EnablePrint(m_cPrint, needs);
    }

    std::function<void(CPrintNeeds&)> m_fnNeeds;
    CReportCombo m_cFormats;
    CQorButton m_cPrint;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CReportDlg::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_FORMAT, m_cFormats);
        DDX_Control(pDX, IDC_PRINT, m_cPrint);
    }
};

// The key goes to the dialog's own widget, not to a control, so what it does depends on the
// dialog's default button. The event is handled before the function returns.
void PressEnter(CQorDlg& dlg)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(static_cast<QWidget*>(dlg.GetNativeWidget()), &enter);
}

class CReportDlgTest : public ::testing::Test
{
protected:
    // The dialog member exists already but reads the layouts only in Create, so the file written
    // here is in time. It has blanks around its title, which the combo must not show. The rights
    // can also be set now, as the dialog holds a pointer to the permission.
    CReportDlgTest()
    {
        m_permission.SetRights(CPermission::RightAll);
        WriteLayout("TESTR01.ZMT", "  Loans by class  ");
        CMenuComponents::RegisterFactory("406", [] { return new CStandInOutput; });
    }
    ~CReportDlgTest() override
    {
        CMenuComponents::RegisterFactory("406", {});
        CMenuComponents::RegisterFactory("412", {});
        CReportPrinter::Register();
    }

    // The first line of a layout file is its title, the rest its body. The file is opened as
    // binary so that the line ends are written as given on any platform.
    void WriteLayout(const std::string& strName, const std::string& strTitle,
                     const std::string& strBody = "REPORT 80 ENDREPORT")
    {
        std::ofstream out(std::filesystem::path(m_library.GetHome()) / "RZEMAR" / strName, std::ios::binary);
        out << strTitle << "\r\n" << strBody << "\r\n";
    }
    // The printer stand-in from now on; counts how often one is made.
    void UsePrinter(CStandInPrinter::Body fnBody)
    {
        // The factory keeps its own copy of the test's function, since it is called long after
        // UsePrinter has returned. Counting here shows whether a run got as far as making a
        // printer.
        CMenuComponents::RegisterFactory("401", [this, fnBody] {
            ++m_nPrinters;
            return new CStandInPrinter(fnBody);
        });
    }
    // The click goes through the dialog's command map to OnReport, and the whole run is over when
    // it returns.
    void ClickPrint() { GetDlgItemAs<CButton>(&m_dlg, IDC_PRINT)->Click(); }

    // The order matters: the library comes first because the others work on its files and tables,
    // and the permission stands before the dialog that is given its address. They are destroyed
    // the other way round.
    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
    CTestReportDlg m_dlg{&m_permission};
    int m_nPrinters = 0;
};

} // namespace

TEST_F(CReportDlgTest, TheFormatComboListsThePrefixsLayoutsByNumber)
{
    // Number 10 is written before 02, and 02 in small letters, so the list has to be sorted by
    // number and the names matched without regard to case.
    WriteLayout("TESTR10.ZMT", "Tenth");
    WriteLayout("testr02.zmt", "Second");
    // Not layouts of the prefix: a one-digit or three-digit number, letters,
    // another prefix, another extension, a folder.
    for (const char* psz : {"TESTR3.ZMT", "TESTR004.ZMT", "TESTRAB.ZMT", "OTHER05.ZMT", "TESTR06.TXT", "XTESTR07.ZMT"})
        WriteLayout(psz, "Not listed");
    // The name fits the pattern completely, so only the test for a plain file can keep this folder
    // out of the list.
    std::filesystem::create_directory(std::filesystem::path(m_library.GetHome()) / "RZEMAR" / "TESTR08.ZMT");

    ASSERT_TRUE(m_dlg.Create());
    CReportCombo& formats = m_dlg.Formats();
    std::vector<std::string> vecEntries;
    for (int i = 0; i < formats.GetCount(); ++i)
    {
        CText strEntry;
        formats.GetLBText(i, strEntry);
        vecEntries.push_back(strEntry.str());
    }
    // An entry is the two digits, a blank and the trimmed title: TESTR01.ZMT with "  Loans by
    // class  " gives "01 Loans by class".
    EXPECT_EQ(vecEntries, (std::vector<std::string>{"01 Loans by class", "02 Second", "10 Tenth"}));
    EXPECT_EQ(formats.GetCurSel(), 0) << "the first layout is chosen at opening";

    // A dialog given one layout file offers that one alone.
    const auto vecOnly = CReportCombo::FindLayouts(kPrefix, "TESTR02.ZMT");
    // The file is asked for in capitals and found under its name on disk, in small letters, which
    // is what strFile gives back.
    ASSERT_EQ(vecOnly.size(), 1u);
    EXPECT_EQ(vecOnly[0].strFile, CText("testr02.zmt"));
    m_dlg.DestroyWindow();
}

// The dialog opens with its first layout chosen, ready to print; without
// a layout chosen Print is off.
TEST_F(CReportDlgTest, PrintIsOnWhileALayoutIsChosenTheFirstAtOpening)
{
    WriteLayout("TESTR02.ZMT", "Second");
    ASSERT_TRUE(m_dlg.Create());
    EXPECT_TRUE(m_dlg.PrintEnabled());
    // The path is relative and written with backslashes, from the number of the layout chosen.
    EXPECT_EQ(m_dlg.GetLayoutPath(), CText(".\\RZEMAR\\TESTR01.ZMT"));
    m_dlg.Formats().SetCurSel(-1);
    // The note is set after the choice was cleared, which gives the dialog an input to check
    // itself on. Print must then follow the format combo and not the fact that something was
    // typed.
    m_dlg.SetDlgItemText(IDC_NOTE, "typed");
    EXPECT_FALSE(m_dlg.PrintEnabled()) << "other input leaves Print off";
    EXPECT_EQ(m_dlg.GetLayoutPath(), CText());

    // Choosing by number turns Print on by itself, without further input, and the dialog answers
    // "LAYOUT" with that number.
    ASSERT_TRUE(m_dlg.Formats().ChooseLayout("01"));
    EXPECT_TRUE(m_dlg.PrintEnabled());
    EXPECT_EQ(m_dlg.Retrieve("LAYOUT"), CText("01"));
    EXPECT_EQ(m_dlg.GetLayoutPath(), CText(".\\RZEMAR\\TESTR01.ZMT"));

    m_dlg.Formats().SetCurSel(-1);
    m_dlg.SetDlgItemText(IDC_NOTE, "again");
    EXPECT_FALSE(m_dlg.PrintEnabled());
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    m_dlg.DestroyWindow();
}

// A dialog whose PostReport clears its choices is ready again after the
// run: the layout just printed is chosen again and Print is on.
TEST_F(CReportDlgTest, AfterARunTheLayoutPrintedIsChosenAgain)
{
    UsePrinter([](CStandInPrinter&) { return true; });
    WriteLayout("TESTR02.ZMT", "Second");
    ASSERT_TRUE(m_dlg.Create());
    // The second layout is chosen because the first is the one taken at opening. If the dialog
    // merely went back to its opening choice, the check for "02" would fail.
    ASSERT_TRUE(m_dlg.Formats().ChooseLayout("02"));
    m_dlg.m_bClearOnPost = true;
    // PostReport clears the choice during this click, so both the "02" and the enabled Print below
    // are put back by the end of the same run.
    ClickPrint();
    EXPECT_EQ(m_dlg.m_nPost, 1);
    EXPECT_EQ(m_dlg.Formats().GetSelectedNumber(), CText("02"));
    EXPECT_TRUE(m_dlg.PrintEnabled());
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    m_dlg.DestroyWindow();
}

TEST_F(CReportDlgTest, PreReportSayingNoPrintsNothingAndSkipsPostReport)
{
    UsePrinter([](CStandInPrinter&) { return true; });
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.Formats().ChooseLayout("01"));

    // The printer is registered although it is not to be used, so a count of 0 means that
    // PreReport stopped the run before the factory was asked.
    m_dlg.m_bLetRun = false;
    ClickPrint();
    EXPECT_EQ(m_dlg.m_nPre, 1);
    EXPECT_EQ(m_nPrinters, 0);
    EXPECT_EQ(m_dlg.m_nPost, 0);
    // The dialog is back for a corrected run.
    EXPECT_FALSE(m_dlg.IsBusy());
    EXPECT_TRUE(m_dlg.Formats().IsWindowEnabled());
    EXPECT_TRUE(m_dlg.PrintEnabled());

    // The same dialog runs again without being opened anew, which shows that the refusal left
    // nothing locked.
    m_dlg.m_bLetRun = true;
    ClickPrint();
    EXPECT_EQ(m_dlg.m_nPre, 2);
    EXPECT_EQ(m_nPrinters, 1);
    EXPECT_EQ(m_dlg.m_nPost, 1);
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    m_dlg.DestroyWindow();
}

TEST_F(CReportDlgTest, CancelDuringARunReachesTheViewsAndThePrinter)
{
    // What one run saw. The starting values are the ones that fail the checks, so a value the
    // printer's function did not reach cannot pass.
    struct SSeen
    {
        bool bSharedFlag = false;
        bool bViewFound = false;
        bool bViewBefore = true;
        bool bViewAfter = false;
        bool bPrinterAfter = false;
    };
    std::vector<SSeen> vecRuns;
    // Runs inside the Print click on the same thread, so the Cancel click within it is handled in
    // the middle of the run.
    UsePrinter([&](CStandInPrinter& printer) {
        SSeen seen;
        // Printer and dialog share one flag by address. That is why Cancel, which the dialog
        // handles, is seen by the printer without any further call.
        seen.bSharedFlag = printer.GetAbortPtr() == m_dlg.GetAbortPtr();
        CDBViewOuter* pView = printer.m_pDB ? printer.m_pDB->GetDBFile(kAlias) : nullptr;
        seen.bViewFound = pView != nullptr;
        seen.bViewBefore = pView && pView->IsAborting();
        // The user presses Cancel while the report runs.
        GetDlgItemAs<CButton>(&m_dlg, IDCANCEL)->Click();
        seen.bViewAfter = pView && pView->IsAborting();
        seen.bPrinterAfter = printer.IsAborting();
        vecRuns.push_back(seen);
        return false;
    });
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.Formats().ChooseLayout("01"));
    // The second round matters for the flag: the first run leaves it raised, and if it were not
    // lowered the second report would stop before it began.
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        // The box is announced before the click, because it opens and has to be answered during
        // it.
        m_user.ExpectMessageBox("Stopped on request", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
        ClickPrint();
        // ASSERT guards the call of back() below, which must not be made on an empty vector.
        ASSERT_EQ(vecRuns.size(), static_cast<size_t>(i + 1));
        const SSeen& seen = vecRuns.back();
        EXPECT_TRUE(seen.bSharedFlag);
        EXPECT_TRUE(seen.bViewFound);
        EXPECT_FALSE(seen.bViewBefore) << "every run starts with the flag lowered";
        EXPECT_TRUE(seen.bViewAfter);
        EXPECT_TRUE(seen.bPrinterAfter);
        // Cancel stopped the report, not the dialog.
        EXPECT_TRUE(m_dlg.IsOpen());
        // A run that was stopped still gets its PostReport, unlike one that PreReport refused.
        EXPECT_EQ(m_dlg.m_nPost, i + 1);
    }
    m_dlg.DestroyWindow();
}

TEST_F(CReportDlgTest, AnswersFixedForARunAreGivenOnAnyThreadUntilTheRunEnds)
{
    WriteLayout("TESTR02.ZMT", "Second");
    // What the report was told during one run, copied as strings so that it can be checked after
    // the printer is gone.
    struct SSeen
    {
        bool bOffUIThread = false;
        std::string strLayout;
        std::string strPrefix;
    };
    std::vector<SSeen> vecRuns;
    UsePrinter([&](CStandInPrinter& printer) {
        // The user picks another layout while the report prints.
        m_dlg.Formats().ChooseLayout("02");
        SSeen seen;
        seen.bOffUIThread = m_dlg.AnswersOffUIThread();
        // The questions go through the database interface, the way a report asks, and not directly
        // to the dialog.
        seen.strLayout = printer.m_pDB->Retrieve("LAYOUT").str();
        seen.strPrefix = printer.m_pDB->Retrieve("PREFIX").str();
        vecRuns.push_back(seen);
        return true;
    });
    ASSERT_TRUE(m_dlg.Create());

    // First without fixing, where the answer follows the combo to "02", then with it, where the
    // run keeps "01". The first round shows that the change during the run does reach the
    // controls.
    for (bool bFix : {false, true})
    {
        SCOPED_TRACE(bFix);
        vecRuns.clear();
        m_dlg.m_bFixAnswers = bFix;
        // Needed in both rounds, as the printer's function leaves "02" chosen.
        ASSERT_TRUE(m_dlg.Formats().ChooseLayout("01"));
        ClickPrint();
        ASSERT_EQ(vecRuns.size(), 1u);
        EXPECT_EQ(vecRuns[0].bOffUIThread, bFix);
        // Fixed, the run keeps the layout it started with.
        EXPECT_EQ(vecRuns[0].strLayout, bFix ? "01" : "02");
        EXPECT_EQ(vecRuns[0].strPrefix, kPrefix);
        // After the run the dialog answers from its controls again.
        EXPECT_FALSE(m_dlg.AnswersOffUIThread());
        // Shows that the fixed "01" is dropped with the run: the combo stands on "02", and so does
        // the answer.
        EXPECT_EQ(m_dlg.Retrieve("LAYOUT"), CText("02"));
    }
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    m_dlg.DestroyWindow();
}

// A name the dialog lists is asked of it once, as the run starts, and
// answered as fixed while the run lasts, on any thread; a name listed
// matches as written; a name not listed answers nothing during the run;
// the next run fixes afresh.
TEST_F(CReportDlgTest, TheNamesADialogListsAreFixedForItsRun)
{
    std::vector<std::vector<std::string>> vecRuns;
    UsePrinter([&](CStandInPrinter& printer) {
        // The note is changed before the questions are asked, so an answer read from the control
        // would show the new text.
        m_dlg.SetDlgItemText(IDC_NOTE, "changed while printing");
        std::vector<std::string> vecAnswers;
        // Four kinds of name: the one listed, the same in small letters, one that was not listed,
        // and one the base fixes itself. The middle two come back empty, and "LAYOUT" still gives
        // "01".
        for (const char* pszName : {"CRITERIA", "criteria", "NOTE", "LAYOUT"})
            vecAnswers.push_back(printer.m_pDB->Retrieve(pszName).str());
        vecRuns.push_back(vecAnswers);
        return true;
    });
    ASSERT_TRUE(m_dlg.Create());
    m_dlg.m_bFixAnswers = true;
    m_dlg.m_bFixCriteria = true;
    ASSERT_TRUE(m_dlg.Formats().ChooseLayout("01"));
    // Two runs with different notes: if the first run's answer were kept, the second would report
    // "Note: first".
    for (const char* pszNote : {"first", "second"})
    {
        SCOPED_TRACE(pszNote);
        m_dlg.SetDlgItemText(IDC_NOTE, pszNote);
        ClickPrint();
        ASSERT_FALSE(vecRuns.empty());
        EXPECT_EQ(vecRuns.back(), (std::vector<std::string>{std::string("Note: ") + pszNote, "", "", "01"}));
        // Outside the run the name is answered from the control again, which now holds the text
        // set by the printer's function.
        EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText("Note: changed while printing"));
    }
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    m_dlg.DestroyWindow();
}

namespace
{
// The texts of a combo box in the order shown, for comparison with a whole list at once.
std::vector<std::string> Entries(CComboBox& combo)
{
    std::vector<std::string> vec;
    for (int i = 0; i < combo.GetCount(); ++i)
    {
        CText str;
        combo.GetLBText(i, str);
        vec.push_back(str.str());
    }
    return vec;
}
} // namespace

TEST_F(CReportDlgTest, TheOutputListOffersTheOutputsFoundAndEachReportRemembersItsChoice)
{
    // Registered before the dialog is created, as the list is filled from the outputs that can be
    // made at that time.
    CMenuComponents::RegisterFactory("412", [] { return new CStandInOutput("412", "Printer (fixed pitch)"); });
    std::vector<std::string> vecUsed;
    std::vector<bool> vecListOn;
    CTestReportDlg dlg(&m_permission, IDD_REPORT_OUTPUT_TEST);
    // The lambda refers to the dialog of this test, not to m_dlg. It is also called by the runs of
    // the later dialogs, when this one's window is gone, so the list is checked for null before it
    // is asked.
    UsePrinter([&](CStandInPrinter& printer) {
        vecUsed.push_back(printer.m_strOutput);
        CComboBox* pList = dlg.GetOutputList();
        vecListOn.push_back(pList && pList->IsWindowEnabled());
        return true;
    });
    ASSERT_TRUE(dlg.Create());
    CComboBox* pList = dlg.GetOutputList();
    ASSERT_NE(pList, nullptr);
    // The names come from the outputs themselves, 406 before 412; an index in the list therefore
    // stands for a number, 0 for "406" and 1 for "412".
    EXPECT_EQ(Entries(*pList), (std::vector<std::string>{"Printer (variable pitch)", "Printer (fixed pitch)"}));
    EXPECT_EQ(pList->GetCurSel(), 0) << "nothing remembered: the first output";

    // Fixed pitch chosen: the run goes there, with the list locked meanwhile.
    ASSERT_TRUE(dlg.Formats().ChooseLayout("01"));
    pList->SetCurSel(1);
    GetDlgItemAs<CButton>(&dlg, IDC_PRINT)->Click();
    EXPECT_EQ(vecUsed, (std::vector<std::string>{"412"}));
    EXPECT_EQ(vecListOn, (std::vector<bool>{false}));
    EXPECT_TRUE(pList->IsWindowEnabled());
    dlg.DestroyWindow();
    // The choice is kept as the output's number under the report's prefix. An index would point to
    // another output once the list changes.
    EXPECT_EQ(CQorControl::m_sParams.GetText("ReportOutputTESTR"), CText("412"));

    // A new dialog of the same report starts with that choice; a dialog
    // without the list prints there too.
    CTestReportDlg again(&m_permission, IDD_REPORT_OUTPUT_TEST);
    ASSERT_TRUE(again.Create());
    ASSERT_NE(again.GetOutputList(), nullptr);
    EXPECT_EQ(again.GetOutputList()->GetCurSel(), 1);
    again.DestroyWindow();
    // This template has no output list, so the "412" used below can only come from the remembered
    // parameter.
    ASSERT_TRUE(m_dlg.Create());
    EXPECT_EQ(m_dlg.GetOutputList(), nullptr);
    ASSERT_TRUE(m_dlg.Formats().ChooseLayout("01"));
    ClickPrint();
    EXPECT_EQ(vecUsed.back(), "412");
    m_dlg.DestroyWindow();

    // The remembered output gone: the list offers what is there and the run
    // takes the first output found.
    CMenuComponents::RegisterFactory("412", {});
    // The parameter still says "412" but no such output can be made now. Opening must cope with
    // that and choose index 0.
    CTestReportDlg without(&m_permission, IDD_REPORT_OUTPUT_TEST);
    ASSERT_TRUE(without.Create());
    EXPECT_EQ(Entries(*without.GetOutputList()), (std::vector<std::string>{"Printer (variable pitch)"}));
    EXPECT_EQ(without.GetOutputList()->GetCurSel(), 0);
    ASSERT_TRUE(without.Formats().ChooseLayout("01"));
    GetDlgItemAs<CButton>(&without, IDC_PRINT)->Click();
    EXPECT_EQ(vecUsed.back(), "406");
    without.DestroyWindow();
    // The run stores the output it really used, so the "412" that was not found is replaced by
    // "406".
    EXPECT_EQ(CQorControl::m_sParams.GetText("ReportOutputTESTR"), CText("406"));
    EXPECT_TRUE(m_user.MessageBoxes().empty());
}

TEST_F(CReportDlgTest, EachReportKeepsItsOwnOutput)
{
    CMenuComponents::RegisterFactory("412", [] { return new CStandInOutput("412", "Printer (fixed pitch)"); });
    // Another report remembers the fixed pitch printer. The report tested here has no choice of
    // its own and must take the first output, leaving the other's entry as it is.
    m_library.SetParameter("ReportOutputOTHER", "412");
    std::vector<std::string> vecUsed;
    UsePrinter([&](CStandInPrinter& printer) {
        vecUsed.push_back(printer.m_strOutput);
        return true;
    });
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.Formats().ChooseLayout("01"));
    ClickPrint();
    EXPECT_EQ(vecUsed, (std::vector<std::string>{"406"}));
    m_dlg.DestroyWindow();
    EXPECT_EQ(CQorControl::m_sParams.GetText("ReportOutputOTHER"), CText("412"));
}

TEST_F(CReportDlgTest, GreyPrintsTipNamesWhatCheckFoundMissingByTheControlsLabels)
{
    using Fill = std::function<void(CPrintNeeds&)>;
    // Each case gives a way of missing something and the exact tip expected. The wording follows
    // the kind of control: a date, an edit to fill in, or a choice under a group box or in a list.
    const struct
    {
        const char* pszWhy;
        Fill fnNeeds;
        const char* pszTip;
    } aCases[] = {
        {"a date by its label and group", [](CPrintNeeds& n) { n.Need(false, {IDC_FROM}); },
         "Print needs: a date in From (Period)"},
        {"either of two dates", [](CPrintNeeds& n) { n.Need(false, {IDC_FROM, IDC_TO}); },
         "Print needs: a date in From or To (Period)"},
        {"an edit by the label before it", [](CPrintNeeds& n) { n.Need(false, {IDC_MESSAGE}); },
         "Print needs: Message to print filled in"},
        {"a radio group by its box", [](CPrintNeeds& n) { n.Need(false, {IDC_ALL, IDC_RANGE}); },
         "Print needs: a choice under Suppliers"},
        {"check boxes by their box", [](CPrintNeeds& n) { n.Need(false, {IDC_LOANS, IDC_RENEWALS}); },
         "Print needs: a choice under Include"},
        {"a list", [](CPrintNeeds& n) { n.Need(false, {IDC_SPECIAL}); }, "Print needs: a choice in Special field"},
        {"the dialog's own words", [](CPrintNeeds& n) { n.Need(false, CText("lines made by Generate"), {IDC_ALL}); },
         "Print needs: lines made by Generate"},
        {"everything missing, in Check's order, each once",
         [](CPrintNeeds& n) {
             // Four needs give two parts in the tip: the special field once although it is named
             // twice, the message not at all because it is met, and the date after the special
             // field as it was added later.
             n.Need(false, {IDC_SPECIAL});
             n.Need(true, {IDC_MESSAGE});
             n.Need(false, {IDC_FROM});
             n.Need(false, {IDC_SPECIAL});
         },
         "Print needs: a choice in Special field; a date in From (Period)"},
        {"all met", [](CPrintNeeds& n) { n.Need(true, {IDC_FROM}); }, "Output report now"},
    };
    CNeedsReportDlg dlg(&m_permission);
    ASSERT_TRUE(dlg.Create());
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        // Each case replaces the function and calls Check directly, so no input is needed to bring
        // the tip up to date. The first layout is chosen at opening, which keeps the format out of
        // these tips.
        dlg.m_fnNeeds = c.fnNeeds;
        dlg.Check();
        EXPECT_EQ(dlg.m_cPrint.GetToolTip(), CText(c.pszTip));
        // The template's own tip stands only when nothing is missing, so it also says whether
        // Print has to be on.
        EXPECT_EQ(dlg.m_cPrint.IsWindowEnabled() != FALSE, std::string(c.pszTip) == "Output report now");
    }
    // No format chosen comes first; a need met by typing goes at once.
    dlg.m_fnNeeds = [&](CPrintNeeds& n) { n.Need(!dlg.GetDlgItemText(IDC_MESSAGE).IsEmpty(), {IDC_MESSAGE}); };
    dlg.m_cFormats.SetCurSel(-1);
    dlg.Check();
    // The format comes first although the test's function adds only the message, because Check
    // starts from FormatNeeds.
    EXPECT_EQ(dlg.m_cPrint.GetToolTip(), CText("Print needs: a report format; Message to print filled in"));
    ASSERT_TRUE(dlg.m_cFormats.ChooseLayout("01"));
    // The program's own change of the choice is followed by the notification a user's choice would
    // send, so the dialog hears of it in the usual way.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FORMAT, CBN_SELCHANGE), 0);
    dlg.SetDlgItemText(IDC_MESSAGE, "Overdue");
    // With the message filled in and a format chosen, nothing is left in the list of needs: Print
    // goes on and the template's tip returns.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MESSAGE, EN_CHANGE), 0);
    EXPECT_TRUE(dlg.m_cPrint.IsWindowEnabled());
    EXPECT_EQ(dlg.m_cPrint.GetToolTip(), CText("Output report now"));
    dlg.DestroyWindow();

    // Everything given, but no right to print.
    CPermission noPrint;
    // All rights but the one to print. The dialog has its first layout chosen and no function set,
    // so the missing right is the one reason left for a grey Print.
    noPrint.SetRights(CPermission::RightAll & ~CPermission::RightPrint);
    CNeedsReportDlg denied(&noPrint);
    ASSERT_TRUE(denied.Create());
    EXPECT_FALSE(denied.m_cPrint.IsWindowEnabled());
    EXPECT_EQ(denied.m_cPrint.GetToolTip(), CText("Print needs: the right to print"));
    denied.DestroyWindow();
}

TEST_F(CReportDlgTest, EnterPrintsWhereThePrintButtonIsTheDefaultAndNeverCloses)
{
    UsePrinter([](CStandInPrinter&) { return true; });
    CNeedsReportDlg dlg(&m_permission);
    ASSERT_TRUE(dlg.Create());
    // Enter can only print if Print is on, so this is settled before the key is sent.
    ASSERT_TRUE(dlg.m_cPrint.IsWindowEnabled());
    PressEnter(dlg);
    EXPECT_EQ(m_nPrinters, 1);
    EXPECT_TRUE(dlg.IsOpen());
    // Grey, Enter does nothing.
    dlg.m_fnNeeds = [](CPrintNeeds& n) { n.Need(false, {IDC_MESSAGE}); };
    // Check is called by hand because setting the function does not itself touch the button.
    dlg.Check();
    PressEnter(dlg);
    EXPECT_EQ(m_nPrinters, 1);
    EXPECT_TRUE(dlg.IsOpen());
    dlg.DestroyWindow();

    // A template without a default button and without OK: nothing to close.
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.Formats().ChooseLayout("01"));
    // Print is on here, yet its template does not make it the default button. Enter therefore
    // leaves the count of printers at 1 and the dialog open.
    PressEnter(m_dlg);
    EXPECT_TRUE(m_dlg.IsOpen());
    EXPECT_EQ(m_nPrinters, 1);
    m_dlg.DestroyWindow();
}

TEST_F(CReportDlgTest, TheProgressWindowKeepsToTheFootOfTheScreenClearOfThePrintSetup)
{
    // Filled during the run, while the progress window exists, and checked afterwards. A default
    // QRect is empty, so the ASSERT below fails if no window was found.
    QRect progress;
    QRect area;
    UsePrinter([&](CStandInPrinter&) {
        m_dlg.ShowRunProgress();
        CQorDlg* pProgress = m_dlg.GetRunProgress();
        if (auto* pWidget = pProgress ? static_cast<QWidget*>(pProgress->GetNativeWidget()) : nullptr)
        {
            // The frame is measured with its title bar, since that is what covers the screen,
            // against the area free of task bars on the same screen.
            progress = pWidget->frameGeometry();
            area = pWidget->screen()->availableGeometry();
        }
        return true;
    });
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.Formats().ChooseLayout("01"));
    ClickPrint();
    ASSERT_FALSE(progress.isEmpty());
    // The print setup opens centred over the dialog with its printer and
    // output file lines above the screen's middle: the progress stays below.
    EXPECT_TRUE(area.contains(progress)) << progress.y() << "+" << progress.height() << " in " << area.height();
    EXPECT_GT(progress.top(), area.center().y());
    // The lower edge may be at most one window height above the foot of the area. With the area
    // ending at 1079 and a window 200 high, its bottom has to lie at 879 or lower.
    EXPECT_GE(progress.bottom(), area.bottom() - progress.height());
    m_dlg.DestroyWindow();
}
