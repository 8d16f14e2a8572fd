/*
 * Orders file entries by modification time using less-than and greater-than alone, and pairs
 * KelDataAlloc with KelDataFree for their storage.
 */
#include "FileElement.h"

#include "KelEntity.h"

IMPLEMENT_DYNAMIC(CFileElement, CObject)

int CFileElement::Compare(const CFileElement& other) const
{
    if (m_LastModified < other.m_LastModified)
        return -1;
    if (m_LastModified > other.m_LastModified)
        return 1;
    return 0;
}

void* CFileElement::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CFileElement::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
