// C624Component: fills the empty sent and actual dates of loan history
// records that carry no renewal date with the record's due date. The host
// runs it at every start: records with nothing to fill are neither locked
// nor written, the writes go in short batches, a stop between batches is
// honoured, and a later run completes what a stopped or killed one left.
#pragma once

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"

class C624Component : public CQorComponent, public ISTAProcess
{
public:
    explicit C624Component(int nFlags = 1);
    ~C624Component() override;

    void* ConvertTo(const char* pszName) override;
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;
    void Run() override;

    // ISTAProcess
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }

private:
    // False when it was stopped between batches.
    bool Fix();

    IProgress* m_pProgress = nullptr;
};
