// CTestWindow (TestWindow.h): a recording window for cross-thread tests.
#include "testing/TestWindow.h"

#include <algorithm>

CTestWindow::CTestWindow(CWnd* pParent, UINT nID)
{
    (void)CreateHandle(pParent, nID);
}

CTestWindow::~CTestWindow()
{
    // While the object is whole, so that WM_DESTROY is recorded like any other.
    DestroyWindow();
}

void CTestWindow::Answer(UINT message, LRESULT lResult)
{
    // Goes through OnMessage, so a preset value and a handler share one slot for the message: the
    // later call replaces the earlier.
    OnMessage(message, [lResult](WPARAM, LPARAM) { return lResult; });
}

void CTestWindow::OnMessage(UINT message, Handler fnHandler)
{
    std::lock_guard lock(m_mutex);
    m_mapHandlers[message] = std::move(fnHandler);
}

std::vector<CTestWindow::CReceived> CTestWindow::Received() const
{
    // The caller gets a copy made under the lock and can walk through it while other messages are
    // being recorded.
    std::lock_guard lock(m_mutex);
    return m_vecReceived;
}

std::vector<CTestWindow::CReceived> CTestWindow::Received(UINT message) const
{
    std::lock_guard lock(m_mutex);
    std::vector<CReceived> vec;
    std::copy_if(m_vecReceived.begin(), m_vecReceived.end(), std::back_inserter(vec),
                 [message](const CReceived& r) { return r.message == message; });
    return vec;
}

size_t CTestWindow::Count(UINT message) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(std::count_if(m_vecReceived.begin(), m_vecReceived.end(),
                                             [message](const CReceived& r) { return r.message == message; }));
}

void CTestWindow::ClearReceived()
{
    std::lock_guard lock(m_mutex);
    m_vecReceived.clear();
}

bool CTestWindow::WaitFor(const std::function<bool()>& fnDone, unsigned timeoutMs)
{
    // The mutex is not held here, so fnDone may call Count or Received, which lock it themselves.
    return PumpMessagesUntil(fnDone, timeoutMs);
}

bool CTestWindow::WaitForMessage(UINT message, size_t nCount, unsigned timeoutMs)
{
    // Messages recorded before the call count too: with one already there and nCount 2, a single
    // further one ends the wait. Call ClearReceived first to wait for fresh ones only.
    return WaitFor([&] { return Count(message) >= nCount; }, timeoutMs);
}

LRESULT CTestWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A copy, so that the handler stays alive while it runs even if it replaces itself through
    // OnMessage.
    Handler fnHandler;
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the handler runs, so a handler that asks Count finds its own message
        // included.
        m_vecReceived.push_back(CReceived{message, wParam, lParam, std::this_thread::get_id()});
        auto it = m_mapHandlers.find(message);
        if (it != m_mapHandlers.end())
            fnHandler = it->second;
    }
    // Outside the lock: a handler may pump, and the pump may deliver to us.
    return fnHandler ? fnHandler(wParam, lParam) : CWnd::WindowProc(message, wParam, lParam);
}
