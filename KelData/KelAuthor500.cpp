/*
 * Builds an author record with its defaults or as a copy, field by field, on memory from
 * KelDataAlloc.
 */
#include "KelAuthor500.h"

IMPLEMENT_DYNAMIC(CKelAuthor500, CKelEntity)

CKelAuthor500::CKelAuthor500(const CKelAuthor500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    m_strCode = pSource->m_strCode;
    m_strName = pSource->m_strName;
    m_Source = pSource->m_Source;
    m_strNotes = pSource->m_strNotes;
    // Overwrites today's date, which the member initializer has already put there.
    m_dateAdded = pSource->m_dateAdded;
}

CKelEntity* CKelAuthor500::Copy() const
{
    return new CKelAuthor500(this);
}

void* CKelAuthor500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelAuthor500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
