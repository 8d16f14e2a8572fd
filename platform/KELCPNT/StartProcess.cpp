/*
 * Answers lookups by name for a start process: the alias "ISTAProcess" yields its interface,
 * caption and position.
 */
#include "KELCPNT/StartProcess.h"

#include <cstring>
#include <utility>

namespace
{
bool IsStartProcess(const char* psz)
{
    // The null test comes first because strcmp must not receive null.
    return psz && std::strcmp(psz, "ISTAProcess") == 0;
}
} // namespace

CStartProcess::CStartProcess(const char* pszNumber, int nFlags, CText strCaption, unsigned nPosition)
    : CQorComponent(pszNumber, nFlags, false), m_strCaption(std::move(strCaption)), m_nPosition(nPosition)
{
}

void* CStartProcess::ConvertTo(const char* pszName)
{
    // The cast must precede the conversion to void*, which cannot adjust to the second base
    // afterwards.
    if (IsStartProcess(pszName))
        return static_cast<ISTAProcess*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText CStartProcess::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if (IsStartProcess(pszAlias) && nIndex == 0 && nPart == 0)
        return Caption();
    return CText();
}

unsigned CStartProcess::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    return IsStartProcess(pszAlias) && nIndex == 0 ? m_nPosition : 0xFFFFFFFF;
}
