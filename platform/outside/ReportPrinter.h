// The report printer, outside component "401": binds one report. Callers
// (report dialogs, the desk, the fine receipt) convert it to IReportPrinter,
// share their abort flag (SetAbortPtr), give it the dialog's report
// database, the layout file, the layout prefix and one or more outputs, run
// it with Do(true) and delete it; false from Do is a failed report.
//
// A run: component "402" is created by number and given the layout and the
// database; one report queue is made with one writer place (402) and one
// reader place per output, handing the units over in batches (a batch
// holds its units' places until every output has read them); 402 and every output run at the same time, each
// on a thread of its own, while the calling thread waits (pumping the UI
// queue when it is the UI thread, so outputs may reach windows). A
// component that never reaches Run (not runnable, prevented, Pre refused or
// threw) has its queue place released by the printer, so the others always
// finish; one that reaches Run releases its own place on every way out of
// Run, throwing included (see KelRept/ReportInterfaces.h). The printer takes
// the components through Pre, Run and Post itself rather than through Do,
// because only so can it tell the two apart.
//
// Result of Do: false when 402 failed (its reason), could not be made or
// did not run, or when an output failed (success word 0, its reason);
// an output the user cancelled (success word 2) is no failure. The printer
// keeps the reason (GetReason) and the success word: 1, or 2 when an output
// was cancelled and nothing failed.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "KelRept/ReportInterfaces.h"

#include <vector>

class CReportPrinter : public CQorComponent, public IReportPrinter
{
public:
    CReportPrinter();
    ~CReportPrinter() override;

    // "IReportPrinter", then the framework's names.
    void* ConvertTo(const char* pszName) override;

    // Ran and the report did not fail (see the file header).
    bool Do(bool bWait) override;
    bool Pre() override;
    void Run() override;

    void SetDatabase(IReportDatabase* pReportDB) override;
    CText SetReportFile(const char* pszPath) override;
    CText SetReportPrefix(const char* pszPrefix) override;
    void AddOutput(CQorComponent* pOutput) override;

    // Makes "401" this stand-in in the component registry (done once when
    // the platform loads; tests that replace "401" call it to restore).
    static void Register();

private:
    IReportDatabase* m_pReportDB = nullptr;  // not owned
    CText m_strReportFile;
    CText m_strPrefix;
    std::vector<CQorComponent*> m_vecOutputs;  // owned
    bool m_bBadOutput = false;  // an added output answered neither interface
};
