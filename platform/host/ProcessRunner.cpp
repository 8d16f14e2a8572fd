#include "host/ProcessRunner.h"

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"
#include "host/ProcessProgressDlg.h"
#include "win/Sync.h"

#include <algorithm>

namespace {

// Runs one process to the end; false (reported on err) when it did not run
// or failed.
// With the progress window, on a framework thread while the UI thread keeps
// handling the window, so that its Cancel reaches the process.
bool RunBeside(CQorComponent* pComp, CProcessProgressDlg* pWindow)
{
    CEvent done(FALSE, TRUE);
    pWindow->SetProcess(pComp);
    const bool bStarted = pComp->Invoke(&done);
    if (bStarted && !pWindow->IsOpen())
        (void)pWindow->Create();
    // The event's own wait pumps too, and the process's end wakes it: a
    // poll of the event would see the end only at the loop's next slice.
    if (bStarted)
        (void)done.Lock(INFINITE);
    pWindow->SetProcess(nullptr);
    return bStarted;
}

bool RunProcess(CQorComponent* pComp, IProgress* pProgress, std::ostream& err)
{
    try
    {
        pComp->UpdateState(nullptr);
        auto* pWindow = dynamic_cast<CProcessProgressDlg*>(pProgress);
        const bool bBeside = pWindow && (pWindow->IsOpen() || pWindow->OpensWithFirstProcess());
        if (!(bBeside ? RunBeside(pComp, pWindow) : pComp->Do(true)))
        {
            err << "kel: process " << pComp->GetID() << " did not run\n";
            return false;
        }
        if (pComp->m_bSucceeded == 0)
            err << "kel: process " << pComp->GetID() << " failed: " << pComp->GetReason().c_str() << '\n';
        return true;
    }
    catch (const std::exception& ex)
    {
        err << "kel: process " << pComp->GetID() << " failed: " << ex.what() << '\n';
    }
    catch (...)
    {
        err << "kel: process " << pComp->GetID() << " failed\n";
    }
    return true;
}

} // namespace

std::vector<CProcessRunner::Process> CProcessRunner::List(const std::vector<CQorComponent*>& vecComponents,
                                                          const char* pszAlias)
{
    std::vector<Process> vec;
    for (CQorComponent* pComp : vecComponents)
    {
        if (!pComp->ConvertTo(pszAlias))
            continue;
        for (unsigned nIndex = 0;; ++nIndex)
        {
            const unsigned nPosition = pComp->GetAliasPosition(pszAlias, nIndex);
            if (nPosition == 0xFFFFFFFF)
                break;
            vec.push_back({pComp, nPosition});
        }
    }
    std::stable_sort(vec.begin(), vec.end(), [](const Process& a, const Process& b) { return a.nPosition < b.nPosition; });
    return vec;
}

std::vector<std::string> CProcessRunner::RunStart(const std::vector<CQorComponent*>& vecComponents,
                                                  IProgress* pProgress, std::ostream& err)
{
    std::vector<std::string> vecRan;
    for (const Process& proc : List(vecComponents, StartAlias))
    {
        static_cast<ISTAProcess*>(proc.pComponent->ConvertTo(StartAlias))->SetProgress(pProgress);
        if (RunProcess(proc.pComponent, pProgress, err))
            vecRan.push_back(proc.pComponent->GetID());
    }
    return vecRan;
}

std::vector<std::string> CProcessRunner::RunShutdown(const std::vector<CQorComponent*>& vecComponents,
                                                     IProgress* pProgress, std::ostream& err)
{
    std::vector<std::string> vecRan;
    for (const Process& proc : List(vecComponents, ShutdownAlias))
    {
        auto* pShutdown = static_cast<IShutdown*>(proc.pComponent->ConvertTo(ShutdownAlias));
        if (!pShutdown->GetRunByDefault())
            continue;
        pShutdown->SetProgress(pProgress);
        if (RunProcess(proc.pComponent, pProgress, err))
            vecRan.push_back(proc.pComponent->GetID());
    }
    return vecRan;
}
