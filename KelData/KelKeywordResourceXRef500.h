// CKelKeywordResourceXRef500: a keyword that a title refers to, with the
// title's key. Lists itself in its EntityList.
#pragma once

#include "KelKeyword500.h"
#include "KelResourceXRef500.h"

#include <cstddef>
#include <utility>

class CKelKeywordResourceXRef500 : public CKelKeyword500, public CKelResourceXRef500
{
    DECLARE_DYNAMIC(CKelKeywordResourceXRef500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelKeywordResourceXRef500(const CKelKeywordResourceXRef500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    bool GetManual() const { return m_bManual; }
    bool SetManual(bool b) { return std::exchange(m_bManual, b); }
    bool GetTitle() const { return m_bTitle; }
    bool SetTitle(bool b) { return std::exchange(m_bTitle, b); }
    bool GetEdition() const { return m_bEdition; }
    bool SetEdition(bool b) { return std::exchange(m_bEdition, b); }
    bool GetNotes() const { return m_bNotes; }
    bool SetNotes(bool b) { return std::exchange(m_bNotes, b); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    bool m_bManual = true;
    bool m_bTitle = false;
    bool m_bEdition = false;
    bool m_bNotes = false;
};
