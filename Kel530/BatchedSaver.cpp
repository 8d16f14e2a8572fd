/*
 * Keeps the process-wide test batch size, atomic because saver threads read it.
 */
#include "BatchedSaver.h"

#include <atomic>

namespace
{
std::atomic<int> g_nTestBatch{0};
}

void SetSaverBatchForTest(int nRecords) { g_nTestBatch = nRecords; }
int GetSaverBatchForTest() { return g_nTestBatch; }
