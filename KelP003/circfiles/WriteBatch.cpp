// Writes of a long run in short transactions; see WriteBatch.h.
#include "circfiles/WriteBatch.h"

#include "circfiles/GlobalChangeRun.h"

void CWriteBatch::Open()
{
    if (m_transaction)
        return;
    m_transaction.emplace("change the records");
    m_log.emplace(m_view, m_strLogTitle.c_str());
    m_until = std::chrono::steady_clock::now() + CGlobalChangeRun::BatchLength();
}

void CWriteBatch::Tick()
{
    // The clock is read only between records, so a batch can overrun its time by the last record's
    // work.
    if (m_transaction && std::chrono::steady_clock::now() >= m_until)
    {
        Commit();
        // Yields after the commit, when this batch no longer holds a transaction open.
        CGlobalChangeRun::Yield();
    }
}

void CWriteBatch::Commit()
{
    if (!m_transaction)
        return;
    m_log->Close();
    m_log.reset();
    m_transaction->Commit();
    m_transaction.reset();
}
