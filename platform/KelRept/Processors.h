// The processors this process may run on: those of its affinity (a
// container's, a pinned run's), not the machine's; at least 1. For the
// report threads that size their work to the processors.
#pragma once

int UsableProcessors();
