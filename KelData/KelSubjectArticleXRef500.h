// CKelSubjectArticleXRef500: a subject that an article is indexed under, with
// the article's source and key and the issue date. Lists itself in its
// EntityList.
#pragma once

#include "KelArticleXRef500.h"
#include "KelSubject500.h"

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelSubjectArticleXRef500 : public CKelSubject500, public CKelArticleXRef500
{
    DECLARE_DYNAMIC(CKelSubjectArticleXRef500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelSubjectArticleXRef500(const CKelSubjectArticleXRef500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    CText GetIssueDate() const { return m_strIssueDate; }
    CText SetIssueDate(const char* psz) { return std::exchange(m_strIssueDate, CText(psz)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strIssueDate;
};
