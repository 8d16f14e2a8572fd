// CSortedStringArray: a sorted array (SortedPtrArray.h) of texts, in the
// order of CText::Compare: case-sensitive, by character codes.
#pragma once

#include "SortedPtrArray.h"

#include "QORDB32/Text.h"

class CSortedStringArray : public CSortedPtrArray<CText>
{
public:
    bool IsGreater(const CText& a, const CText& b) const override;
    bool IsLess(const CText& a, const CText& b) const override;
    bool IsEqual(const CText& a, const CText& b) const override;

    // AddSorted of a copy of str; the position of str in the array.
    int AddSorted(const CText& str, bool& bPresent);
    using CSortedPtrArray<CText>::AddSorted;
};
