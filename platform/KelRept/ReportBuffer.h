// CReportBuffer: the report queue (see ReportInterfaces.h), which keeps the
// units its readers have passed, and their text lines, for the writer to
// fill again. A long report puts a unit of one line for every record; made
// new and freed each time, a unit costs its writer (the layout processor,
// which frees what the readers passed) more allocations than its fields.
//
// A unit passed by every reader is made as a new unit is (no lines, every
// setting and mark clear) and kept; its CLLineCommand lines are kept apart,
// each to be made as new by the one who takes it (CLLineCommand::Clear).
// At most kMaxSpares of each are kept; the rest are freed as before. The
// spares are guarded by a lock of their own: a unit is passed on whichever
// thread frees it (the writer while it writes, a reader after it).
#pragma once

#include "KELCPNT/Buffer.h"
#include "KelRept/ReportUnit.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CReportBuffer : public CBuffer<CReportUnit>
{
public:
    // Room for the units of about as many entries as the queue holds.
    static constexpr size_t kMaxSpares = 1024;

    CReportBuffer(std::uint16_t nReaders, std::uint16_t nWriters, unsigned nBatch = 1)
        : CBuffer<CReportUnit>(nReaders, nWriters, nBatch)
    {
        // The output sets the pace of a long report, and the processor waits
        // for room most of the time: woken for each entry the output passes,
        // it would cost the output a wake-up an entry. Half the queue is
        // still there to print while the processor fills the other half.
        SetResumeAt(kLimit / 2);
    }
    ~CReportBuffer() override;

    // Appends the units and lines kept so far to vecUnits and vecLines (the
    // buffer keeps none of them after).
    void TakeSpares(std::vector<std::unique_ptr<CReportUnit>>& vecUnits,
                    std::vector<std::unique_ptr<CLLineCommand>>& vecLines);

protected:
    void DeleteItem(void* pItem) override;

private:
    std::mutex m_csSpares;
    std::vector<std::unique_ptr<CReportUnit>> m_vecUnits;     // guarded by m_csSpares
    std::vector<std::unique_ptr<CLLineCommand>> m_vecLines;  // guarded by m_csSpares
};
