/*
 * Keeps the elements sorted by finding each new one's place at insertion, which relies on the
 * array being in order already.
 */
#include "QORDB32/QorObArray.h"

int CQorObject::Compare(const CQorObject&) const
{
    return 0;
}

CQorObArray::~CQorObArray() = default;

CQorObject* CQorObArray::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        return nullptr;
    return m_aElements[static_cast<size_t>(nIndex)].get();
}

int CQorObArray::Insert(CQorObject* pElement, int nFlags)
{
    (void)nFlags;
    if (!pElement)
        return -1;
    std::unique_ptr<CQorObject> pOwned(pElement);
    size_t nAt = m_aElements.size();
    // Scanning from the back, a 3 put into 1, 3, 5 passes only the 5 and lands at index 2.
    while (nAt > 0 && m_aElements[nAt - 1]->Compare(*pOwned) > 0)
        --nAt;
    m_aElements.insert(m_aElements.begin() + static_cast<std::ptrdiff_t>(nAt), std::move(pOwned));
    return static_cast<int>(nAt);
}

void CQorObArray::RemoveAll()
{
    m_aElements.clear();
}
