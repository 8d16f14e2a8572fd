// CReportBuffer: the report queue keeping passed units for reuse.
#include "KelRept/ReportBuffer.h"

#include <utility>

// Items still queued are freed by the base, with plain deletes; the spares
// go with this object.
CReportBuffer::~CReportBuffer() = default;

void CReportBuffer::TakeSpares(std::vector<std::unique_ptr<CReportUnit>>& vecUnits,
                               std::vector<std::unique_ptr<CLLineCommand>>& vecLines)
{
    std::lock_guard lock(m_csSpares);
    for (auto& pUnit : m_vecUnits)
        vecUnits.push_back(std::move(pUnit));
    m_vecUnits.clear();
    for (auto& pLine : m_vecLines)
        vecLines.push_back(std::move(pLine));
    m_vecLines.clear();
}

void CReportBuffer::DeleteItem(void* pItem)
{
    // Declared before the lock: a unit not kept is freed after it.
    std::unique_ptr<CReportUnit> pUnit(static_cast<CReportUnit*>(pItem));
    std::lock_guard lock(m_csSpares);
    if (m_vecUnits.size() >= kMaxSpares)
        return;
    pUnit->Clear(m_vecLines, kMaxSpares);
    m_vecUnits.push_back(std::move(pUnit));
}
