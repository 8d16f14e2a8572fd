// CLoadFileShutdown: the host's shutdown process that applies the load
// files the loaders left in the MARC load directory. For each header there
// (in the order MARC records, borrowers, loans, then any other, so that the
// copies and borrowers a loan names are there first) it makes the applier
// the header names: the host's own MARC load (MarcLoad.h) for "1228", else
// the component of that number, which must answer "IApplyLoadFile" (the
// outside components "389" and "1372"). The applier runs on this process's
// thread with its progress object and abort flag (outside/LoadFileApply.h
// says what it does).
//
//   applied     the data file and its header are removed (and the MARC
//               marker SIFLAG.DO once no MARC file is left)
//   refused     a bad file, or a header naming no applier: the data file and
//               header move to the folder REFUSED of the load directory, so
//               that later imports of the kind are not refused for ever; a
//               header whose data file does not open as a plain file of the
//               load directory (outside/LoadFileApply.h, CLoadDataFile: a
//               link, a hard link, a header, a name that is not there)
//               moves there alone, and nothing it names is read or moved
//   stopped     Cancel in the host's progress window: the file and header
//               stay for the next shutdown, and no further file is applied
// Each outcome, and each record an applier left out, is a line of the
// host's log (the stream given) naming the file and, where a line is at
// fault, the line; the progress window shows the file under way and why a
// file was refused. A failing file never stops the others. The periodical
// load tables (no header) are left to the periodical import.
#pragma once

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"

#include <ostream>

class CLoadFileShutdown : public CQorComponent, public IShutdown
{
public:
    static constexpr unsigned kPosition = 200;  // among the shutdown processes
    static constexpr const char* kRefusedFolder = "REFUSED";
    static constexpr const char* kMarcMarker = "SIFLAG.DO";

    // log: the host's log; it must outlive the process.
    explicit CLoadFileShutdown(std::ostream& log);
    ~CLoadFileShutdown() override;

    // "IShutdown", then the framework's names.
    void* ConvertTo(const char* pszName) override;
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;
    void Run() override;

    // IShutdown
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    bool GetUserModify() override { return true; }
    // True while a header waits in the load directory.
    bool GetRunByDefault() override;

    // Files applied, refused and stopped in the last run.
    int GetAppliedCount() const { return m_nApplied; }
    int GetRefusedCount() const { return m_nRefused; }

private:
    // Applies the load of one header; false when it was stopped.
    bool ApplyOne(const CText& strHeaderFile);
    void Refuse(const CText& strHeaderFile, const CText& strDataFile, const CText& strReason);

    std::ostream& m_log;
    IProgress* m_pProgress = nullptr;  // not owned
    int m_nApplied = 0;
    int m_nRefused = 0;
};
