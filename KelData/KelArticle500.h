// CKelArticle500: one indexed periodical article with its journal, the
// subjects, authors and keywords it is indexed under and the article
// cross-references of those records. The article owns all of them:
// deleting it deletes them; SetBibjnl hands back the journal it replaces,
// which the caller then owns. A copy copies each by its own copying
// construction and appends each copy to its EntityList: the journal, then
// the lists in the order Subject, Author, Keyword, AuthorArticleXRef,
// SubjectArticleXRef, KeywordArticleXRef.
#pragma once

#include "KelEntity.h"

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <list>
#include <utility>

class CKelAuthor500;
class CKelAuthorArticleXRef500;
class CKelBibjnl500;
class CKelKeyword500;
class CKelKeywordArticleXRef500;
class CKelSubject500;
class CKelSubjectArticleXRef500;

class CKelArticle500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelArticle500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelArticle500(const CKelArticle500* pSource = nullptr);
    ~CKelArticle500() override;
    [[nodiscard]] CKelEntity* Copy() const override;

    CText GetCode() const { return m_strCode; }
    CText SetCode(const char* psz) { return std::exchange(m_strCode, CText(psz)); }
    CText GetName() const { return m_strName; }
    CText SetName(const char* psz) { return std::exchange(m_strName, CText(psz)); }
    CText GetArtKey() const { return m_strArtKey; }
    CText SetArtKey(const char* psz) { return std::exchange(m_strArtKey, CText(psz)); }
    CArticleSource::Type GetSource() const { return m_Source; }
    CArticleSource::Type SetSource(CArticleSource::Type code) { return std::exchange(m_Source, code); }
    CText GetAbbrev() const { return m_strAbbrev; }
    CText SetAbbrev(const char* psz) { return std::exchange(m_strAbbrev, CText(psz)); }
    CText GetJournalName() const { return m_strJournalName; }
    CText SetJournalName(const char* psz) { return std::exchange(m_strJournalName, CText(psz)); }
    CText GetBRLK() const { return m_strBRLK; }
    CText SetBRLK(const char* psz) { return std::exchange(m_strBRLK, CText(psz)); }
    CText GetISSN() const { return m_strISSN; }
    CText SetISSN(const char* psz) { return std::exchange(m_strISSN, CText(psz)); }
    CText GetIssueDesc() const { return m_strIssueDesc; }
    CText SetIssueDesc(const char* psz) { return std::exchange(m_strIssueDesc, CText(psz)); }
    CText GetIssueDate() const { return m_strIssueDate; }
    CText SetIssueDate(const char* psz) { return std::exchange(m_strIssueDate, CText(psz)); }
    CText GetNotes() const { return m_strNotes; }
    CText SetNotes(const char* psz) { return std::exchange(m_strNotes, CText(psz)); }
    CText GetPage() const { return m_strPage; }
    CText SetPage(const char* psz) { return std::exchange(m_strPage, CText(psz)); }
    CText GetYear() const { return m_strYear; }
    CText SetYear(const char* psz) { return std::exchange(m_strYear, CText(psz)); }
    CText GetMonth() const { return m_strMonth; }
    CText SetMonth(const char* psz) { return std::exchange(m_strMonth, CText(psz)); }

    std::list<CKelSubject500*>& GetSubject() { return m_Subject; }
    const std::list<CKelSubject500*>& GetSubject() const { return m_Subject; }
    std::list<CKelAuthor500*>& GetAuthor() { return m_Author; }
    const std::list<CKelAuthor500*>& GetAuthor() const { return m_Author; }
    std::list<CKelKeyword500*>& GetKeyword() { return m_Keyword; }
    const std::list<CKelKeyword500*>& GetKeyword() const { return m_Keyword; }
    CKelBibjnl500* GetBibjnl() const { return m_pBibjnl; }
    CKelBibjnl500* SetBibjnl(CKelBibjnl500* p) { return std::exchange(m_pBibjnl, p); }
    std::list<CKelAuthorArticleXRef500*>& GetAuthorArticleXRef() { return m_AuthorArticleXRef; }
    const std::list<CKelAuthorArticleXRef500*>& GetAuthorArticleXRef() const { return m_AuthorArticleXRef; }
    std::list<CKelSubjectArticleXRef500*>& GetSubjectArticleXRef() { return m_SubjectArticleXRef; }
    const std::list<CKelSubjectArticleXRef500*>& GetSubjectArticleXRef() const { return m_SubjectArticleXRef; }
    std::list<CKelKeywordArticleXRef500*>& GetKeywordArticleXRef() { return m_KeywordArticleXRef; }
    const std::list<CKelKeywordArticleXRef500*>& GetKeywordArticleXRef() const { return m_KeywordArticleXRef; }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    // Copies the source's journal and list members in the order above.
    void CopyParts(const CKelArticle500& source);
    // Deletes the journal and every list member.
    void DeleteParts();

    CText m_strCode;
    CText m_strName;
    CText m_strArtKey;
    CArticleSource::Type m_Source = CArticleSource::Library;
    CText m_strAbbrev;
    CText m_strJournalName;
    CText m_strBRLK;
    CText m_strISSN = "Periodical";
    CText m_strIssueDesc;
    CText m_strIssueDate;
    CText m_strNotes;
    CText m_strPage;
    CText m_strYear;
    CText m_strMonth;
    std::list<CKelSubject500*> m_Subject;
    std::list<CKelAuthor500*> m_Author;
    std::list<CKelKeyword500*> m_Keyword;
    CKelBibjnl500* m_pBibjnl = nullptr;
    std::list<CKelAuthorArticleXRef500*> m_AuthorArticleXRef;
    std::list<CKelSubjectArticleXRef500*> m_SubjectArticleXRef;
    std::list<CKelKeywordArticleXRef500*> m_KeywordArticleXRef;
};
