// C1230Component: the periodical reader. Reads the foreign system's
// periodicals with their kind and writes them as one periodical load table
// (KelCommon/PeriodicalLoadTable.h) in the MARC load directory, one row per
// periodical, every row with the same supplier name and issue formula; the
// periodical import loads it at the host's next shutdown. Run by the
// orchestrator (1229) on its thread; the shared reader behaviour is in
// SQLReader.h.
//
// The table is built under its writing name (extension PLN) and takes its
// PLD name, whole and on disk, only when every row is in: a run that fails,
// is cancelled or is killed leaves no table the periodical import would
// load. A row that cannot be added fails the run. A writing table left by a
// run that was cut off is removed by the next run.
#pragma once

#include "SQLReader.h"

class C1230Component : public CSQLReader
{
public:
    explicit C1230Component(int nArgument = 1);
    ~C1230Component() override;

    void Run() override;

    // A numeric as a double; 0 when it does not convert.
    virtual double ToDouble(const DB_NUMERIC& num);

    static const char* const kQuery;

private:
    // Removes the writing tables of runs that were cut off.
    static void RemoveStrays(const CText& strMask);
};
