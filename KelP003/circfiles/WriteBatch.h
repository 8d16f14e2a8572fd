// CWriteBatch: the writes of a long run to one view, in transactions of
// about CGlobalChangeRun's batch length each: a desk's loan waits at most
// one batch behind the run, and the run does not pay one commit for every
// record. Each batch brackets its writes in the view's change log under
// the run's title and closes it before it commits. Leaving the scope with
// a batch open rolls that batch back; the batches committed before it
// stand.
#pragma once

#include "QORDB32/DBTransaction.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/Text.h"

#include <chrono>
#include <optional>

class CWriteBatch
{
public:
    CWriteBatch(CDBView& view, const CText& strLogTitle) : m_view(view), m_strLogTitle(strLogTitle) {}
    CWriteBatch(const CWriteBatch&) = delete;
    CWriteBatch& operator=(const CWriteBatch&) = delete;

    // Before a write: opens a batch unless one is open. A log that cannot
    // be opened leaves the view refusing the write, which then fails.
    void Open();
    // After each record: commits the open batch once its time is up.
    void Tick();
    // Commits the open batch, if any.
    void Commit();

private:
    CDBView& m_view;
    CText m_strLogTitle;
    // The transaction outlives the log: the log closes inside it.
    std::optional<CDBTransaction> m_transaction;
    std::optional<CLogFileScope> m_log;
    std::chrono::steady_clock::time_point m_until;
};
