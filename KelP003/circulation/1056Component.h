// C1056Component: the worker of the circulation export. Writes the
// satellite's transaction log (the caller's open CLCirtrns view) as a
// circulation file that the central site replays with import circulation:
// one block per log record, every line ended by CR LF. Runs on a framework
// thread (Invoke with the dialog's window); the dialog owns and deletes it.
#pragma once

#include "circulation/SatelliteInterfaces.h"

#include "KELCPNT/QorComponent.h"

class CLocaleTextFile;

class C1056Component : public CQorComponent, public IRemoteCirculationExport
{
public:
    C1056Component();
    ~C1056Component() override;

    void* ConvertTo(const char* pszName) override;
    bool Pre() override;
    void Run() override;

    // IRemoteCirculationExport
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    void SetTargetFile(const char* pszFile) override { m_sTargetFile = pszFile ? pszFile : ""; }
    void SetLocale(unsigned long nLocale) override { m_nLocale = nLocale; }
    void SetSource(CLCirtrns* pSource) override { m_pSource = pSource; }

    // Writes the block of the source's current record.
    static void WriteBlock(CLocaleTextFile& file, CLCirtrns& source);

    IProgress* m_pProgress = nullptr;
    CText m_sTargetFile;
    unsigned long m_nLocale = 0;
    CLCirtrns* m_pSource = nullptr;
};
