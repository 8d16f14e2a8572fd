// String ids of the texts the main library uses for its components as a
// whole (the common block of KelP003.str).
#pragma once

constexpr unsigned IDS_UNABLE_TO_CREATE_COMPONENT = 510; // "Unable to create component"
constexpr unsigned IDS_UNABLE_TO_CREATE_INTERFACE = 511; // "Unable to create interface"
constexpr unsigned IDS_UNABLE_TO_RUN_COMPONENT = 512;    // "Unable to run component"
