// The launch of the plug-in applier KELPlgin.exe of the library home, with
// "/PROCESS" and this process's id, in a process group of its own so that
// it outlives the host. Right before the launch the local applier is
// checked: a missing one is not started and a failing one is deleted, both
// giving result 2. The applier learns from its environment the host's
// program folder and the signer settings it checks the plug-ins with.
#pragma once

#include "QORDB32/Text.h"

// The launch result: above 32 when the applier started; 2, 5, 8, 11, 26 or
// another number of 32 or less when it did not.
int LaunchApplier();
// The reason text of a failed launch; empty for a result that has none.
CText LaunchReason(int nResult);
