/*
 * Builds an author's link to an article from its author part, its article part and the issue date.
 */
#include "KelAuthorArticleXRef500.h"

IMPLEMENT_DYNAMIC(CKelAuthorArticleXRef500, CKelAuthor500)

CKelAuthorArticleXRef500::CKelAuthorArticleXRef500(const CKelAuthorArticleXRef500* pSource)
    : CKelAuthor500(pSource), CKelArticleXRef500(pSource)
{
    if (pSource)
    {
        m_strIssueDate = pSource->m_strIssueDate;
    }
    GetEntityList().push_back(this);
}

CKelEntity* CKelAuthorArticleXRef500::Copy() const
{
    return new CKelAuthorArticleXRef500(this);
}

// Both base classes declare an operator new, so without this one a new expression would be
// ambiguous.
void* CKelAuthorArticleXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelAuthorArticleXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
