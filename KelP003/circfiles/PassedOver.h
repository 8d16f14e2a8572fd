// What a global change tells the operator about the records it passed over
// because another desk held them: how many, and their names. Shared by the
// batched changes to borrowers and the background workers (1001, 1002).
#pragma once

#include "QORDB32/Text.h"

#include <vector>

// The message naming the records passed over; empty when there were none.
// Long lists name the first kNamed and say how many more there were.
[[nodiscard]] CText PassedOverMessage(const std::vector<CText>& aNames);
