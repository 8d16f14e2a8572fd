// CKelImage500: one image of a title; BRLK is the key of the title.
#pragma once

#include "KelEntity.h"

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

// Six texts with no validation: Type and Format take any string, and nothing here checks that BRLK
// names an existing title.
class CKelImage500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelImage500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelImage500(const CKelImage500* pSource = nullptr);
    // Overridden so that the six texts survive copying; the root version would keep only Version
    // and Exists, the two values that this one resets.
    [[nodiscard]] CKelEntity* Copy() const override;

    CText GetType() const { return m_strType; }
    CText SetType(const char* psz) { return std::exchange(m_strType, CText(psz)); }
    CText GetBRLK() const { return m_strBRLK; }
    // Changes this field alone; in an object of a derived class that also carries a link, the link
    // part gets no update from here.
    CText SetBRLK(const char* psz) { return std::exchange(m_strBRLK, CText(psz)); }
    CText GetDesc() const { return m_strDesc; }
    CText SetDesc(const char* psz) { return std::exchange(m_strDesc, CText(psz)); }
    CText GetFormat() const { return m_strFormat; }
    CText SetFormat(const char* psz) { return std::exchange(m_strFormat, CText(psz)); }
    CText GetImagedisp() const { return m_strImagedisp; }
    CText SetImagedisp(const char* psz) { return std::exchange(m_strImagedisp, CText(psz)); }
    CText GetFile() const { return m_strFile; }
    CText SetFile(const char* psz) { return std::exchange(m_strFile, CText(psz)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strType;
    CText m_strBRLK;
    CText m_strDesc;
    CText m_strFormat;
    CText m_strImagedisp;
    CText m_strFile;
};
