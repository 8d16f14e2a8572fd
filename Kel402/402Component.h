// C402Component: the layout processor. The report printer ("401") makes it
// by number, gives it the layout file and the printing dialog's report
// database (IProcessZMT) and the report queue (IWriteReportBuffer), and runs
// it on a worker thread while the outputs read the queue on theirs. Run
// reads the layout, runs it into the queue and always releases its writer
// place once, so the outputs never wait for a unit that will not come.
// Shows nothing: failures (format errors, database errors, the user's
// abort) become m_bSucceeded 0 with the exception's message as the reason;
// a format error's reason is "Report Format Error" and the fault below it.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "KelRept/ReportInterfaces.h"

class C402Component : public CQorComponent, public IProcessZMT, public IWriteReportBuffer
{
public:
    C402Component();
    ~C402Component() override;

    // "IWriteReportBuffer", "IProcessZMT" (exact case), then the framework's.
    void* ConvertTo(const char* pszName) override;

    // True when the base agrees and a database, a queue and a path are set.
    bool Pre() override;
    void Run() override;
    void Post() override;

    void SetZMT(const char* pszPath) override;
    void SetReportDB(IReportDatabase* pReportDB) override;
    void SetWriteBuffer(CReportBuffer* pBuffer) override;

protected:
    CText m_sZMT;                           // the layout file
    IReportDatabase* m_pReportDB = nullptr; // not owned
    CReportBuffer* m_pWriteBuffer = nullptr; // not owned
};
