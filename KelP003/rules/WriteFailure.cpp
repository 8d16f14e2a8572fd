// A circulation worker's words for a failure; see WriteFailure.h.
#include "rules/WriteFailure.h"

#include "CircTexts.h"

#include "QORDB32/QorException.h"
#include "win/ProgramLog.h"

CText WriteFailureText(const CException& e)
{
    if (!IsDiskFull(e))
        return CText(e.what());
    CProgramLog::Write(e.what());
    return CText(IDS_DISK_FULL_NOT_RECORDED, true);
}
