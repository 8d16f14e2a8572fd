// The image list; see ImageList.h.
#include "KelDlg/ImageList.h"

// A size of zero or less is refused and leaves the list as it was; otherwise the list starts empty
// again, so image numbers handed out before no longer hold.
BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    if (cx <= 0 || cy <= 0)
        return FALSE;
    m_cx = cx;
    m_cy = cy;
    m_nFlags = nFlags;
    m_vecIcons.clear();
    m_vecIcons.reserve(static_cast<size_t>(std::max(0, nInitial) + std::max(0, nGrow)));
    return TRUE;
}

int CImageList::Add(HICON hIcon)
{
    if (!hIcon)
        return -1;
    m_vecIcons.push_back(hIcon);
    // The first icon added gets 0.
    return GetImageCount() - 1;
}

HICON CImageList::GetIcon(int nImage) const
{
    return nImage >= 0 && nImage < GetImageCount() ? m_vecIcons[static_cast<size_t>(nImage)] : nullptr;
}
