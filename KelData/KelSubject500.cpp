/*
 * Builds, copies and destroys subjects together with the reference subjects they own. Plain fields
 * are copied first, then the two owned lists, whose clean-up the constructor and the destructor
 * share.
 */
#include "KelSubject500.h"

IMPLEMENT_DYNAMIC(CKelSubject500, CKelEntity)

CKelSubject500::CKelSubject500(const CKelSubject500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    m_strCode = pSource->m_strCode;
    m_strName = pSource->m_strName;
    m_Source = pSource->m_Source;
    m_strNotes = pSource->m_strNotes;
    m_bUsed = pSource->m_bUsed;
    m_dateAdded = pSource->m_dateAdded;
    m_bGenerate = pSource->m_bGenerate;
    m_bCreateSeenAlsoFrom = pSource->m_bCreateSeenAlsoFrom;
    try
    {
        KelCopyOwnedList(pSource->m_SeenFrom, m_SeenFrom, GetEntityList());
        KelCopyOwnedList(pSource->m_SeenAlsoFrom, m_SeenAlsoFrom, GetEntityList());
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the copies made
        // so far must be deleted here.
        DeleteReferences();
        throw;
    }
}

CKelEntity* CKelSubject500::Copy() const
{
    return new CKelSubject500(this);
}

CKelSubject500::~CKelSubject500()
{
    DeleteReferences();
}

void CKelSubject500::DeleteReferences()
{
    KelDeleteOwnedList(m_SeenFrom);
    KelDeleteOwnedList(m_SeenAlsoFrom);
}

void* CKelSubject500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelSubject500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
