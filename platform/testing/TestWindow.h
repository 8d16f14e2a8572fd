// A window for tests: records every message it receives (with the thread
// that handled it), answers chosen messages with a preset value or a
// handler, and waits for messages by pumping the UI thread's queue with a
// bounded wait. Create, use and destroy it on the UI thread; workers reach it
// through its handle (PostMessage, SendMessage).
#pragma once

#include "win/Wnd.h"

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class CTestWindow : public CWnd
{
public:
    // How long a test waits for a message a worker should send before it
    // calls the flow broken: generous, because a loaded CI machine is slow,
    // and only ever reached when something is wrong.
    static constexpr unsigned kDefaultWaitMs = 10000;

    struct CReceived
    {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        std::thread::id thread; // the thread whose WindowProc ran
    };
    using Handler = std::function<LRESULT(WPARAM wParam, LPARAM lParam)>;

    // Creates the handle, under pParent when given, with control id nID.
    explicit CTestWindow(CWnd* pParent = nullptr, UINT nID = 0);
    ~CTestWindow() override;

    // ---- Answers ----

    // Answers message with lResult from now on.
    void Answer(UINT message, LRESULT lResult);
    // Runs fnHandler for message from now on (on the UI thread); its return
    // is the answer.
    void OnMessage(UINT message, Handler fnHandler);

    // ---- What arrived (any thread) ----

    std::vector<CReceived> Received() const;
    std::vector<CReceived> Received(UINT message) const;
    size_t Count(UINT message) const;
    void ClearReceived();

    // ---- Waiting (UI thread) ----

    // Pumps until fnDone() is true or timeoutMs has passed; returns fnDone().
    bool WaitFor(const std::function<bool()>& fnDone, unsigned timeoutMs = kDefaultWaitMs);
    // Pumps until at least nCount messages of this number have arrived.
    bool WaitForMessage(UINT message, size_t nCount = 1, unsigned timeoutMs = kDefaultWaitMs);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    mutable std::mutex m_mutex;              // guards the members below
    std::vector<CReceived> m_vecReceived;
    std::map<UINT, Handler> m_mapHandlers;
};
