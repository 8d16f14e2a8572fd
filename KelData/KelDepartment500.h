// CKelDepartment500: one department code of the catalogue.
#pragma once

#include "KelEntity.h"

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelDepartment500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelDepartment500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelDepartment500(const CKelDepartment500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    CText GetCode() const { return m_strCode; }
    CText SetCode(const char* psz) { return std::exchange(m_strCode, CText(psz)); }
    CText GetDescription() const { return m_strDescription; }
    CText SetDescription(const char* psz) { return std::exchange(m_strDescription, CText(psz)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strCode;
    CText m_strDescription;
};
