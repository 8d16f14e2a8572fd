// The fingerprint saver; see 1022Component.h.
#include "1022Component.h"

#include "Kel073Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/QorException.h"
#include "outside/FingerprintMonitor.h"
#include "outside/FingerprintReader.h"
#include "win/Wnd.h"

#include <atomic>
#include <cstring>
#include <memory>

namespace
{
// Withdraws the cancel flag from the monitor however the run ends: the
// flag is a local of the run and must not outlive the monitor's use of it.
class CCancelFlagGuard
{
public:
    CCancelFlagGuard(IFingerprintMonitor& monitor, bool* pbCancel) : m_monitor(monitor)
    {
        m_monitor.SetCancelFlag(pbCancel);
    }
    ~CCancelFlagGuard() { m_monitor.SetCancelFlag(nullptr); }
    CCancelFlagGuard(const CCancelFlagGuard&) = delete;
    CCancelFlagGuard& operator=(const CCancelFlagGuard&) = delete;

private:
    IFingerprintMonitor& m_monitor;
};
} // namespace

C1022Component::C1022Component() : CQorComponent("1022", 1, false) {}

C1022Component::~C1022Component() = default;

void* C1022Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "ISaveBorrowerFingers") == 0)
        return static_cast<ISaveBorrowerFingers*>(this);
    return CQorComponent::ConvertTo(pszName);
}

bool C1022Component::Invoke(HWND hWnd)
{
    m_hWndCaller = hWnd;
    return CQorComponent::Invoke(hWnd);
}

void C1022Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 1;
    try
    {
        const char* pszNumber = FingerprintMonitorNumber();
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent(pszNumber));
        if (!pComponent)
            throw CQorException(4, CText(IDS_1022_NO_MONITOR, true).c_str(),
                                CText(IDS_1022_MONITOR_ERROR, true).c_str());
        auto* pMonitor = static_cast<IFingerprintMonitor*>(pComponent->ConvertTo("IFingerprintMonitor"));
        if (!pMonitor)
            throw CQorException(4, CText(IDS_1022_NO_MONITOR_INTERFACE, true).c_str(),
                                CText(IDS_1022_MONITOR_ERROR, true).c_str());

        CEvent* pCompletion = pMonitor->GetCompletionEvent();
        bool bCancel = false;
        // Written by the monitor on its own thread, read here without a lock.
        std::atomic_ref<bool> cancelled(bCancel);
        const CCancelFlagGuard cancelFlag(*pMonitor, &bCancel);
        for (int nFinger = 0; nFinger < kFingerCount && !cancelled.load(); ++nFinger)
        {
            if (!m_abFingers[static_cast<size_t>(nFinger)])
                continue;
            if (m_hWndCaller)
                ::PostMessage(m_hWndCaller, WM_FINGER_SCANNING, 0, static_cast<LPARAM>(nFinger));
            if (pMonitor->EnrolFinger(m_strBarcode.c_str(), kEnrolKind, nFinger, "", true, ""))
            {
                if (pCompletion)
                {
                    (void)WaitForSingleObject(pCompletion, INFINITE);
                    pCompletion->ResetEvent();
                }
            }
        }
    }
    catch (CException* pException)
    {
        m_bSucceeded = 0;
        SetReason(pException->what());
        pException->Delete();
    }
    catch (const CException& exception)
    {
        m_bSucceeded = 0;
        SetReason(exception.what());
    }
}

// The saver takes no numbered lock. CLocker::Close would release every
// numbered lock of the process, those other windows hold included, so the
// end of a run leaves them alone.
void C1022Component::Post() { CQorComponent::Post(); }

void C1022Component::SetBorrowerFingers(const char* pszBarcode, bool* pbFingers)
{
    m_strBarcode = pszBarcode ? pszBarcode : "";
    for (size_t n = 0; n < m_abFingers.size(); ++n)
        m_abFingers[n] = pbFingers != nullptr && pbFingers[n];
}

void C1022Component::SetAbort(bool bAbort)
{
    CSingleLock lock(&m_lock, TRUE);
    m_bAbort = bAbort;
}

bool C1022Component::GetAbort()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_bAbort;
}
