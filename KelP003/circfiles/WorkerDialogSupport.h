// What the dialogs that run a worker in the background share: the abort
// flag is written on the UI thread while the worker reads it on its own, and
// a dialog destroyed with its worker still running (the host shutting down)
// stops the worker and waits for it before deleting it, so the worker never
// outlives the flag, map or progress bar it was given.
#pragma once

#include "KELCPNT/QorComponent.h"

#include <atomic>

namespace workerdialog
{

inline void SetFlag(bool& bFlag, bool bValue) { std::atomic_ref<bool>(bFlag).store(bValue); }

// How long a dialog being destroyed waits for its worker to stop.
constexpr unsigned kStopWaitMs = 30000;

// Deletes a started worker that is still the dialog's: it is told to stop
// and waited for first.
inline void DeleteStartedWorker(CQorComponent*& pWorker, bool& bAbort)
{
    if (!pWorker)
        return;
    SetFlag(bAbort, true);
    if (!CQorComponent::WaitForInvoked(kStopWaitMs))
    {
        // Still running after the wait: leaking it is safer than freeing
        // what its thread uses.
        pWorker = nullptr;
        return;
    }
    delete pWorker;
    pWorker = nullptr;
}

} // namespace workerdialog
