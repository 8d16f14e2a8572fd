/*
 * Builds a keyword with its article link, adds its own issue date, and lists the object in its own
 * EntityList.
 */
#include "KelKeywordArticleXRef500.h"

IMPLEMENT_DYNAMIC(CKelKeywordArticleXRef500, CKelKeyword500)

CKelKeywordArticleXRef500::CKelKeywordArticleXRef500(const CKelKeywordArticleXRef500* pSource)
    : CKelKeyword500(pSource), CKelArticleXRef500(pSource)
{
    // Both base constructors have already been given the null or the source; only the date still
    // needs the test.
    if (pSource)
    {
        m_strIssueDate = pSource->m_strIssueDate;
    }
    GetEntityList().push_back(this);
}

CKelEntity* CKelKeywordArticleXRef500::Copy() const
{
    return new CKelKeywordArticleXRef500(this);
}

void* CKelKeywordArticleXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelKeywordArticleXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
