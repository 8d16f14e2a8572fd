// Replays the library's change log, as a replica would, onto tables that
// start from what they held before the log began, and compares the result
// with the tables as they stand: the same record numbers, the same deleted
// marks, the same values in every field the log wrote. A log that shows a
// record appended twice, numbered out of order, or a change the table does
// not have (or a record the log does not have) disagrees.
#pragma once

#include <string>
#include <vector>

class CDBView;

struct SReplayTable
{
    const char* pszLogName; // the table's name as the log writes it (upper case, up to 8)
    CDBView* pView;         // open on the table
    long nRecordsBefore;    // records the table held before the log began (not in the log)
};

// The disagreements found; empty when the log replays to the tables.
std::vector<std::string> ReplayChangeLog(const std::vector<SReplayTable>& aTables);
