/*
 * Sets up the report printer and lets its worker thread put questions to a page that lives on the
 * UI thread. GetDBFile, Retrieve and OpenViews each wrap their question in a lambda for Call,
 * which sends it as a window message; WindowProc runs it and hands an exception back through the
 * same record. CPrintGuard brackets a print, changing the page's flag and button when made and
 * restoring them when destroyed.
 */
#include "desk/DeskReport.h"

#include "CircTexts.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KelRept/ReportInterfaces.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"

#include <atomic>
#include <exception>
#include <string>

namespace
{
// One question of the printer's thread, answered on the UI thread.
struct SReportCall
{
    // Borrowed from the asking thread's stack, which stays in place while SendMessage waits.
    const std::function<void()>* pFn = nullptr;
    std::exception_ptr pError;
};
} // namespace

void ThrowReportPrinterFailure()
{
    throw CQorException(4, CText(IDS_REPORT_PRINTER_FAILED, true).c_str(), CText(IDS_REPORT_ERROR, true).c_str());
}

bool PrepareDeskReport(CQorComponent* pComponent, bool* pAbort, IReportDatabase* pDB, const char* pszFile,
                       const char* pszPrefix)
{
    auto* pPrinter = pComponent ? static_cast<IReportPrinter*>(pComponent->ConvertTo("IReportPrinter")) : nullptr;
    // A missing component and one without the printer interface both end here, before pComponent
    // is used below.
    if (!pPrinter)
        ThrowReportPrinterFailure();
    pComponent->SetAbortPtr(pAbort);
    pPrinter->SetDatabase(pDB);
    pPrinter->SetReportFile(pszFile);
    pPrinter->SetReportPrefix(pszPrefix);
    CQorComponent* pOutput = CMenuComponents().GetComponent("406");
    if (!pOutput)
        ThrowReportPrinterFailure();
    pPrinter->AddOutput(pOutput);
    return true;
}

CText ReportDateText()
{
    const CDate today = CDate::GetSysDate();
    return CText().FromLong(today.GetDay()) + " " + today.GetMonthStr() + " " + CText().FromLong(today.GetYear());
}

CText NewTempLoanTableName()
{
    // Atomic, so two threads asking together get different numbers; counting up before use makes
    // the first name TLOAN1.D.
    static std::atomic<unsigned> s_nLast{0};
    return CText("TLOAN" + std::to_string(++s_nLast) + ".D");
}

// ---- CUIThreadReportDatabase ---------------------------------------------------------------

CUIThreadReportDatabase::CUIThreadReportDatabase(IReportDatabase& db)
    : m_db(db), m_nCallMessage(RegisterWindowMessage("KelDeskReportCall"))
{
    (void)CreateHandle();
}

CUIThreadReportDatabase::~CUIThreadReportDatabase() = default;

CDBViewOuter* CUIThreadReportDatabase::GetDBFile(const char* pszName)
{
    CDBViewOuter* pView = nullptr;
    Call([&] { pView = m_db.GetDBFile(pszName); });
    return pView;
}

CText CUIThreadReportDatabase::Retrieve(const char* pszName)
{
    CText str;
    Call([&] { str = m_db.Retrieve(pszName); });
    return str;
}

bool CUIThreadReportDatabase::OpenViews()
{
    bool b = false;
    Call([&] { b = m_db.OpenViews(); });
    return b;
}

void CUIThreadReportDatabase::Call(const std::function<void()>& fn)
{
    // On the UI thread there is nothing to carry over, and without a window there is nothing to
    // send to.
    if (IsUIThread() || !GetSafeHwnd())
    {
        fn();
        return;
    }
    // The record and the lambda's captured references are locals. That works because SendMessage
    // returns only after WindowProc has finished with them; a posted message would leave them
    // dangling.
    SReportCall call{&fn, nullptr};
    ::SendMessage(GetSafeHwnd(), m_nCallMessage, 0, reinterpret_cast<LPARAM>(&call));
    if (call.pError)
        std::rethrow_exception(call.pError);
}

LRESULT CUIThreadReportDatabase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != m_nCallMessage)
        return CWnd::WindowProc(message, wParam, lParam);
    auto* pCall = reinterpret_cast<SReportCall*>(lParam);
    if (!pCall || !pCall->pFn)
        return 0;
    try
    {
        (*pCall->pFn)();
    }
    catch (...)
    {
        // An exception must not unwind through the window procedure into the system's message
        // code, so it is kept here and Call raises it again.
        pCall->pError = std::current_exception();
    }
    return 1;
}

// ---- CPrintGuard ----------------------------------------------------------------------------

CPrintGuard::CPrintGuard(bool& bPrinting, CWnd& btnPrint, std::function<bool()> fnMayEnable)
    : m_bPrinting(bPrinting), m_btnPrint(btnPrint), m_bWasEnabled(btnPrint.IsWindowEnabled()),
      m_fnMayEnable(std::move(fnMayEnable))
{
    m_bPrinting = true;
    // The button's earlier state was read in the initialiser list, before this line changes it.
    m_btnPrint.EnableWindow(FALSE);
}

CPrintGuard::~CPrintGuard()
{
    // Lowered first, so that fnMayEnable already sees the print as over.
    m_bPrinting = false;
    // A page that enabled Print meanwhile keeps its own word.
    if (m_bWasEnabled && !m_btnPrint.IsWindowEnabled() && (!m_fnMayEnable || m_fnMayEnable()))
        m_btnPrint.EnableWindow(TRUE);
}
