// CQorObArray: an array of class-library objects that owns its elements.
// Insert puts an element in its place by the elements' own order
// (CQorObject::Compare): after every element that does not come after it,
// so elements that compare equal stay in the order they came. Elements are
// deleted with the array or when removed. One thread at a time.
#pragma once

#include "win/Object.h"

#include <memory>
#include <vector>

// An element that knows its order among others of its kind.
class CQorObject : public CObject
{
public:
    // Negative when this element comes before other, positive when after,
    // 0 when neither; the base keeps every element in the order it came.
    [[nodiscard]] virtual int Compare(const CQorObject& other) const;
};

class CQorObArray : public CObject
{
public:
    CQorObArray() = default;
    ~CQorObArray() override;
    CQorObArray(const CQorObArray&) = delete;
    CQorObArray& operator=(const CQorObArray&) = delete;

    [[nodiscard]] int GetSize() const { return static_cast<int>(m_aElements.size()); }
    // Element nIndex (0 first); null outside the array.
    [[nodiscard]] CQorObject* GetAt(int nIndex) const;
    // Takes pElement into the array (see the file header); nFlags is
    // accepted and has no use. Returns the element's position, -1 for null.
    virtual int Insert(CQorObject* pElement, int nFlags = 0);
    // Deletes every element.
    void RemoveAll();

private:
    std::vector<std::unique_ptr<CQorObject>> m_aElements;
};
