// String ids of the texts the main library uses for its components as a
// whole (the common block of KelP003.str), and the reason a component gives
// when its work is not part of this build.
#pragma once

#include "QORDB32/Text.h"

constexpr unsigned IDS_UNABLE_TO_CREATE_COMPONENT = 510; // "Unable to create component"
constexpr unsigned IDS_UNABLE_TO_CREATE_INTERFACE = 511; // "Unable to create interface"
constexpr unsigned IDS_UNABLE_TO_RUN_COMPONENT = 512;    // "Unable to run component"

// "Unable to run component: <number>", from this library's string table.
inline CText NotAvailableReason(const char* pszNumber)
{
    return CText(IDS_UNABLE_TO_RUN_COMPONENT, true) + ": " + pszNumber;
}
