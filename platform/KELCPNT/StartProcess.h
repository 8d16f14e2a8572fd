// CStartProcess: a component the host runs at start as one of its
// maintenance processes (alias "ISTAProcess"), named by its caption (a text
// of its module's string table, so the module loads it) and placed in the
// start list by its position. The host hands it the progress window before
// it runs.
#pragma once

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"

class CStartProcess : public CQorComponent, public ISTAProcess
{
public:
    CStartProcess(const char* pszNumber, int nFlags, CText strCaption, unsigned nPosition);

    void* ConvertTo(const char* pszName) override;
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;

    // ISTAProcess
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }

protected:
    [[nodiscard]] const CText& Caption() const { return m_strCaption; }

    IProgress* m_pProgress = nullptr;

private:
    CText m_strCaption;
    unsigned m_nPosition;
};
