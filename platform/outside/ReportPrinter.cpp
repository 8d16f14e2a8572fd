// The report printer "401": one report from a layout processor into its
// outputs. Design notes in the header.
#include "outside/ReportPrinter.h"

#include "KELCPNT/MenuComponents.h"
#include "KelRept/ReportInterfaces.h"
#include "KelRept/ReportTexts.h"
#include "QORDB32/QorException.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

// Units the processor hands to the outputs at a time.
constexpr unsigned kUnitsPerBatch = 64;

// How a report component's run ended, as the printer needs to know it.
enum class ERunEnd
{
    Finished,  // Run returned: the component released its own queue place
    NotRun,    // not runnable, prevented, or Pre refused or threw: the place is still held
    RunThrew   // Run threw: the component released its place on the way out
};

// One component of the report running on a thread of its own.
struct CComponentRun
{
    CQorComponent* pComponent = nullptr;
    std::atomic<bool> bDone{false};
    ERunEnd eEnd = ERunEnd::NotRun;  // written before bDone is set
    std::string strError;            // the exception's text when Pre or Run threw
    std::thread thread;
    CEvent* pEnded = nullptr;        // set once bDone is: the printer's wait looks at once
};

std::string ErrorText(CException* pEx)
{
    std::string str = pEx->what();
    pEx->Delete();
    return str;
}

// The stages of Do(true), taken one by one: only the printer can tell a
// component that never reached Run (its queue place still held) from one
// whose Run threw (it released the place itself).
void RunComponent(CComponentRun& run)
{
    CQorComponent& component = *run.pComponent;
    run.eEnd = ERunEnd::NotRun;
    try
    {
        if (component.IsRunnable() && !component.IsPrevented() && component.Pre())
        {
            run.eEnd = ERunEnd::RunThrew;
            component.Run();
            run.eEnd = ERunEnd::Finished;
            component.Post();
        }
    }
    catch (CException* pEx)
    {
        run.strError = ErrorText(pEx);
    }
    catch (const std::exception& ex)
    {
        run.strError = ex.what();
    }
    catch (...)
    {
        run.strError = "";
    }
    if (run.eEnd != ERunEnd::Finished)
        component.m_bSucceeded = 0;
    run.bDone.store(true);
    // The printer joins this thread before the event goes.
    if (run.pEnded)
        run.pEnded->SetEvent();
}

struct CReportPrinterRegistration
{
    CReportPrinterRegistration() { CReportPrinter::Register(); }
};
const CReportPrinterRegistration g_registrationReportPrinter;

} // namespace

void CReportPrinter::Register()
{
    CMenuComponents::RegisterFactory("401", [] { return new CReportPrinter; });
}

CReportPrinter::CReportPrinter() : CQorComponent("401", 1, false) {}

CReportPrinter::~CReportPrinter()
{
    for (CQorComponent* pOutput : m_vecOutputs)
        delete pOutput;
}

void* CReportPrinter::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IReportPrinter") == 0)
        return static_cast<IReportPrinter*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CReportPrinter::SetDatabase(IReportDatabase* pReportDB)
{
    m_pReportDB = pReportDB;
}

CText CReportPrinter::SetReportFile(const char* pszPath)
{
    CText strOld = m_strReportFile;
    m_strReportFile = pszPath ? pszPath : "";
    return strOld;
}

CText CReportPrinter::SetReportPrefix(const char* pszPrefix)
{
    CText strOld = m_strPrefix;
    m_strPrefix = pszPrefix ? pszPrefix : "";
    return strOld;
}

void CReportPrinter::AddOutput(CQorComponent* pOutput)
{
    if (!pOutput)
        return;
    if (!pOutput->ConvertTo("IReportOutput") || !pOutput->ConvertTo("IReadReportBuffer"))
    {
        delete pOutput;
        m_bBadOutput = true;
        return;
    }
    m_vecOutputs.push_back(pOutput);
}

bool CReportPrinter::Do(bool bWait)
{
    const bool bRan = CQorComponent::Do(bWait);
    return bWait ? bRan && m_bSucceeded != 0 : bRan;
}

bool CReportPrinter::Pre()
{
    return CQorComponent::Pre();
}

void CReportPrinter::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    if (m_bBadOutput)
    {
        SetReason(ReportText(kReportTextBadOutput));
        return;
    }
    std::unique_ptr<CQorComponent> pProcessor(CMenuComponents().GetComponent("402"));
    auto* pProcess = pProcessor ? static_cast<IProcessZMT*>(pProcessor->ConvertTo("IProcessZMT")) : nullptr;
    auto* pWrite = pProcessor ? static_cast<IWriteReportBuffer*>(pProcessor->ConvertTo("IWriteReportBuffer")) : nullptr;
    if (!pProcess || !pWrite)
    {
        SetReason(ReportText(kReportTextNoProcessor));
        return;
    }

    // Readers first: the queue must know every reader before the processor
    // can Put, or units would be dropped for want of one. Units go over in
    // batches: one hand-over (a lock, a wake-up) for many units.
    CReportBuffer buffer(static_cast<std::uint16_t>(m_vecOutputs.size()), 1, kUnitsPerBatch);
    pProcess->SetZMT(m_strReportFile);
    pProcess->SetReportDB(m_pReportDB);
    pWrite->SetWriteBuffer(&buffer);
    bool* pAbort = GetAbortPtr();
    pProcessor->SetAbortPtr(pAbort);
    for (CQorComponent* pOutput : m_vecOutputs)
    {
        static_cast<IReadReportBuffer*>(pOutput->ConvertTo("IReadReportBuffer"))->SetReadBuffer(&buffer);
        static_cast<IReportOutput*>(pOutput->ConvertTo("IReportOutput"))->SetPrefix(m_strPrefix);
        pOutput->SetAbortPtr(pAbort);
    }

    // Entry 0 the processor, then the outputs in the order added. Each sets
    // the event as it ends, so that the wait below sees the end at once.
    CEvent ended;
    std::vector<std::unique_ptr<CComponentRun>> vecRuns;
    vecRuns.push_back(std::make_unique<CComponentRun>());
    vecRuns.back()->pComponent = pProcessor.get();
    for (CQorComponent* pOutput : m_vecOutputs)
    {
        vecRuns.push_back(std::make_unique<CComponentRun>());
        vecRuns.back()->pComponent = pOutput;
    }
    for (auto& pRun : vecRuns)
        pRun->pEnded = &ended;
    bool bThreadFailed = false;
    for (auto& pRun : vecRuns)
    {
        try
        {
            pRun->thread = std::thread(RunComponent, std::ref(*pRun));
        }
        catch (const std::system_error&)
        {
            // Counts as a component that did not run: its place is released
            // below like any other's.
            bThreadFailed = true;
            pRun->eEnd = ERunEnd::NotRun;
            pRun->bDone.store(true);
        }
    }

    // Releases the queue place of each component that ended without
    // releasing it, as soon as it ends, so that the others can finish.
    std::vector<bool> vecSeen(vecRuns.size(), false);
    auto releaseEnded = [&] {
        bool bAll = true;
        for (size_t i = 0; i < vecRuns.size(); ++i)
        {
            if (vecSeen[i])
                continue;
            if (!vecRuns[i]->bDone.load())
            {
                bAll = false;
                continue;
            }
            vecSeen[i] = true;
            if (vecRuns[i]->eEnd != ERunEnd::NotRun)
                continue;
            if (i == 0)
                buffer.ReleaseWriter();
            else
            {
                CBufferPosition pos;
                buffer.ReleaseReader(pos);
            }
        }
        return bAll;
    };
    // The protocol guarantees an end: every component either releases its
    // place itself or ends without having run, and then it is released here.
    // The wait keeps the UI thread's messages flowing (Sync.h).
    while (!releaseEnded())
        (void)ended.Lock(INFINITE);
    for (auto& pRun : vecRuns)
        if (pRun->thread.joinable())
            pRun->thread.join();

    if (bThreadFailed)
    {
        SetReason(ReportText(kReportTextThreadFailed));
        return;
    }
    const CComponentRun& processorRun = *vecRuns[0];
    if (processorRun.eEnd == ERunEnd::NotRun && processorRun.strError.empty())
    {
        SetReason(ReportText(kReportTextProcessorIdle));
        return;
    }
    if (processorRun.eEnd != ERunEnd::Finished)
    {
        SetReason(processorRun.strError.c_str());
        return;
    }
    if (pProcessor->m_bSucceeded == 0)
    {
        SetReason(pProcessor->GetReason());
        return;
    }
    bool bCancelled = false;
    for (size_t i = 1; i < vecRuns.size(); ++i)
    {
        CQorComponent* pOutput = vecRuns[i]->pComponent;
        if (vecRuns[i]->eEnd != ERunEnd::Finished || pOutput->m_bSucceeded == 0)
        {
            CText strReason =
                vecRuns[i]->eEnd == ERunEnd::Finished ? pOutput->GetReason() : CText(vecRuns[i]->strError);
            SetReason(strReason.IsEmpty() ? ReportText(kReportTextOutputFailed) : strReason);
            return;
        }
        if (pOutput->m_bSucceeded == 2)
            bCancelled = true;
    }
    m_bSucceeded = bCancelled ? 2 : 1;
}
