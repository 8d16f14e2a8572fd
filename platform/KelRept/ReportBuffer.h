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
    // Entries queued before the processor waits, and the entries left
    // when it goes on, in a queue of batches of at least kDeepFromBatch
    // units (see the constructor).
    static constexpr unsigned kQueueLimit = 256;
    static constexpr unsigned kQueueResumeAt = 192;
    static constexpr unsigned kDeepFromBatch = 16;
    // Room for the units of the entries the processor gets back at once
    // when it goes on (kQueueLimit - kQueueResumeAt + 1 entries of the
    // printer's 64 units), and some.
    static constexpr size_t kMaxSpares = 8192;

    CReportBuffer(std::uint16_t nReaders, std::uint16_t nWriters, unsigned nBatch = 1)
        : CBuffer<CReportUnit>(nReaders, nWriters, nBatch)
    {
        // The output sets the pace of a long report, and the processor waits
        // for room most of the time. A processor that waits gets going again
        // slowly: its own threads have stopped behind it, and on a busy
        // machine a thread woken waits for a processor. Meanwhile the output
        // has only what is left in the queue; with a few pages' worth (the
        // common bound of a dozen entries, resumed at half) it ran dry at
        // nearly every resume and waited a third of the report. So the
        // queue is deep, and the processor goes on while three quarters of
        // it are still there to print: woken once for 64 entries the output
        // passes, not for each. A queue of single units or small batches
        // (a processor's own tests, small tools) keeps the common bound:
        // there the bound, not the depth, is what a reader that stops
        // early relies on to hold the processor back.
        if (GetBatchSize() >= kDeepFromBatch)
        {
            SetLimit(kQueueLimit);
            SetResumeAt(kQueueResumeAt);
        }
        else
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
