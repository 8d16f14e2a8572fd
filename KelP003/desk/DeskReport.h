// What the desk and its loans list share when they print through the report
// printer "401": its set-up for one layout, the failure both raise, the date
// line their layouts print, and what keeps a print to itself: the report
// database the printer's threads are given, which answers every question on
// the window's (UI) thread, a temporary table name of its own for each
// print, and the guard that lets one print run at a time. UI thread (the
// date also on the layout processor's thread).
#pragma once

#include "KelRept/ReportDatabase.h"
#include "QORDB32/Text.h"
#include "win/Wnd.h"

#include <functional>

class CQorComponent;

// Raises CQorException (4) "The report printer could not be started",
// caption "Report error".
[[noreturn]] void ThrowReportPrinterFailure();

// Sets up report printer pComponent for one layout: the abort flag pAbort,
// pDB as its database, layout pszFile with prefix pszPrefix, and a new
// printer output "406". True, or raises as above when the component is no
// report printer or there is no output.
bool PrepareDeskReport(CQorComponent* pComponent, bool* pAbort, IReportDatabase* pDB, const char* pszFile,
                       const char* pszPrefix);

// Today as the layouts print it: the day without a leading zero, the
// month's name and the four-digit year ("5 March 2004").
CText ReportDateText();

// A name for the temporary loans table of one print ("TLOAN1.D", "TLOAN2.D"
// ...), never the same twice in a process: two prints running at once (the
// slip and the loans list, or two desks) never share or erase each other's
// table. Any thread.
CText NewTempLoanTableName();

// The report database a desk page hands the report printer. The layout
// processor asks from its own thread while the page's thread pumps messages
// in the printer's Do; each question is carried over to the UI thread and
// answered there by the page, which may then read its views and texts
// without racing the operator's input. An exception of the page's answer is
// raised again on the asking thread. Made, used and destroyed on the UI
// thread, for the length of one print; the page must outlive it.
class CUIThreadReportDatabase final : public CWnd, public IReportDatabase
{
public:
    explicit CUIThreadReportDatabase(IReportDatabase& db);
    ~CUIThreadReportDatabase() override;

    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;
    bool OpenViews() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Runs fn on the UI thread: directly there, else through this window.
    void Call(const std::function<void()>& fn);

    IReportDatabase& m_db;
    UINT m_nCallMessage;  // carries a question to the UI thread
};

// One print of a page at a time. While the guard lives, bPrinting is raised
// and the Print button disabled; a page refuses to start a print while its
// flag is up (the printer's Do pumps messages, so the operator can press
// Print again). On the way out, by any path, the flag is lowered and the
// button, when it is still disabled, gets back the state it had, provided
// fnMayEnable (when given) still agrees. UI thread.
class CPrintGuard
{
public:
    CPrintGuard(bool& bPrinting, CWnd& btnPrint, std::function<bool()> fnMayEnable = {});
    ~CPrintGuard();
    CPrintGuard(const CPrintGuard&) = delete;
    CPrintGuard& operator=(const CPrintGuard&) = delete;

private:
    bool& m_bPrinting;
    CWnd& m_btnPrint;
    BOOL m_bWasEnabled;
    std::function<bool()> m_fnMayEnable;
};
