// CImageList: a numbered set of small icons for the tree and list controls.
// Icons are the host's, by name (Icon.h); an image's number is its place in
// the order added. The list holds handles only (icons live for the process),
// so copies of it and controls that show it need no cleanup. Any thread
// may build it; controls draw it on the UI thread.
#pragma once

#include "QORDB32/Icon.h"

#include <algorithm>
#include <vector>

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;

class CImageList
{
public:
    CImageList() = default;

    // Sizes in pixels; nInitial and nGrow only reserve room.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Adds an icon; answers its image number (-1 for a null icon).
    int Add(HICON hIcon);
    int GetImageCount() const { return static_cast<int>(m_vecIcons.size()); }
    // The icon of image nImage; null when there is no such image.
    HICON GetIcon(int nImage) const;
    int GetWidth() const { return m_cx; }
    int GetHeight() const { return m_cy; }

private:
    std::vector<HICON> m_vecIcons;
    int m_cx = 16;
    int m_cy = 16;
    UINT m_nFlags = 0;
};
