// CSortedObArray: a sorted array (SortedPtrArray.h) of objects that compare
// themselves: T answers Compare(const T& other) with a negative number, 0 or
// a positive number as it sorts before, with or after other.
#pragma once

#include "SortedPtrArray.h"

template <class T>
class CSortedObArray : public CSortedPtrArray<T>
{
public:
    bool IsGreater(const T& a, const T& b) const override { return a.Compare(b) > 0; }
    bool IsLess(const T& a, const T& b) const override { return a.Compare(b) < 0; }
    bool IsEqual(const T& a, const T& b) const override { return a.Compare(b) == 0; }
};
