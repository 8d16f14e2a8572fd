// CKelArticleXRef500: the part of an article cross-reference that names the
// article it belongs to, by source and key. An article link derives first
// from an authority record and second from this mixin.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelArticleXRef500
{
public:
    CKelArticleXRef500(const CKelArticleXRef500& other) = default;
    CKelArticleXRef500& operator=(const CKelArticleXRef500& other) = default;
    virtual ~CKelArticleXRef500() = default;

    CArticleSource::Type GetArticleSource() const { return m_ArticleSource; }
    CArticleSource::Type SetArticleSource(CArticleSource::Type source) { return std::exchange(m_ArticleSource, source); }
    CText GetArtKey() const { return m_strArtKey; }
    CText SetArtKey(const char* pszArtKey) { return std::exchange(m_strArtKey, CText(pszArtKey)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

protected:
    // With a source, its fields; else the defaults.
    explicit CKelArticleXRef500(const CKelArticleXRef500* pSource = nullptr);

private:
    CArticleSource::Type m_ArticleSource = CArticleSource::Library;
    CText m_strArtKey;
};
