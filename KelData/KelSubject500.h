// CKelSubject500: one subject of the catalogue with its see-from and
// see-also-from references, each a list of subjects that this subject owns:
// deleting it deletes them, and a copy copies them (with their own
// references) in list order, SeenFrom first, appending each copy to its
// EntityList. Added starts at today; a new subject is used and generated.
#pragma once

#include "KelAuthoritySource500.h"
#include "KelEntity.h"

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <list>
#include <utility>

class CKelSubject500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelSubject500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelSubject500(const CKelSubject500* pSource = nullptr);
    // Deletes every subject of both lists.
    ~CKelSubject500() override;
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
    bool SetUsed(bool b) { return std::exchange(m_bUsed, b); }
    CDate GetAdded() const { return m_dateAdded; }
    CDate SetAdded(const CDate& date) { return std::exchange(m_dateAdded, date); }
    bool GetGenerate() const { return m_bGenerate; }
    bool SetGenerate(bool b) { return std::exchange(m_bGenerate, b); }
    bool GetCreateSeenAlsoFrom() const { return m_bCreateSeenAlsoFrom; }
    bool SetCreateSeenAlsoFrom(bool b) { return std::exchange(m_bCreateSeenAlsoFrom, b); }
    std::list<CKelSubject500*>& GetSeenFrom() { return m_SeenFrom; }
    const std::list<CKelSubject500*>& GetSeenFrom() const { return m_SeenFrom; }
    std::list<CKelSubject500*>& GetSeenAlsoFrom() { return m_SeenAlsoFrom; }
    const std::list<CKelSubject500*>& GetSeenAlsoFrom() const { return m_SeenAlsoFrom; }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    void DeleteReferences();

    CText m_strCode;
    CText m_strName;
    CKelAuthoritySource500::type m_Source = CKelAuthoritySource500::Local;
    CText m_strNotes;
    bool m_bUsed = true;
    CDate m_dateAdded = CDate::GetSysDate();
    bool m_bGenerate = true;
    bool m_bCreateSeenAlsoFrom = false;
    std::list<CKelSubject500*> m_SeenFrom;
    std::list<CKelSubject500*> m_SeenAlsoFrom;
};
