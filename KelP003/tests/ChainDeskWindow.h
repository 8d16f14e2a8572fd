// The window a desk without a screen gives the loan chain, answering as
// import circulation does: it follows the workers' status, answers every
// prompt with its first answer and frees the loan lines sent to it. Used by
// the tests and the benchmark that drive the chains from their own desks.
#pragma once

#include "CircMessages.h"
#include "rules/CirculationPrompt.h"

#include "QORDB32/Text.h"
#include "testing/TestWindow.h"
#include "win/Sync.h"

#include <set>

class CChainDeskWindow : public CTestWindow
{
public:
    CChainDeskWindow()
    {
        OnMessage(WM_CIRC_WORKER_STATUS, [this](WPARAM w, LPARAM l) -> LRESULT {
            if (l == CIRC_STATUS_STARTED)
                m_running.insert(static_cast<int>(w));
            else
            {
                m_running.erase(static_cast<int>(w));
                m_bEnded = m_running.empty();
            }
            return 0;
        });
        OnMessage(WM_CIRC_PROMPT, [](WPARAM, LPARAM l) -> LRESULT {
            auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(l);
            pPrompt->m_nAnswer = CCirculationPrompt::ANSWER_FIRST;
            pPrompt->m_pEvent->SetEvent();
            return 0;
        });
        OnMessage(WM_CIRC_REMOVE_LOAN, [](WPARAM, LPARAM l) -> LRESULT {
            delete reinterpret_cast<CText*>(l);
            return 0;
        });
    }

    // Called before a chain starts.
    void StartChain()
    {
        m_running.clear();
        m_bEnded = false;
    }
    // Pumps messages until every worker that started has ended; false when
    // nMs passed first.
    bool WaitChainEnded(unsigned nMs)
    {
        return WaitFor([this] { return m_bEnded; }, nMs);
    }

private:
    std::set<int> m_running; // workers started and not yet ended
    bool m_bEnded = false;
};
