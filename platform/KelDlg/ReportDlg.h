// CReportDlg: the base of every report dialog. A derived dialog registers its
// table views under the aliases its layouts loop over (AddView), hands the
// base its format combo and animation control, and supplies the checks and
// the preparation of a run (Check, EnableWindow, PreReport, PostReport,
// Retrieve); the base lists the layouts of the dialog's prefix, keeps Print
// current as inputs change, and runs the report when Print is pressed.
//
// A run (OnReport, the Print button's handler), on the UI thread:
//   1. A layout must be chosen and its file must exist and hold more than
//      its title line; otherwise the base says so and nothing else happens.
//   2. The busy flag is raised and EnableWindow(0) locks the inputs; the
//      abort flag is lowered; OpenViews opens the registered views.
//   3. PreReport; false ends the run here (PostReport is not called).
//   4. The report printer "401" runs the layout with this dialog as its
//      report database and the chosen output (GetChosenOutput) of those
//      RetrieveOutputs found. The printer's threads ask GetDBFile and
//      Retrieve; the base carries every such question over to the UI thread
//      (the dialog's thread pumps messages while it waits), so derived
//      dialogs answer on their own thread and may read their controls. A
//      dialog whose answers for the run are fixed by PreReport says so
//      (FixRunAnswers, which fixes the base's own too) and is asked on the
//      printer's threads directly until the run ends.
//      Cancel during the run raises the abort flag instead of closing.
//   5. PostReport; then the busy flag is lowered, EnableWindow(1) and Check.
// A run that lasts longer than a second shows a progress window at the
// foot of the screen under the dialog (clear of the print setup, which
// opens over the dialog) until it ends; its Cancel raises the abort flag,
// as the dialog's own Cancel does during a run.
// Check and UpdateControls are also called after every input notification
// (an edit's EN_CHANGE, a click, a combo or list selection) outside a run.
//
// Ready to print: the dialog opens with the first layout of its list chosen
// and the "All" choice of each radio group that has nothing chosen
// (ChooseDefaults). After a run, whatever its PostReport cleared, it
// chooses them again, the layout just printed first, so that Print stays
// ready for the next report. What only the user can give (the dates of a
// period, which borrowers or loans to count) stays to be given.
//
// What Print waits for: a derived Check gathers its conditions in a
// CPrintNeeds (FormatNeeds first, then one Need for each test, with the
// controls that meet it) and ends with EnablePrint, which enables Print
// from them and sets its tooltip: the button's own while enabled, else
// "Print needs: " and every unmet need in Check's order, each named by its
// controls' labels in the template ("a date in From (Period)", "a choice
// under Suppliers", "Message to print filled in") or by the dialog's own
// words. The tip and the button come from one test and cannot disagree.
// Enter presses the template's default button (Print in most); a report
// dialog without an OK button is never closed by Enter.
//
// The output list: a template may hold a drop-down list with the id
// IDC_REPORT_OUTPUT. The base fills it with the outputs found, by name
// ("Printer (variable pitch)", "Printer (fixed pitch)"), selects the one
// this report printed to last, and keeps it disabled while a report runs.
// Each report (layout prefix) remembers the output it last printed to in
// the library's settings ("ReportOutput" and the prefix), so a dialog
// without the list prints where the report was last sent from one with it.
//
// A layout path in place of the prefix ("RZEMAR\REMOTR01.ZMT"): the dialog
// prints that one layout, with no format combo; its prefix is the file's
// stem without the layout number ("REMOTR"). The path must name one file
// inside the library's RZEMAR folder (no "..", drive, wildcard or other
// folder); any other path prints nothing and Print shows "Could not open
// report layout file!".
//
// The texts the base shows are its own (ReportDlgText); a module's
// "Nothing to print." is the module's to show from PreReport.
#pragma once

#include "KelRept/ReportDatabase.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class CButton;
class CDBViewOuter;
class CQorButton;
class CPermission;
class CReportCombo;
struct CDlgTemplate;

// Texts of the report dialog base, by id of its own table.
enum EReportDlgText : unsigned
{
    kReportDlgError = 1,      // "Report error" (caption of run failures)
    kReportDlgNoFormat = 2,   // "No report format selected!"
    kReportDlgCaption = 3,    // "Report"
    kReportDlgNoLayout = 4,   // "Could not open report layout file!"
    kReportDlgNoData = 5,     // "No data in report layout!"
    kReportDlgNothing = 6,    // "Nothing to print."
    kReportDlgPrintNeeds = 7,      // "Print needs", the tooltip of a disabled Print
    kReportDlgMissingFormat = 8,   // "a report format"
    kReportDlgMissingChoice = 9,   // "a choice under", then the group's caption
    kReportDlgPrinting = 11,       // "Printing the report", the progress window's text
    kReportDlgCancelTip = 12,      // "Stop the report; nothing of it is printed"
    kReportDlgMissingDate = 13,    // "a date in", then the fields' labels
    kReportDlgMissingEntry = 14,   // "filled in", after the fields' labels
    kReportDlgMissingPick = 15,    // "a choice in", then the lists' labels
    kReportDlgOr = 16,             // "or", between the last two labels
    kReportDlgMissingRight = 17,   // "the right to print"
    kReportDlgDateOrder = 18,      // "a range whose end is not before its start"
};
CText ReportDlgText(EReportDlgText nID);

// The output list of a report dialog's template (see the file header).
constexpr int IDC_REPORT_OUTPUT = 1950;

// The animation a report dialog shows while a report runs (control 1001 in
// most templates). Headless: it keeps its clip and whether it plays.
class CAnimateCtrl : public CCtrlWnd
{
public:
    // The clip to show; FALSE for a null or empty name.
    BOOL Open(const char* pszClip);
    BOOL Play(UINT nFrom = 0, UINT nTo = static_cast<UINT>(-1), UINT nRepeat = static_cast<UINT>(-1));
    BOOL Stop();
    BOOL Close();
    bool IsPlaying() const { return m_bPlaying; }
    const CText& GetClip() const { return m_strClip; }

private:
    CText m_strClip;
    bool m_bPlaying = false;
};

// What Print waits for: every condition a dialog's Check tests, each with
// what the user gives to meet it. Check enables Print from the same object
// (CReportDlg::EnablePrint), and Print's tooltip names the unmet ones, so
// the tip and the button never disagree.
class CPrintNeeds
{
public:
    struct SMissing
    {
        CText strWhat;             // the dialog's own words, else empty
        std::vector<int> vecIDs;   // the controls that meet it, by id
    };

    // Records one condition. When bMet is false the tip names the controls
    // vecIDs by their labels in the dialog's template; the kind of the first
    // says how ("a date in From", "Message to print filled in", "a choice
    // under Suppliers"). Returns bMet.
    bool Need(bool bMet, std::vector<int> vecIDs);
    bool Need(bool bMet, std::initializer_list<int> aIDs) { return Need(bMet, std::vector<int>(aIDs)); }
    // The same, named by strWhat where no control's label says it ("lines
    // made by Generate"); vecIDs are the controls that lead there.
    bool Need(bool bMet, const CText& strWhat, std::vector<int> vecIDs = {});
    bool IsMet() const { return m_vecMissing.empty(); }
    const std::vector<SMissing>& GetMissing() const { return m_vecMissing; }

    // The words a tip gives one missing need of the dialog of template
    // nIDTemplate (see Need); empty when neither words nor a control of
    // the template say it.
    static CText Name(UINT nIDTemplate, const SMissing& missing);
    // What is missing, as a tip: pszWaiting ("Print needs"), ": ", and the
    // names of the missing needs joined by "; ", each once. Empty when
    // nothing is missing.
    CText Describe(UINT nIDTemplate, const char* pszWaiting) const;

private:
    std::vector<SMissing> m_vecMissing;
};

class CReportDlg : public CQorDlg, public virtual IReportDatabase
{
public:
    // pszPrefix: the layout prefix ("FSTATR"); pszLayoutFile: "" offers every
    // layout of the prefix, a file name offers that one alone; nMode: the
    // dialog's mode (1 for the report dialogs). The permission object is
    // not owned.
    CReportDlg(UINT nIDTemplate, CWnd* pParent, const char* pszPrefix, const char* pszLayoutFile, int nMode,
               CPermission* pPermission);
    ~CReportDlg() override;

    // ---- Views ---------------------------------------------------------------
    // Keeps pView under pszAlias and owns it from now on (a second view under
    // the same alias replaces and deletes the first), and gives it the
    // dialog's abort flag. Aliases compare without regard to case.
    virtual void AddView(const char* pszAlias, CDBViewOuter* pView);
    // The view registered under pszAlias, or null.
    virtual CDBViewOuter* GetView(const char* pszAlias);

    // ---- What derived dialogs supply --------------------------------------------
    // After the dialog is up: EnableWindow(1), then Check.
    virtual void SetControls();
    // After an input changed: Check, unless a report is running.
    virtual void UpdateControls();
    // Enables or disables the inputs; the base does the format combo.
    virtual void EnableWindow(int bEnable);
    // Decides whether Print may be pressed; the base leaves it.
    virtual void Check();
    // Last word before a report: true lets it run. The base says yes.
    virtual bool PreReport();
    // After a report, printed or not; the base stops the animation.
    virtual void PostReport();
    // True while GetDBFile and Retrieve read nothing of the dialog's windows
    // and may be asked on any thread (their answers fixed before the run):
    // the printer then asks without a hop to the UI thread per question.
    // The base says yes from FixRunAnswers to the run's end.
    virtual bool AnswersOffUIThread() const { return InRun(); }
    // Finds the outputs a report can go to (406, 412) that are installed;
    // false when there is none. A derived dialog that allows fewer names
    // them with SetOutputs; one that shows its own reason for answering
    // false sets m_bOutputsReported, and the run shows nothing more.
    virtual bool RetrieveOutputs();
    // The output a run goes to, of those RetrieveOutputs found last: the
    // one chosen in the output list, else the one this report printed to
    // last, else the first found; empty when none was found.
    CText GetChosenOutput() const;
    // The output this report printed to last; empty when none is kept.
    CText GetRememberedOutput() const;

    // ---- IReportDatabase ----------------------------------------------------------
    // The registered view (GetView); null for an unknown name.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    // "PREFIX" the layout prefix, "LAYOUT" the chosen layout's number;
    // every other name an empty text.
    CText Retrieve(const char* pszName) override;
    // Opens every registered view that is closed, read only; false when one
    // cannot be opened.
    bool OpenViews() override;

    // ---- The run -----------------------------------------------------------------
    // The Print button's handler (see the file header).
    void OnReport();
    // While a report runs: raises the abort flag; otherwise closes.
    void OnCancel() override;
    // Shows the progress window of the running report now, as the run does
    // after its first second (tests call it from inside a run).
    void ShowRunProgress();
    // The progress window of the running report; null when none shows.
    CQorDlg* GetRunProgress() const;

    const CText& GetPrefix() const { return m_strPrefix; }
    // True when the prefix given is a layout path (see the file header).
    bool IsLayoutPathForm() const;
    // The prefix of the report: the prefix given, or the stem of the
    // layout path without its number.
    CText GetReportPrefix() const;
    // Replaces the prefix; an open dialog lists the layouts of the new one.
    void SetPrefix(const char* pszPrefix);
    int GetMode() const { return m_nMode; }
    // The flag views and the report printer watch; raised by Cancel during a run.
    bool* GetAbortPtr() { return &m_bAbort; }
    bool IsBusy() const { return m_bBusy; }
    // Numbers of the outputs RetrieveOutputs found, the one used first.
    const std::vector<CText>& GetOutputs() const { return m_vecOutputs; }
    // The output list, when the template has one; null otherwise.
    CComboBox* GetOutputList() { return m_cOutputs.GetNative() ? &m_cOutputs : nullptr; }
    // The layout path of the chosen format; empty when none is chosen. With
    // a layout path in place of the prefix: that path when it stays inside
    // RZEMAR, else empty.
    CText GetLayoutPath() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The base's, then the format combo filled with the prefix's layouts.
    int InitDialog() override;
    // SetControls.
    void PostInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The outputs a run may use, in order of preference (see RetrieveOutputs).
    void SetOutputs(std::vector<CText> vecOutputs) { m_vecOutputs = std::move(vecOutputs); }

    // Handed over by the derived dialog's constructor; not owned.
    CReportCombo* m_pReportCombo = nullptr;
    // Set by a derived RetrieveOutputs that has told the user why it failed;
    // lowered by the base before each run asks for the outputs.
    bool m_bOutputsReported = false;
    CAnimateCtrl* m_pAnimateCtrl = nullptr;
    // Raised while a report runs (OnReport); EnableWindow overrides keep
    // Print disabled while it is.
    bool m_bBusy = false;
    // Raised when the user cancels a running report; views and the printer
    // read it from their threads.
    bool m_bAbort = false;

    // Called by a derived PreReport that has fixed its own answers for the
    // run: fixes the base's ("PREFIX", "LAYOUT") and the dialog's own
    // answers to the names listed (asked of Retrieve now, before the run's
    // answers stand), and from now to the run's end the printer's threads
    // ask the dialog directly. During the run the base's Retrieve answers
    // the names listed as fixed here.
    void FixRunAnswers(std::initializer_list<const char*> aNames = {});
    // Between FixRunAnswers and the run's end (the base lowers its busy
    // flag on every way out of a run).
    bool InRun() const { return m_bRunAnswers && m_bBusy; }

    // Chooses a layout when none is (pszLayout's number when listed, else
    // the first), and clicks the enabled "All" radio of every group with
    // nothing chosen, as the user would.
    void ChooseDefaults(const char* pszLayout = "");

    // The needs every dialog starts with: a layout chosen in its format
    // list (m_pReportCombo), when it has one.
    CPrintNeeds FormatNeeds() const;
    // Enables print when every need is met (and the operator may print,
    // CQorButton::Enable) and keeps the needs for Print's tip; the tip
    // follows at once. Returns whether print is enabled. Check's last word.
    BOOL EnablePrint(CQorButton& print, const CPrintNeeds& needs);
    // Enter presses the default button; a report dialog whose template has
    // no OK button has nothing for it to close, so Enter with no default
    // button leaves it open.
    void OnOK() override;

public:
    // The button Check enables (EnablePrint), else the template's button
    // captioned "Print"; null when it has none.
    CButton* GetPrintButton() const;
    // The tooltip of the template's Print button: its own while Print is
    // enabled; otherwise what the last EnablePrint found missing ("Print
    // needs: a report format; a choice under Call numbers"), or the right
    // to print. EnablePrint calls it.
    void UpdatePrintTip();
    // What Print waited for when Check last enabled it (EnablePrint).
    const CPrintNeeds& GetPrintNeeds() const { return m_printNeeds; }

protected:

private:
    class CUIThreadDatabase;
    friend class CUIThreadDatabase;
    class CRunProgress;

    // Checks the layout file; shows the reason and answers false when it
    // cannot be printed.
    bool CheckLayoutFile(const CText& strLayout);
    // See GetPrintButton.
    CButton* FindPrintButton(const CDlgTemplate& tpl) const;
    // Fills the output list with the outputs found, the remembered one
    // selected.
    void FillOutputs();
    // Keeps strOutput as this report's output in the library's settings.
    void RememberOutput(const CText& strOutput);
    CText OutputSetting() const;
    // The printer run of step 4; shows a failure.
    void RunPrinter(const CText& strLayout);
    LRESULT OnUIThreadCall(WPARAM wParam, LPARAM lParam);
    // The delay of the progress window is over: shows it while a run lasts.
    LRESULT OnRunTimer(WPARAM wParam, LPARAM lParam);
    // Puts the progress window where the print setup leaves it uncovered.
    void PlaceRunProgress();
    void ShowMessage(EReportDlgText nText, EReportDlgText nCaption, UINT nIcon);

    CText m_strPrefix;
    CText m_strLayoutFile;
    int m_nMode;
    // The base's answers of the running report, fixed by FixRunAnswers.
    bool m_bRunAnswers = false;
    CText m_strRunPrefix;
    CText m_strRunLayout;
    std::vector<std::pair<CText, CText>> m_vecRunAnswers;  // the dialog's own, by name
    std::vector<std::pair<CText, std::unique_ptr<CDBViewOuter>>> m_vecViews;  // in registration order
    std::vector<CText> m_vecOutputs;
    CComboBox m_cOutputs;               // bound when the template has the list
    std::vector<CText> m_vecListed;     // the outputs of the list, in its order
    UINT m_nCallMessage;  // carries IReportDatabase calls to the UI thread
    std::unique_ptr<CRunProgress> m_pRunProgress;  // while a long run shows it
    CPrintNeeds m_printNeeds;  // of the last EnablePrint
    CQorButton* m_pPrintButton = nullptr;  // the button of the last EnablePrint; a member of the dialog
};
