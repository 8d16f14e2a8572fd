// The words a circulation worker gives the operator for a failure: a full
// disk in plain words, anything else as it was thrown. Used by the loan
// recorder (2091) and the return chain's workers.
#pragma once

#include "QORDB32/Text.h"

class CException;

// On a full disk (IsDiskFull) the string table's "The disk is full, so
// nothing was recorded. ...", with the engine's own words written to
// kel.log for whoever looks after the machine; else e's own text. Any
// thread.
[[nodiscard]] CText WriteFailureText(const CException& e);
