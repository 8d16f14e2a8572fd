// CKelLevel500: one reading level, with its place in the order of levels.
#pragma once

#include "KelEntity.h"

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelLevel500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelLevel500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelLevel500(const CKelLevel500* pSource = nullptr);

    CText GetCode() const { return m_strCode; }
    CText SetCode(const char* psz) { return std::exchange(m_strCode, CText(psz)); }
    int GetOrder() const { return m_nOrder; }
    int SetOrder(int n) { return std::exchange(m_nOrder, n); }
    CText GetDescription() const { return m_strDescription; }
    CText SetDescription(const char* psz) { return std::exchange(m_strDescription, CText(psz)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strCode;
    int m_nOrder = 0;
    CText m_strDescription;
};
