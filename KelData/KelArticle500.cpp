/*
 * Gives the article its deep copy and its teardown. The copying constructor takes the plain fields
 * first and then has CopyParts duplicate the journal and the six lists; Copy wraps that
 * constructor for callers that hold only a CKelEntity pointer. DeleteParts is the single release
 * path, shared by the destructor and by a copy that fails midway.
 */
#include "KelArticle500.h"

#include "KelAuthor500.h"
#include "KelAuthorArticleXRef500.h"
#include "KelBibjnl500.h"
#include "KelKeyword500.h"
#include "KelKeywordArticleXRef500.h"
#include "KelSubject500.h"
#include "KelSubjectArticleXRef500.h"

IMPLEMENT_DYNAMIC(CKelArticle500, CKelEntity)

CKelArticle500::CKelArticle500(const CKelArticle500* pSource)
    : CKelEntity(nullptr)
{
    // With no source the member initializers stand, among them the ISSN text "Periodical".
    if (!pSource)
        return;
    m_strCode = pSource->m_strCode;
    m_strName = pSource->m_strName;
    m_strArtKey = pSource->m_strArtKey;
    m_Source = pSource->m_Source;
    m_strAbbrev = pSource->m_strAbbrev;
    m_strJournalName = pSource->m_strJournalName;
    m_strBRLK = pSource->m_strBRLK;
    m_strISSN = pSource->m_strISSN;
    m_strIssueDesc = pSource->m_strIssueDesc;
    m_strIssueDate = pSource->m_strIssueDate;
    m_strNotes = pSource->m_strNotes;
    m_strPage = pSource->m_strPage;
    m_strYear = pSource->m_strYear;
    m_strMonth = pSource->m_strMonth;
    try
    {
        CopyParts(*pSource);
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the parts copied
        // so far are deleted here. The member lists themselves still exist at this point.
        DeleteParts();
        throw;
    }
}

CKelEntity* CKelArticle500::Copy() const
{
    return new CKelArticle500(this);
}

CKelArticle500::~CKelArticle500()
{
    DeleteParts();
}

void CKelArticle500::CopyParts(const CKelArticle500& source)
{
    CKelEntityList& entities = GetEntityList();
    if (source.m_pBibjnl)
    {
        // Stored in the member before the push_back, so that if the list cannot grow, DeleteParts
        // still finds the journal.
        m_pBibjnl = new CKelBibjnl500(source.m_pBibjnl);
        entities.push_back(m_pBibjnl);
    }
    KelCopyOwnedList(source.m_Subject, m_Subject, entities);
    KelCopyOwnedList(source.m_Author, m_Author, entities);
    KelCopyOwnedList(source.m_Keyword, m_Keyword, entities);
    KelCopyOwnedList(source.m_AuthorArticleXRef, m_AuthorArticleXRef, entities);
    KelCopyOwnedList(source.m_SubjectArticleXRef, m_SubjectArticleXRef, entities);
    KelCopyOwnedList(source.m_KeywordArticleXRef, m_KeywordArticleXRef, entities);
}

void CKelArticle500::DeleteParts()
{
    KelDeleteOwnedPointer(m_pBibjnl);
    KelDeleteOwnedList(m_Subject);
    KelDeleteOwnedList(m_Author);
    KelDeleteOwnedList(m_Keyword);
    KelDeleteOwnedList(m_AuthorArticleXRef);
    KelDeleteOwnedList(m_SubjectArticleXRef);
    KelDeleteOwnedList(m_KeywordArticleXRef);
}

void* CKelArticle500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelArticle500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
