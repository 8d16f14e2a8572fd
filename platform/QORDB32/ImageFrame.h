// CImageFrame: a picture placed by hand on a dialog's client area (a
// thumbnail), optionally inside a sunken frame drawn with the system's
// button shadow colour on its top and left edges and the highlight colour
// on its bottom and right edges. The picture is fitted into its rectangle,
// its aspect kept. While the owning dialog is open the frame is a child of
// its window; it shows whenever it holds a picture or is framed. UI thread.
#pragma once

#include "QORDB32/QorImage.h"

#include <memory>

class CQorDlg;
struct CImageFramePrivate;

// A rectangle of a dialog's client area in pixels; right and bottom are
// the first column and row outside it.
struct CPixelRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CPixelRect&) const = default;
};

class CImageFrame
{
public:
    explicit CImageFrame(CQorDlg& owner);
    ~CImageFrame();
    CImageFrame(const CImageFrame&) = delete;
    CImageFrame& operator=(const CImageFrame&) = delete;

    // Where the picture goes and where its frame is drawn.
    void SetRects(const CPixelRect& rcImage, const CPixelRect& rcFrame);
    const CPixelRect& GetImageRect() const { return m_rcImage; }
    const CPixelRect& GetFrameRect() const { return m_rcFrame; }

    // Loads the picture as CQorImage::Open does (throwing CFileException*
    // when it cannot; the frame then holds no picture).
    void Open(const char* pszFile);
    void Unload();
    bool IsLoaded() const { return m_image.IsLoaded(); }
    CText GetFileName() const { return m_image.GetFileName(); }

    void SetFramed(bool bFramed);
    bool IsFramed() const { return m_bFramed; }

    // Whether the frame is on screen now (the dialog open and the frame
    // holding a picture or framed).
    bool IsVisible() const;

    // Dialog layer only.
    const CQorImage& GetImage() const { return m_image; }

private:
    // Makes, places, shows or hides the widget to match the state.
    void Update();

    CQorDlg& m_owner;
    CQorImage m_image;
    CPixelRect m_rcImage;
    CPixelRect m_rcFrame;
    bool m_bFramed = false;
    std::unique_ptr<CImageFramePrivate> m_pPrivate;
};
