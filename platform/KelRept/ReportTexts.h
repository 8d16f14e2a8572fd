// The texts the report pipeline stand-ins (the report printer "401") show
// as failure reasons, from a small string table of their own: the platform's
// table belongs to the shared platform texts.
#pragma once

#include "QORDB32/Text.h"

enum EReportText : unsigned
{
    kReportTextNoProcessor = 1,     // component 402 is not there
    kReportTextProcessorIdle = 2,   // 402 refused to run (an input missing)
    kReportTextBadOutput = 3,       // an added output reads no report units
    kReportTextOutputFailed = 4,    // an output failed without saying why
    kReportTextThreadFailed = 5,    // no thread for a report component
};

// Text nID of the report pipeline's table.
CText ReportText(EReportText nID);
