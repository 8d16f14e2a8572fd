// CResourceElement: a title's key with its title, location, classification
// and suffix, ordered by location, then classification, then suffix.
#pragma once

#include "QORDB32/Text.h"
#include "win/Object.h"

#include <cstddef>
#include <utility>

class CResourceElement : public CObject
{
    DECLARE_DYNAMIC(CResourceElement)
public:
    explicit CResourceElement(const char* pszBRLK = nullptr) : m_strBRLK(pszBRLK) {}

    CText GetBRLK() const { return m_strBRLK; }
    CText SetBRLK(const char* psz) { return std::exchange(m_strBRLK, CText(psz)); }
    CText GetTitle() const { return m_strTitle; }
    CText SetTitle(const char* psz) { return std::exchange(m_strTitle, CText(psz)); }
    CText GetLocation() const { return m_strLocation; }
    CText SetLocation(const char* psz) { return std::exchange(m_strLocation, CText(psz)); }
    CText GetClassification() const { return m_strClassification; }
    CText SetClassification(const char* psz) { return std::exchange(m_strClassification, CText(psz)); }
    CText GetSuffix() const { return m_strSuffix; }
    CText SetSuffix(const char* psz) { return std::exchange(m_strSuffix, CText(psz)); }
    int GetMultiple() const { return m_nMultiple; }
    int SetMultiple(int n) { return std::exchange(m_nMultiple, n); }

    // The first difference of Location, Classification and Suffix, in that
    // order, by case-sensitive byte comparison (-1, 0 or 1); 0 when all three
    // are equal. BRLK, Title and Multiple take no part.
    [[nodiscard]] int Compare(const CResourceElement& other) const;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strBRLK;
    CText m_strTitle;
    CText m_strLocation;
    CText m_strClassification;
    CText m_strSuffix;
    int m_nMultiple = 0;
};
