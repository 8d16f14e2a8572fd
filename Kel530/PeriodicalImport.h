// The periodical import as the host runs it: C530Component at start
// (maintenance position 199, the fixed table PERIODCL.PLD in the library
// home) and C536Component at shutdown (position 221, a table the
// foreign-system import left in the MARC load directory). A run wires the
// load source (532) on the calling thread to the periodical saver (531)
// and the supplier saver (534) on framework threads through two queues,
// and ends only after both savers have ended, whatever failed.
#pragma once

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"

class CPeriodicalImport : public CQorComponent
{
public:
    CPeriodicalImport(const char* pszNumber, int nLoadType);
    ~CPeriodicalImport() override;

    void Default() override;
    void Run() override;

    // The caption of the last run's failure ("Periodical loader failure"
    // ...); empty after a success.
    CText GetFailureCaption() const { return m_strCaption; }

protected:
    virtual void Process();
    IProgress* m_pProgress = nullptr;

private:
    const int m_nLoadType;
    CText m_strCaption;
};

class C530Component : public CPeriodicalImport, public ISTAProcess
{
public:
    explicit C530Component(int nFlags = 65);
    void* ConvertTo(const char* pszName) override;
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;

    // ISTAProcess
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
};

class C536Component : public CPeriodicalImport, public IShutdown
{
public:
    explicit C536Component(int nFlags = 65);
    void* ConvertTo(const char* pszName) override;
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;

    // IShutdown
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    bool GetUserModify() override { return true; }
    bool GetRunByDefault() override { return true; }
};
