// CKelLevelResourceLookup500: a reading level that a title looks up, with the
// title's key; IsLevelTo marks the upper level of a range. Lists itself in its
// EntityList.
#pragma once

#include "KelLevel500.h"
#include "KelResourceLookup500.h"

#include <cstddef>
#include <utility>

class CKelLevelResourceLookup500 : public CKelLevel500, public CKelResourceLookup500
{
    DECLARE_DYNAMIC(CKelLevelResourceLookup500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelLevelResourceLookup500(const CKelLevelResourceLookup500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    bool GetIsLevelTo() const { return m_bIsLevelTo; }
    bool SetIsLevelTo(bool b) { return std::exchange(m_bIsLevelTo, b); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    bool m_bIsLevelTo = false;
};
