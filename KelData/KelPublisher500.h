// CKelPublisher500: one publisher of the catalogue. Its Date starts as the
// empty date, not today.
#pragma once

#include "KelEntity.h"

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelPublisher500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelPublisher500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelPublisher500(const CKelPublisher500* pSource = nullptr);

    CText GetCode() const { return m_strCode; }
    CText SetCode(const char* psz) { return std::exchange(m_strCode, CText(psz)); }
    CText GetName() const { return m_strName; }
    CText SetName(const char* psz) { return std::exchange(m_strName, CText(psz)); }
    CText GetPlace() const { return m_strPlace; }
    CText SetPlace(const char* psz) { return std::exchange(m_strPlace, CText(psz)); }
    CDate GetDate() const { return m_dateDate; }
    CDate SetDate(const CDate& date) { return std::exchange(m_dateDate, date); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strCode;
    CText m_strName;
    CText m_strPlace;
    CDate m_dateDate;
};
