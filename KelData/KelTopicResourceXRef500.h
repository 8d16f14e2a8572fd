// CKelTopicResourceXRef500: a topic that a title refers to, with the title's
// key. Lists itself in its EntityList.
#pragma once

#include "KelResourceXRef500.h"
#include "KelTopic500.h"

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelTopicResourceXRef500 : public CKelTopic500, public CKelResourceXRef500
{
    DECLARE_DYNAMIC(CKelTopicResourceXRef500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelTopicResourceXRef500(const CKelTopicResourceXRef500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    CText GetTopicPart() const { return m_strTopicPart; }
    CText SetTopicPart(const char* psz) { return std::exchange(m_strTopicPart, CText(psz)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strTopicPart;
};
