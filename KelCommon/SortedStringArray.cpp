/*
 * Orders texts by the sign of CText::Compare, on which the base class's searches rely, and adds
 * single texts as heap copies.
 */
#include "SortedStringArray.h"

bool CSortedStringArray::IsGreater(const CText& a, const CText& b) const
{
    return a.Compare(b) > 0;
}

bool CSortedStringArray::IsLess(const CText& a, const CText& b) const
{
    return a.Compare(b) < 0;
}

bool CSortedStringArray::IsEqual(const CText& a, const CText& b) const
{
    return a.Compare(b) == 0;
}

int CSortedStringArray::AddSorted(const CText& str, bool& bPresent)
{
    // If an equal text is present, this copy stays in pElement and is destroyed on return.
    auto pElement = std::make_unique<CText>(str);
    return AddSorted(pElement, bPresent);
}
