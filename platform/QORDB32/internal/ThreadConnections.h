// What the framework's pool of threads (KELCPNT/QorComponent.cpp) asks of the
// engine: a pooled thread that has ended its work gives up its library
// connections as a thread that ends would, so that the next run it takes
// gets one from the engine's pool, checked there against layouts another
// workstation may have changed meanwhile (internal/Connection.cpp).
#pragma once

namespace qordb {

// The calling thread's kept library connections go to the engine's pool
// once no view holds them any more, and the engine takes the thread for a
// new one: a view still bound to one of them binds again before it reads.
// Any thread; acts on its own.
void ReleaseThreadConnections();

}  // namespace qordb
