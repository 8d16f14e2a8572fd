// C330Component: the database rebuild. Run with no file name it rebuilds the
// whole library (the host runs it so, at start as a maintenance process and
// at exit as a shutdown process on the 11th and the 22nd); with a file name
// it rebuilds that one table, as the satellite update does for each table it
// has unpacked. The flag "KEL_330_REBUILT" says whether the last whole
// rebuild completed; it is false while one runs and after one that failed.
#pragma once

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"
#include "KELCPNT/Rebuild.h"

class C330Component : public CQorComponent, public IRebuild, public IShutdown, public ISTAProcess
{
public:
    explicit C330Component(int nFlags = 1);
    ~C330Component() override;

    void* ConvertTo(const char* pszName) override;
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;
    void Default() override;
    void Run() override;
    void Post() override;

    // IRebuild, IShutdown and ISTAProcess
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    bool SetPack(bool bPack) override;
    bool GetPack() override { return m_bPack; }
    CText SetFileName(const char* pszFile) override;
    CText GetFileName() override { return m_sFileName; }
    bool GetUserModify() override { return true; }
    bool GetRunByDefault() override;

    static constexpr const char* kRebuiltFlag = "KEL_330_REBUILT";

private:
    void RebuildDatabase();
    void RebuildTable();

    bool m_bPack = false;
    IProgress* m_pProgress = nullptr;
    CText m_sFileName;
};
