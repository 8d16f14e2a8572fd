#include "desk/DeskReport.h"

#include "CircTexts.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KelRept/ReportInterfaces.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"

void ThrowReportPrinterFailure()
{
    throw CQorException(4, CText(IDS_REPORT_PRINTER_FAILED, true).c_str(), CText(IDS_REPORT_ERROR, true).c_str());
}

bool PrepareDeskReport(CQorComponent* pComponent, bool* pAbort, IReportDatabase* pDB, const char* pszFile,
                       const char* pszPrefix)
{
    auto* pPrinter = pComponent ? static_cast<IReportPrinter*>(pComponent->ConvertTo("IReportPrinter")) : nullptr;
    if (!pPrinter)
        ThrowReportPrinterFailure();
    pComponent->SetAbortPtr(pAbort);
    pPrinter->SetDatabase(pDB);
    pPrinter->SetReportFile(pszFile);
    pPrinter->SetReportPrefix(pszPrefix);
    CQorComponent* pOutput = CMenuComponents().GetComponent("406");
    if (!pOutput)
        ThrowReportPrinterFailure();
    pPrinter->AddOutput(pOutput);
    return true;
}

CText ReportDateText()
{
    const CDate today = CDate::GetSysDate();
    return CText().FromLong(today.GetDay()) + " " + today.GetMonthStr() + " " + CText().FromLong(today.GetYear());
}
