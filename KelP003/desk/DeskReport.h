// What the desk and its loans list share when they print through the report
// printer "401": its set-up for one layout, the failure both raise, and the
// date line their layouts print. UI thread (the date also on the layout
// processor's thread).
#pragma once

#include "QORDB32/Text.h"

class CQorComponent;
class IReportDatabase;

// Raises CQorException (4) "The report printer could not be started",
// caption "Report error".
[[noreturn]] void ThrowReportPrinterFailure();

// Sets up report printer pComponent for one layout: the abort flag pAbort,
// pDB as its database, layout pszFile with prefix pszPrefix, and a new
// printer output "406". True, or raises as above when the component is no
// report printer or there is no output.
bool PrepareDeskReport(CQorComponent* pComponent, bool* pAbort, IReportDatabase* pDB, const char* pszFile,
                       const char* pszPrefix);

// Today as the layouts print it: the day without a leading zero, the
// month's name and the four-digit year ("5 March 2004").
CText ReportDateText();
