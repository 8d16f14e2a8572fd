// The time stamp of update log entries and report lines: the system's long
// date and time ("Tuesday, 15 December 2026 09:32:09"), from the system's
// clock. Empty when the time cannot be read.
#pragma once

#include "QORDB32/Text.h"

CText PluginTimeStamp();
