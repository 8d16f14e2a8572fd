// CQorProgressCtrl: worker calls recorded under a lock, shown on the UI
// thread by one posted call per batch.
#include "QORDB32/QorProgressCtrl.h"

#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QThread>

#include <mutex>
#include <string>

// Held through a shared_ptr by the control and by each posted call, so a call that runs after the
// control's end still finds valid memory and a null pOwner.
struct CProgressShared
{
    std::mutex mutex;                      // guards every member below
    CQorProgressCtrl* pOwner = nullptr;    // null once the control is gone
    long nTotal = 100;                     // steps of the whole job
    long nStepSize = 1;                    // steps one Step(1) advances
    long nPos = 0;                         // steps done
    std::string strCaption;
    bool bCaptionChanged = false;
    bool bScheduled = false;               // a posted Apply is on its way
};

CQorProgressCtrl::CQorProgressCtrl() : m_pShared(std::make_shared<CProgressShared>())
{
    m_pShared->pOwner = this;
}

CQorProgressCtrl::~CQorProgressCtrl()
{
    std::lock_guard lock(m_pShared->mutex);
    m_pShared->pOwner = nullptr;
}

void CQorProgressCtrl::SetStatusStatic(CWnd* pStatic)
{
    m_pStatus = pStatic;
}

void CQorProgressCtrl::SetRange(long nTotal, int)
{
    {
        std::lock_guard lock(m_pShared->mutex);
        // A total below 0 is kept as 0; the bar's range is then 0 to 0, which QProgressBar shows
        // as a busy indicator.
        m_pShared->nTotal = nTotal > 0 ? nTotal : 0;
        m_pShared->nPos = 0;
    }
    // Called with the lock released, because Schedule and Apply lock the same mutex, which is not
    // recursive.
    Schedule();
}

void CQorProgressCtrl::SetStep(long nSize, int)
{
    {
        std::lock_guard lock(m_pShared->mutex);
        m_pShared->nStepSize = nSize;
    }
    Schedule();
}

void CQorProgressCtrl::SetCaption(const char* pszText, int)
{
    {
        std::lock_guard lock(m_pShared->mutex);
        m_pShared->strCaption = pszText ? pszText : "";
        m_pShared->bCaptionChanged = true;
    }
    Schedule();
}

void CQorProgressCtrl::Step(long nSteps, int)
{
    {
        std::lock_guard lock(m_pShared->mutex);
        // With a total of 100, a step size of 5 and position 90, Step(3) gives 105, which is kept
        // as 100. A negative result is kept as 0.
        long nPos = m_pShared->nPos + nSteps * m_pShared->nStepSize;
        m_pShared->nPos = nPos < 0 ? 0 : nPos > m_pShared->nTotal ? m_pShared->nTotal : nPos;
    }
    Schedule();
}

void CQorProgressCtrl::Reset(int)
{
    {
        std::lock_guard lock(m_pShared->mutex);
        m_pShared->nPos = 0;
    }
    Schedule();
}

void CQorProgressCtrl::Init(int)
{
    // Records nothing; it only has the bar brought up to the recorded state.
    Schedule();
}

long CQorProgressCtrl::GetTotal() const
{
    std::lock_guard lock(m_pShared->mutex);
    return m_pShared->nTotal;
}

long CQorProgressCtrl::GetPos() const
{
    std::lock_guard lock(m_pShared->mutex);
    return m_pShared->nPos;
}

CText CQorProgressCtrl::GetCaption() const
{
    std::lock_guard lock(m_pShared->mutex);
    return CText(m_pShared->strCaption);
}

void CQorProgressCtrl::OnAttached()
{
    std::lock_guard lock(m_pShared->mutex);
    m_pShared->bCaptionChanged = false; // the static keeps its template text until a job writes one
    // Values recorded before the widget existed reach the bar here, as Apply had no bar to write
    // them to.
    if (auto* p = m_pNative ? qobject_cast<QProgressBar*>(m_pNative->pWidget.data()) : nullptr)
    {
        p->setRange(0, static_cast<int>(m_pShared->nTotal));
        p->setValue(static_cast<int>(m_pShared->nPos));
    }
}

void CQorProgressCtrl::Schedule()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    // Without an application object there is no UI thread to post to; the values stay recorded.
    if (!pApp)
        return;
    // On the UI thread the change shows at once. A call posted earlier may still follow, and it
    // merely applies the state recorded by then.
    if (QThread::currentThread() == pApp->thread())
    {
        Apply();
        return;
    }
    // The posted call captures this copy and not the control, which may be destroyed before the
    // call runs.
    std::shared_ptr<CProgressShared> pShared = m_pShared;
    {
        std::lock_guard lock(pShared->mutex);
        // One waiting call serves all changes made before it runs: 50 quick steps can end in a
        // single Apply that reads the last position.
        if (pShared->bScheduled)
            return;
        pShared->bScheduled = true;
    }
    QMetaObject::invokeMethod(pApp, [pShared] {
        CQorProgressCtrl* pOwner = nullptr;
        {
            std::lock_guard lock(pShared->mutex);
            // Cleared before Apply takes its copy, so a change recorded after that copy posts a
            // new call. Cleared later, the flag could suppress that call and leave the bar behind.
            pShared->bScheduled = false;
            pOwner = pShared->pOwner; // destroyed only on this thread, so it stays valid below
        }
        if (pOwner)
            pOwner->Apply();
    }, Qt::QueuedConnection);
}

void CQorProgressCtrl::Apply()
{
    long nTotal = 0;
    long nPos = 0;
    std::string strCaption;
    bool bCaption = false;
    {
        // Only the copying is done under the lock; the widgets are updated after it, so a worker
        // does not wait for them.
        std::lock_guard lock(m_pShared->mutex);
        nTotal = m_pShared->nTotal;
        nPos = m_pShared->nPos;
        strCaption = m_pShared->strCaption;
        bCaption = m_pShared->bCaptionChanged;
        m_pShared->bCaptionChanged = false;
    }
    if (auto* p = m_pNative ? qobject_cast<QProgressBar*>(m_pNative->pWidget.data()) : nullptr)
    {
        // The range goes first, because QProgressBar ignores a value outside the range it has at
        // that moment.
        p->setRange(0, static_cast<int>(nTotal));
        p->setValue(static_cast<int>(nPos));
    }
    if (bCaption && m_pStatus)
        m_pStatus->SetWindowText(strCaption);
}
