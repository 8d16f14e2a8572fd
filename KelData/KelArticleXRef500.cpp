/*
 * Builds the article link with its defaults or as a copy, and allocates it through KelDataAlloc
 * and KelDataFree.
 */
#include "KelArticleXRef500.h"

#include "KelEntity.h"

CKelArticleXRef500::CKelArticleXRef500(const CKelArticleXRef500* pSource)
{
    if (pSource)
        *this = *pSource;
}

void* CKelArticleXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelArticleXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
