// The component base and the framework threads that run Invoke.
//
// Each Invoke runs on a thread of its own, detached: a run may block for a
// long time on a prompt answered by the operator, so a bounded pool could
// starve a chain. The number of runs still going is counted so that the host
// can wait for them before it unloads the modules whose code they execute.
// The thread touches the component only until its Post returns (see the
// ownership rule in QorComponent.h).
#include "KELCPNT/QorComponent.h"

#include "QORDB32/QorControl.h"

#include "KELCPNT/ComponentMessages.h"
#include "QORDB32/QorException.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

unsigned CQorComponent::m_nCurrentBuild = 0;

namespace {

constexpr size_t MaxReasonChars = 255;

// Runs started by Invoke and not yet past their Post.
struct InvokedRuns
{
    std::mutex mutex;
    std::condition_variable cvIdle;
    int nRunning = 0; // guarded by mutex
};

InvokedRuns& Runs()
{
    static InvokedRuns* pRuns = new InvokedRuns; // outlives detached threads at exit
    return *pRuns;
}

// The first nMax characters of a UTF-8 text, never cut inside a character.
std::string CutToChars(const char* psz, size_t nMax)
{
    std::string str = psz ? psz : "";
    size_t nChars = 0;
    for (size_t i = 0; i < str.size(); ++i)
    {
        if ((static_cast<unsigned char>(str[i]) & 0xC0) != 0x80 && nChars++ == nMax)
        {
            str.resize(i);
            break;
        }
    }
    return str;
}

} // namespace

CQorComponent::CQorComponent(const char* pszNumber, int nFlags, bool bDialog)
    : m_strID(pszNumber ? pszNumber : ""), m_nFlags(nFlags), m_pAbort(&m_bOwnAbort)
{
    m_nDialog = bDialog ? 1 : 0;
    m_Permission.SetID(m_strID.c_str());
    m_DlgPermission.SetID(m_strID.c_str());
}

CQorComponent::~CQorComponent()
{
    m_pRunRecord->bGone.store(true);
}

CText CQorComponent::GetAliasPart(const char*, unsigned, unsigned) { return CText(); }
unsigned CQorComponent::GetAliasPosition(const char*, unsigned) { return 0xFFFFFFFF; }
int CQorComponent::GetAliasStartDlg(const char*, unsigned) { return 0; }
void CQorComponent::Default() {}
void CQorComponent::Reset() {}

bool CQorComponent::Invoke(CEvent* pEvent) { return StartThread(nullptr, pEvent); }
bool CQorComponent::Invoke(HWND hWnd) { return StartThread(hWnd, nullptr); }
bool CQorComponent::Invoke() { return StartThread(nullptr, nullptr); }
bool CQorComponent::InvokeProperties() { return false; }
bool CQorComponent::InvokeHelp() { return false; }

bool CQorComponent::Do(bool bWait)
{
    if (!bWait)
        return Invoke();
    if (!MayStart())
        return false;
    return Execute(true);
}

// Adds the operator's rights for the permissions' component numbers; never
// takes away what a caller granted before running the component.
bool CQorComponent::LoadPermissions()
{
    for (CPermission* pPermission : {&m_Permission, &m_DlgPermission})
        pPermission->SetRights(pPermission->GetRights() | CQorControl::GetOperatorRights(pPermission->GetID()));
    return true;
}
void CQorComponent::UpdateState(HWND) { (void)LoadPermissions(); }

bool CQorComponent::Pre()
{
    m_bSucceeded = 0;
    m_strReason.clear();
    return true;
}

void CQorComponent::Run() {}
void CQorComponent::Post() {}
bool CQorComponent::IsRunning() { return m_bRunning.load(); }
bool CQorComponent::IsRunnable() { return true; }
bool CQorComponent::IsPrevented() { return false; }
bool CQorComponent::IsBanned()
{
    const unsigned nRights = m_Permission.GetRights() | CQorControl::GetOperatorRights(m_Permission.GetID());
    return (nRights & CPermission::RightView) == 0;
}

void* CQorComponent::ConvertTo(const char* pszName)
{
    if (!pszName)
        return nullptr;
    if (std::strcmp(pszName, "IInterface") == 0)
        return static_cast<IInterface*>(this);
    if (std::strcmp(pszName, "IAbortable") == 0)
        return static_cast<IAbortable*>(this);
    return nullptr;
}

bool* CQorComponent::GetAbortPtr() { return m_pAbort; }

bool* CQorComponent::SetAbortPtr(bool* pFlag)
{
    bool* pOld = m_pAbort;
    m_pAbort = pFlag ? pFlag : &m_bOwnAbort;
    return pOld;
}

bool CQorComponent::IsAborting() { return std::atomic_ref<bool>(*m_pAbort).load(); }
void CQorComponent::Abort() { std::atomic_ref<bool>(*m_pAbort).store(true); }

CText CQorComponent::GetReason() const { return CText(m_strReason); }

void CQorComponent::SetReason(const char* pszReason)
{
    m_strReason = CutToChars(pszReason, MaxReasonChars);
}

bool CQorComponent::RunCatching(const std::function<void()>& fnWork)
{
    m_bSucceeded = 1;
    try
    {
        fnWork();
    }
    catch (CException* pEx)
    {
        m_bSucceeded = 0;
        SetReason(pEx->what());
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        m_bSucceeded = 0;
        SetReason(ex.what());
    }
    return m_bSucceeded != 0;
}

bool CQorComponent::WaitForInvoked(unsigned nTimeoutMs)
{
    InvokedRuns& runs = Runs();
    std::unique_lock lock(runs.mutex);
    return runs.cvIdle.wait_for(lock, std::chrono::milliseconds(nTimeoutMs),
                                [&] { return runs.nRunning == 0; });
}

bool CQorComponent::MayStart()
{
    if (!IsRunnable() || IsPrevented())
        return false;
    bool bIdle = false;
    return m_bRunning.compare_exchange_strong(bIdle, true);
}

bool CQorComponent::Execute(bool bRethrow)
{
    bool bRan = false;
    // Records a failure of Pre or Run; the component is still ours here.
    auto fail = [&](const char* pszWhat) {
        m_bSucceeded = 0;
        SetReason(pszWhat);
        m_bRunning.store(false);
    };
    try
    {
        bRan = Pre();
        if (bRan)
            Run();
    }
    catch (CException* pEx)
    {
        bRan = true;
        fail(pEx->what());
        if (bRethrow)
            throw;
        pEx->Delete();
    }
    catch (const std::exception& ex)
    {
        bRan = true;
        fail(ex.what());
        if (bRethrow)
            throw;
    }
    catch (...)
    {
        bRan = true;
        fail("");
        if (bRethrow)
            throw;
    }
    m_bRunning.store(false);
    m_pRunRecord->nSucceeded = m_bSucceeded;
    m_pRunRecord->strReason = m_strReason;
    Post(); // may delete this
    return bRan;
}

bool CQorComponent::StartThread(HWND hWnd, CEvent* pEvent)
{
    if (!MayStart())
        return false;
    InvokedRuns& runs = Runs();
    {
        std::lock_guard lock(runs.mutex);
        ++runs.nRunning;
    }
    auto finish = [&runs] {
        std::lock_guard lock(runs.mutex);
        if (--runs.nRunning == 0)
            runs.cvIdle.notify_all();
    };
    try
    {
        std::thread([this, hWnd, pEvent, finish] {
            // Only the pointer value survives Post: the object may be gone.
            CQorComponent* pSelf = this;
            try
            {
                (void)Execute(false);
            }
            catch (...)
            {
                // A Post that throws cannot be reported to anyone who still
                // holds the component; the completion still goes out.
                std::fprintf(stderr, "kel: a component's Post failed\n");
            }
            if (hWnd)
                ::PostMessage(hWnd, WM_COMPONENT_DONE, 0, reinterpret_cast<LPARAM>(pSelf));
            if (pEvent)
                pEvent->SetEvent();
            finish();
        }).detach();
    }
    catch (const std::system_error&)
    {
        m_bRunning.store(false);
        finish();
        return false;
    }
    return true;
}
