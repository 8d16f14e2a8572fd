/*
 * Builds a journal record with its defaults or as a copy of another, on memory from KelDataAlloc.
 */
#include "KelBibjnl500.h"

IMPLEMENT_DYNAMIC(CKelBibjnl500, CKelEntity)

CKelBibjnl500::CKelBibjnl500(CKelBibjnl500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    // The source is only read, although the parameter is not const.
    m_strCode = pSource->m_strCode;
    m_strAbbrev = pSource->m_strAbbrev;
    m_strBRLK = pSource->m_strBRLK;
    m_bLoad = pSource->m_bLoad;
    m_strDesc = pSource->m_strDesc;
    m_strISSN = pSource->m_strISSN;
    m_Source = pSource->m_Source;
    m_nMonths = pSource->m_nMonths;
}

void* CKelBibjnl500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelBibjnl500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
