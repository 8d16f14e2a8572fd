/*
 * Keeps one open view of the ALock table for the whole process, behind a mutex, so that taking,
 * giving up and asking about the hold work from any thread.
 */
#include "VUMAX32/ALock.h"

#include <memory>
#include <mutex>

#include "QORDB32/Tables.h"

const STableDef& CALock::Definition()
{
    static const STableDef def{
        "ALock",
        {
            {"LOCKED", 'L', 1},
        },
        {},
        {},
    };
    return def;
}

CALock::CALock() : CDBViewOuter(Definition()) {}

namespace
{
std::mutex g_holdMutex;
std::unique_ptr<CALock> g_pHold;
} // namespace

bool CALock::Hold()
{
    std::lock_guard lock(g_holdMutex);
    if (g_pHold)
        return true;
    // Opened in a local first: when Use fails the view is destroyed and g_pHold stays null.
    auto pView = std::make_unique<CALock>();
    if (!pView->Use(1, 1))
        return false;
    g_pHold = std::move(pView);
    return true;
}

void CALock::Release()
{
    std::lock_guard lock(g_holdMutex);
    if (g_pHold)
        g_pHold->Close();
    g_pHold.reset();
}

bool CALock::IsHeld()
{
    std::lock_guard lock(g_holdMutex);
    return g_pHold != nullptr;
}

CDBViewOuter* CALock::NewView() { return CopyViewSettings(*this, new CALock); }
