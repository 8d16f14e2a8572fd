// CSortedPtrArray: an array of heap elements kept in ascending order, with
// no two equal elements, that owns what it holds. The order is the derived
// class's (IsGreater, IsLess, IsEqual): CSortedStringArray compares texts,
// CSortedObArray lets the elements compare themselves.
//
// Ownership: every element sits in a std::unique_ptr, so each is destroyed
// exactly once - when it is dropped as a duplicate or as the result of
// Subtract or Intersect, or when the array is emptied or destroyed. An
// element handed to AddSorted that turns out to be present stays with the
// caller.
//
// Searches halve the range; insertion keeps the order, so an array filled
// with AddSorted is never sorted again. Add appends without looking (a
// caller that fills that way calls Sort once it is done). One thread.
#pragma once

#include <memory>
#include <utility>
#include <vector>

template <class T>
class CSortedPtrArray
{
public:
    CSortedPtrArray() = default;
    CSortedPtrArray(const CSortedPtrArray&) = delete;
    CSortedPtrArray& operator=(const CSortedPtrArray&) = delete;
    virtual ~CSortedPtrArray() = default;

    int GetSize() const { return static_cast<int>(m_aElements.size()); }
    bool IsEmpty() const { return m_aElements.empty(); }
    T* GetAt(int nIndex) const { return m_aElements[static_cast<size_t>(nIndex)].get(); }
    T* operator[](int nIndex) const { return GetAt(nIndex); }

    // Appends at the end, whatever the order.
    void Add(std::unique_ptr<T> pElement) { m_aElements.push_back(std::move(pElement)); }
    // Destroys every element and empties the array.
    void FreeAll() { m_aElements.clear(); }
    void RemoveAll() { FreeAll(); }

    // QuickSort of the whole array when it holds more than one element.
    virtual void Sort()
    {
        if (GetSize() > 1)
            QuickSort(0, GetSize() - 1);
    }

    // The index of the element equal to x, or -1; nPosition is that index,
    // or where x would go when it is not there.
    virtual int Find(const T& x, int& nPosition) const
    {
        int nLow = 0;
        int nHigh = GetSize() - 1;
        while (nLow <= nHigh)
        {
            const int nMiddle = (nLow + nHigh) / 2;
            const T& element = *m_aElements[static_cast<size_t>(nMiddle)];
            if (IsGreater(element, x))
                nHigh = nMiddle - 1;
            else if (IsLess(element, x))
                nLow = nMiddle + 1;
            else
            {
                nPosition = nMiddle;
                return nMiddle;
            }
        }
        nPosition = nLow;
        return -1;
    }
    int Find(const T& x) const
    {
        int nPosition = 0;
        return Find(x, nPosition);
    }

    // Inserts pElement at its place unless an equal element is there.
    // bPresent false: inserted (the array owns it now, pElement is null);
    // true: an equal one was there and pElement is left to the caller.
    // The answer is the position of the element inserted or found.
    virtual int AddSorted(std::unique_ptr<T>& pElement, bool& bPresent)
    {
        int nPosition = 0;
        if (Find(*pElement, nPosition) >= 0)
        {
            bPresent = true;
            return nPosition;
        }
        bPresent = false;
        m_aElements.insert(m_aElements.begin() + nPosition, std::move(pElement));
        return nPosition;
    }

    // Adds every element of other that this array lacks; the others (the
    // duplicates) are destroyed. other is left empty. Answers this array's
    // count.
    virtual int AddAll(CSortedPtrArray& other)
    {
        for (std::unique_ptr<T>& pElement : other.m_aElements)
        {
            bool bPresent = false;
            AddSorted(pElement, bPresent);
        }
        other.FreeAll();
        return GetSize();
    }

    // Destroys every element of this array that other also holds, then
    // every element of other, leaving it empty. Answers this array's count.
    virtual int Subtract(CSortedPtrArray& other)
    {
        KeepWhere(other, false);
        other.FreeAll();
        return GetSize();
    }

    // Keeps only the elements that other also holds (the rest destroyed),
    // then destroys every element of other, leaving it empty. Answers this
    // array's count.
    virtual int Intersect(CSortedPtrArray& other)
    {
        KeepWhere(other, true);
        other.FreeAll();
        return GetSize();
    }

    virtual void Swap(int i, int j)
    {
        if (i != j)
            std::swap(m_aElements[static_cast<size_t>(i)], m_aElements[static_cast<size_t>(j)]);
    }

    // Puts the elements at nFirst, the middle and nLast in order among
    // themselves; answers the middle.
    virtual int MedianOfThree(int nFirst, int nLast)
    {
        const int nMiddle = (nFirst + nLast) / 2;
        if (IsLess(*GetAt(nMiddle), *GetAt(nFirst)))
            Swap(nMiddle, nFirst);
        if (IsLess(*GetAt(nLast), *GetAt(nFirst)))
            Swap(nLast, nFirst);
        if (IsLess(*GetAt(nLast), *GetAt(nMiddle)))
            Swap(nLast, nMiddle);
        return nMiddle;
    }

    // Sorts the elements nFirst to nLast: insertion sort below ten
    // elements, otherwise a partition around the median of three.
    virtual void QuickSort(int nFirst, int nLast)
    {
        if (nLast - nFirst < 10)
        {
            for (int i = nFirst + 1; i <= nLast; ++i)
                for (int j = i; j > nFirst && IsLess(*GetAt(j), *GetAt(j - 1)); --j)
                    Swap(j, j - 1);
            return;
        }
        Swap(MedianOfThree(nFirst, nLast), nLast);
        const T& pivot = *GetAt(nLast);
        int i = nFirst;
        int j = nLast - 1;
        for (;;)
        {
            while (i < nLast && !IsGreater(*GetAt(i), pivot))
                ++i;
            while (j > nFirst && !IsLess(*GetAt(j), pivot))
                --j;
            if (i >= j)
                break;
            Swap(i, j);
        }
        Swap(i, nLast);
        QuickSort(nFirst, i - 1);
        QuickSort(i + 1, nLast);
    }

    virtual bool IsGreater(const T& a, const T& b) const = 0;
    virtual bool IsLess(const T& a, const T& b) const = 0;
    virtual bool IsEqual(const T& a, const T& b) const = 0;

private:
    // Destroys the elements of this array that other holds (bIn false) or
    // lacks (bIn true). The smaller array is walked and each of its
    // elements sought in the larger one.
    void KeepWhere(const CSortedPtrArray& other, bool bIn)
    {
        std::vector<bool> vecInOther(m_aElements.size(), false);
        if (GetSize() <= other.GetSize())
        {
            for (size_t i = 0; i < m_aElements.size(); ++i)
                vecInOther[i] = other.Find(*m_aElements[i]) >= 0;
        }
        else
        {
            for (const std::unique_ptr<T>& pElement : other.m_aElements)
                if (const int n = Find(*pElement); n >= 0)
                    vecInOther[static_cast<size_t>(n)] = true;
        }
        std::vector<std::unique_ptr<T>> aKept;
        aKept.reserve(m_aElements.size());
        for (size_t i = 0; i < m_aElements.size(); ++i)
            if (vecInOther[i] == bIn)
                aKept.push_back(std::move(m_aElements[i]));
        m_aElements = std::move(aKept);  // the dropped ones are destroyed here
    }

    std::vector<std::unique_ptr<T>> m_aElements;
};
