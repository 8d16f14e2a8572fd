/*
 * Compares title elements field by field, stopping at the first field that differs, and sends
 * their heap storage through KelDataAlloc and KelDataFree.
 */
#include "ResourceElement.h"

#include "KelEntity.h"

IMPLEMENT_DYNAMIC(CResourceElement, CObject)

int CResourceElement::Compare(const CResourceElement& other) const
{
    if (const int n = m_strLocation.Compare(other.m_strLocation); n != 0)
        return n;
    if (const int n = m_strClassification.Compare(other.m_strClassification); n != 0)
        return n;
    return m_strSuffix.Compare(other.m_strSuffix);
}

void* CResourceElement::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

// Must stay the counterpart of operator new above.
void CResourceElement::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
