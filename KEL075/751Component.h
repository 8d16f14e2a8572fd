// C751Component: the automatic plug-in update, a shutdown process of the
// host (position 320). A run chooses the download site, downloads the
// plug-ins due, copies the update log into the system report table (one
// transaction: the report holds a run's whole log or none of it) and starts
// the applier, which applies them once the host has exited. Cancel in the
// host's progress window stops the run between files and plug-ins, and
// the transfer under way: the plug-in in hand is dropped, those complete
// are kept and applied. The program asked to end by the system (a shutdown,
// the session's end) stops it the same way, at once: no download holds the
// end of the program, and the log says "Cancelled". It runs
// by default unless the application flag AUTOPLUGIN is set.
#pragma once

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"


class C751Component : public CQorComponent, public IShutdown
{
public:
    C751Component();
    ~C751Component() override;

    void* ConvertTo(const char* pszName) override;
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;
    void Run() override;

    // IShutdown
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    bool GetUserModify() override { return true; }
    bool GetRunByDefault() override;

    // Writes the lines of a log into the system report table, each cut into
    // records of at most 128 bytes (never inside a character), all in one
    // transaction.
    static void WriteReport(const CText& strLog);

private:
    IProgress* m_pProgress = nullptr;
};
