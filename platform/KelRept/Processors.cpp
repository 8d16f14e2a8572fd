/*
 * Takes the calling thread's affinity mask first, then the hardware count (0 when unknown), then
 * 1.
 */
#include "KelRept/Processors.h"

#include <sched.h>

#include <thread>

int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const unsigned nCores = std::thread::hardware_concurrency();
    return nCores > 0 ? static_cast<int>(nCores) : 1;
}
