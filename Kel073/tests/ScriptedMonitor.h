// A fingerprint monitor for the tests, made in place of the stand-in for
// "1020" and "1025" while a CMonitorScript lives. It records every call it
// receives, with the number it was made as, and enrols as the script says:
// by default each finger starts and its completion is signalled at once.
// The monitors share the script's completion event, so a test can hold a
// finger's completion and release it later. Calls come from whichever
// thread the caller runs on (the saver's); the records are guarded.
#pragma once

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "outside/FingerprintMonitor.h"
#include "outside/FingerprintMonitorComponent.h"
#include "win/Sync.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CMonitorScript
{
public:
    CMonitorScript() : m_pState(std::make_shared<SState>())
    {
        for (const char* pszNumber : {"1020", "1025"})
        {
            const std::string strNumber = pszNumber;
            CMenuComponents::RegisterFactory(pszNumber, [pState = m_pState, strNumber] {
                return new CScriptedMonitor(pState, strNumber);
            });
        }
    }
    // The stand-in answers for both numbers again.
    ~CMonitorScript() { CFingerprintMonitor::Register(); }
    CMonitorScript(const CMonitorScript&) = delete;
    CMonitorScript& operator=(const CMonitorScript&) = delete;

    // ---- The script (set before the run) ----
    void SetReader(bool bOn) { m_pState->bReader = bOn; }
    // EnrolFinger answers false for this finger (nothing to wait for).
    void RefuseFinger(int nFinger) { m_pState->setRefused.insert(nFinger); }
    // While this finger is being enrolled the monitor sets the cancel flag.
    void CancelDuring(int nFinger) { m_pState->nCancelAt = nFinger; }
    // Fingers start but their completion waits for Complete().
    void HoldCompletion() { m_pState->bHold = true; }
    void Complete() { m_pState->evCompletion.SetEvent(); }
    // Runs on the caller's thread as EnrolFinger begins, with the finger.
    void OnEnrol(std::function<void(int)> fn) { m_pState->fnOnEnrol = std::move(fn); }

    // ---- What happened ----
    // In order: "made 1020", "event", "cancel flag", "enrol <finger>
    // <barcode> <kind>", "cancel flag withdrawn", "deleted".
    std::vector<std::string> Calls() const
    {
        std::lock_guard lock(m_pState->mutex);
        return m_pState->vecCalls;
    }
    int Alive() const { return m_pState->nAlive.load(); }

private:
    struct SState
    {
        std::atomic<bool> bReader{true};
        std::set<int> setRefused;
        int nCancelAt = -1;
        bool bHold = false;
        std::function<void(int)> fnOnEnrol;
        CEvent evCompletion{FALSE, TRUE}; // manual reset, as a monitor's is
        std::atomic<int> nAlive{0};
        mutable std::mutex mutex; // guards vecCalls
        std::vector<std::string> vecCalls;

        void Record(std::string strCall)
        {
            std::lock_guard lock(mutex);
            vecCalls.push_back(std::move(strCall));
        }
    };

    class CScriptedMonitor : public CQorComponent, public IFingerprintMonitor
    {
    public:
        CScriptedMonitor(std::shared_ptr<SState> pState, const std::string& strNumber)
            : CQorComponent(strNumber.c_str(), 1, false), m_pState(std::move(pState))
        {
            ++m_pState->nAlive;
            m_pState->Record("made " + strNumber);
        }
        ~CScriptedMonitor() override
        {
            m_pState->Record("deleted");
            --m_pState->nAlive;
        }

        void* ConvertTo(const char* pszName) override
        {
            if (pszName && std::strcmp(pszName, "IFingerprintMonitor") == 0)
                return static_cast<IFingerprintMonitor*>(this);
            return CQorComponent::ConvertTo(pszName);
        }

        bool EnrolFinger(const char* pszBarcode, char cKind, int nFinger, const char*, bool, const char*) override
        {
            if (m_pState->fnOnEnrol)
                m_pState->fnOnEnrol(nFinger);
            m_pState->Record("enrol " + std::to_string(nFinger) + " " + pszBarcode + " " + std::string(1, cKind));
            if (m_pState->setRefused.count(nFinger))
                return false;
            if (nFinger == m_pState->nCancelAt && m_pbCancel)
                std::atomic_ref<bool>(*m_pbCancel).store(true);
            if (!m_pState->bHold)
                m_pState->evCompletion.SetEvent();
            return true;
        }
        bool DeleteFinger(const char*, char, int) override { return false; }
        void RemoveBorrowerFingers(const char*) override {}
        void SetCancelFlag(bool* pbCancel) override
        {
            m_pbCancel = pbCancel;
            m_pState->Record(pbCancel ? "cancel flag" : "cancel flag withdrawn");
        }
        CEvent* GetCompletionEvent() override
        {
            m_pState->Record("event");
            return &m_pState->evCompletion;
        }
        bool IsReaderAvailable() override
        {
            m_pState->Record("reader?");
            return m_pState->bReader.load();
        }

    private:
        std::shared_ptr<SState> m_pState;
        bool* m_pbCancel = nullptr;
    };

    std::shared_ptr<SState> m_pState;
};
