// What a component's run can learn of the framework thread it runs on
// (QorComponent.cpp): whether the window messages it defers
// (win/DeferredPost.h) can wait for the ones after them. Called by a run
// about itself, on its own thread.
#pragma once

namespace runpool
{

// True during a run on a framework thread (Invoke's own run, not a Do
// inside one): what it defers goes out at the latest when its thread has
// ended the run and every successor it handed on, and waits in the pool
// again.
bool IsPooledRunHere();

} // namespace runpool
