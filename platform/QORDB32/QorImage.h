// CQorImage: a picture file (BMP, JPEG, PNG) with a zoom level and a view
// rectangle, drawn by the picture control and printed by reports. Zoom level
// 0 fits the whole picture into the output; level z enlarges that by
// 1 + z / 10, up to GetMaxZoom. An object owned by one window or report;
// not shared between threads.
#pragma once

#include "QORDB32/Text.h"

#include <memory>

struct CQorImagePrivate;
class CPageSurface;
struct CLogRect;

struct CImageRect
{
    // Inclusive: a whole picture is (0, 0, width - 1, height - 1).
    int left = 0, top = 0, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

class CQorImage
{
public:
    CQorImage();
    ~CQorImage();
    CQorImage(const CQorImage&) = delete;
    CQorImage& operator=(const CQorImage&) = delete;

    // Loads the picture; throws CFileException* (made with new: the catcher
    // calls Delete) when the file is missing or is not a picture.
    void Open(const char* pszFile);
    void Unload();
    bool IsLoaded() const;
    CText GetFileName() const;

    // Size of the picture in pixels (0 when none).
    int GetWidth() const;
    int GetHeight() const;

    // Zoom: 0 shows the whole picture in the output; higher levels enlarge.
    int GetMaxZoom() const;
    int GetZoom() const { return m_nZoom; }
    void SetZoom(int nZoom);
    // The part of the picture in view, in picture pixels; the control scrolls
    // by moving it. Set to the whole picture by Open.
    void SetView(const CImageRect& rcView);
    const CImageRect& GetView() const { return m_rcView; }

    // For an output area of cx by cy pixels: the visible part of the picture
    // (picture pixels) and where it lands in the output (output pixels), the
    // aspect kept and the result centred.
    void GetRects(int cx, int cy, CImageRect& rcVisible, CImageRect& rcOutput) const;

    // Prints the visible part of the picture into rcTarget of a page
    // surface (logical units; the edges may run either way), the aspect kept
    // and the result centred, as GetRects places it. Nothing when no picture
    // is loaded.
    void Print(CPageSurface& dc, const CLogRect& rcTarget) const;

    // The format names for indexes 0, 1, 2 ..., one per file extension the
    // class reads, upper case ("BMP", "GIF", "JPEG", "JPG", "PNG" ...); with
    // bMask the file mask ("*.bmp"). Empty after the last.
    static CText GetFormat(int nIndex, bool bMask);

    // Dialog layer only.
    CQorImagePrivate* GetPrivate() const { return m_pPrivate.get(); }

private:
    std::unique_ptr<CQorImagePrivate> m_pPrivate;
    int m_nZoom = 0;
    CImageRect m_rcView;
};
