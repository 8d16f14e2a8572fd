// CKelTopic500: one topic of the catalogue. Added starts at today; a new
// record is used and generated.
#pragma once

#include "KelAuthoritySource500.h"
#include "KelEntity.h"

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

// Keeps one topic's values behind getters that return by value and setters that return the
// replaced value. Construction first applies the field initialisers, and a copy then overwrites
// them from its source.
class CKelTopic500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelTopic500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelTopic500(const CKelTopic500* pSource = nullptr);
    // The caller owns the returned object; a derived class must override this, or its copies lose
    // the derived part.
    [[nodiscard]] CKelEntity* Copy() const override;

    CText GetCode() const { return m_strCode; }
    CText SetCode(const char* psz) { return std::exchange(m_strCode, CText(psz)); }
    CText GetName() const { return m_strName; }
    CText SetName(const char* psz) { return std::exchange(m_strName, CText(psz)); }
    CKelAuthoritySource500::type GetSource() const { return m_Source; }
    CKelAuthoritySource500::type SetSource(CKelAuthoritySource500::type code) { return std::exchange(m_Source, code); }
    CText GetNotes() const { return m_strNotes; }
    CText SetNotes(const char* psz) { return std::exchange(m_strNotes, CText(psz)); }
    bool GetUsed() const { return m_bUsed; }
    // Returns the old flag, so on a new topic SetUsed(false) returns true.
    bool SetUsed(bool b) { return std::exchange(m_bUsed, b); }
    CDate GetAdded() const { return m_dateAdded; }
    CDate SetAdded(const CDate& date) { return std::exchange(m_dateAdded, date); }
    bool GetGenerate() const { return m_bGenerate; }
    bool SetGenerate(bool b) { return std::exchange(m_bGenerate, b); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strCode;
    CText m_strName;
    CKelAuthoritySource500::type m_Source = CKelAuthoritySource500::Local;
    CText m_strNotes;
    bool m_bUsed = true;
    // Evaluated at each construction, even for a copy, where the constructor body then replaces
    // today's date with the source's.
    CDate m_dateAdded = CDate::GetSysDate();
    bool m_bGenerate = true;
};
