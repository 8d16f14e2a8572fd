// CKelAuthor500: one author of the catalogue. Added starts at today.
#pragma once

#include "KelAuthoritySource500.h"
#include "KelEntity.h"

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelAuthor500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelAuthor500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelAuthor500(const CKelAuthor500* pSource = nullptr);
    // The caller owns the result and must delete it. The return type is the base class, so a
    // caller that needs the author's fields has to cast.
    [[nodiscard]] CKelEntity* Copy() const override;

    CText GetCode() const { return m_strCode; }
    // Like the other setters here, it returns the value it replaces.
    CText SetCode(const char* psz) { return std::exchange(m_strCode, CText(psz)); }
    CText GetName() const { return m_strName; }
    CText SetName(const char* psz) { return std::exchange(m_strName, CText(psz)); }
    CKelAuthoritySource500::type GetSource() const { return m_Source; }
    CKelAuthoritySource500::type SetSource(CKelAuthoritySource500::type code) { return std::exchange(m_Source, code); }
    CText GetNotes() const { return m_strNotes; }
    CText SetNotes(const char* psz) { return std::exchange(m_strNotes, CText(psz)); }
    CDate GetAdded() const { return m_dateAdded; }
    CDate SetAdded(const CDate& date) { return std::exchange(m_dateAdded, date); }

    static void* operator new(std::size_t nSize);
    // The entity's destructor is virtual, so deleting through a CKelEntity pointer still picks the
    // operator delete of the object's own class, which has to match its operator new.
    static void operator delete(void* p) noexcept;

private:
    CText m_strCode;
    CText m_strName;
    CKelAuthoritySource500::type m_Source = CKelAuthoritySource500::Local;
    CText m_strNotes;
    // Evaluated for each object built, not once per program run.
    CDate m_dateAdded = CDate::GetSysDate();
};
