// CKelBibjnl500: the journal an article comes from. Its constructor takes a
// non-const source, as the loaders that copy it hold one.
#pragma once

#include "KelEntity.h"

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

// An article deletes the journal it holds, so each article needs a journal object of its own; one
// shared by two articles would be deleted twice.
class CKelBibjnl500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelBibjnl500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelBibjnl500(CKelBibjnl500* pSource = nullptr);

    CText GetCode() const { return m_strCode; }
    CText SetCode(const char* psz) { return std::exchange(m_strCode, CText(psz)); }
    CText GetAbbrev() const { return m_strAbbrev; }
    CText SetAbbrev(const char* psz) { return std::exchange(m_strAbbrev, CText(psz)); }
    CText GetBRLK() const { return m_strBRLK; }
    CText SetBRLK(const char* psz) { return std::exchange(m_strBRLK, CText(psz)); }
    bool GetLoad() const { return m_bLoad; }
    bool SetLoad(bool b) { return std::exchange(m_bLoad, b); }
    CText GetDesc() const { return m_strDesc; }
    CText SetDesc(const char* psz) { return std::exchange(m_strDesc, CText(psz)); }
    CText GetISSN() const { return m_strISSN; }
    CText SetISSN(const char* psz) { return std::exchange(m_strISSN, CText(psz)); }
    CArticleSource::Type GetSource() const { return m_Source; }
    CArticleSource::Type SetSource(CArticleSource::Type code) { return std::exchange(m_Source, code); }
    long GetMonths() const { return m_nMonths; }
    long SetMonths(long n) { return std::exchange(m_nMonths, n); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strCode;
    CText m_strAbbrev;
    CText m_strBRLK;
    // Starts true, so a caller that wants it off has to say SetLoad(false).
    bool m_bLoad = true;
    CText m_strDesc;
    // Starts as a word and not empty, so a test for an empty ISSN does not find a journal whose
    // ISSN was never set.
    CText m_strISSN = "Periodical";
    // Separate from the article's own source, which has the same default: setting one leaves the
    // other as it was.
    CArticleSource::Type m_Source = CArticleSource::Library;
    long m_nMonths = 0;
};
