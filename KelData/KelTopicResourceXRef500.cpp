/*
 * Joins a topic record to its title link, adds the topic part and lists the finished object.
 */
#include "KelTopicResourceXRef500.h"

IMPLEMENT_DYNAMIC(CKelTopicResourceXRef500, CKelTopic500)

CKelTopicResourceXRef500::CKelTopicResourceXRef500(const CKelTopicResourceXRef500* pSource)
    : CKelTopic500(pSource), CKelResourceXRef500(pSource)
{
    if (pSource)
    {
        m_strTopicPart = pSource->m_strTopicPart;
    }
    GetEntityList().push_back(this);
}

CKelEntity* CKelTopicResourceXRef500::Copy() const
{
    return new CKelTopicResourceXRef500(this);
}

// Both bases declare operator new and operator delete, so without a pair of its own a
// new-expression for this class would be ambiguous.
void* CKelTopicResourceXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelTopicResourceXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
