// CFineRuleNode: one entry of the fine rule tree, the place where a rule can
// be set: an event type ("O", "N", "M") and a borrower loan category, a
// membership type and a resource loan category, each a code as stored or
// spaces as wide as its field. The state image is the entry's icon: -1 not
// yet computed, 0 no fine schedule applies, 1 inherited, 2 applies, 3 not
// allowed.
#pragma once

#include "QORDB32/Text.h"

class CFineRuleNode
{
public:
    CFineRuleNode(const CText& strEvent, const CText& strBLC, const CText& strMemtype, const CText& strRLC)
        : m_sEvent(strEvent), m_sBLC(strBLC), m_sMemtype(strMemtype), m_sRLC(strRLC)
    {
    }
    virtual ~CFineRuleNode() = default;

    enum : int
    {
        ImageNone = 0,
        ImageInherited = 1,
        ImageApplies = 2,
        ImageNotAllowed = 3,
    };

    CText m_sEvent;
    CText m_sBLC;
    CText m_sMemtype;
    CText m_sRLC;
    int m_nStateImage = -1;

    // The four values joined, as the rule's key and change-log title take them.
    CText Title() const { return m_sEvent + m_sBLC + m_sMemtype + m_sRLC; }
};
