// The global-change workers' common run; see GlobalChangeWorker.h.
#include "circfiles/GlobalChangeWorker.h"

#include "QORDB32/Progress.h"

#include <cstring>

CGlobalChangeWorker::CGlobalChangeWorker(const char* pszNumber) : CQorComponent(pszNumber, 1, false)
{
    m_nDialog = 0;
}

CGlobalChangeWorker::~CGlobalChangeWorker() = default;

void* CGlobalChangeWorker::ConvertTo(const char* pszName)
{
    // The cast comes before the conversion to void*: with two bases the IProgressSupport part can
    // have its own address, and the caller gets back only a raw pointer.
    if (pszName && std::strcmp(pszName, "IProgressSupport") == 0)
        return static_cast<IProgressSupport*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CGlobalChangeWorker::Run()
{
    CQorComponent::Run();
    // Emptied at each start, so GetSkipped names only the records of the latest run.
    m_aSkipped.clear();
    try
    {
        if (!RunCatching([this] { Change(); }) && m_pProgress)
            m_pProgress->Reset(0);
    }
    catch (...)
    {
        if (m_pProgress)
            m_pProgress->Reset(0);
        throw;
    }
}
