/*
 * Joins a subject record to its article link, copying the subject part, the link part and then the
 * issue date.
 */
#include "KelSubjectArticleXRef500.h"

IMPLEMENT_DYNAMIC(CKelSubjectArticleXRef500, CKelSubject500)

CKelSubjectArticleXRef500::CKelSubjectArticleXRef500(const CKelSubjectArticleXRef500* pSource)
    : CKelSubject500(pSource), CKelArticleXRef500(pSource)
{
    if (pSource)
    {
        m_strIssueDate = pSource->m_strIssueDate;
    }
    // When a source has references, the subject base has already appended their copies, so this
    // object comes after them in the list.
    GetEntityList().push_back(this);
}

CKelEntity* CKelSubjectArticleXRef500::Copy() const
{
    return new CKelSubjectArticleXRef500(this);
}

void* CKelSubjectArticleXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelSubjectArticleXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
