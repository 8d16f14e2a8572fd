// CKelKeywordArticleXRef500: a keyword that an article is indexed under, with
// the article's source and key and the issue date. Lists itself in its
// EntityList.
#pragma once

#include "KelArticleXRef500.h"
#include "KelKeyword500.h"

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelKeywordArticleXRef500 : public CKelKeyword500, public CKelArticleXRef500
{
    DECLARE_DYNAMIC(CKelKeywordArticleXRef500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelKeywordArticleXRef500(const CKelKeywordArticleXRef500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    CText GetIssueDate() const { return m_strIssueDate; }
    CText SetIssueDate(const char* psz) { return std::exchange(m_strIssueDate, CText(psz)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strIssueDate;
};
