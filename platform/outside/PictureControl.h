// CImgCtrl: the picture control. Shows one picture file (CQorImage) with a
// zoom slider, two scroll bars and a reset button around it, a rubber band
// drawn with the mouse, and the events Click, DblClick and HVClickNoDrag.
// Hosts create it by its class id through CControlFactory and set its
// filename property (dispatch id 2). A file that cannot be opened is
// reported with the exception's own error report through the user service
// and leaves the control without a picture. UI thread.
#pragma once

#include "QORDB32/QorImage.h"
#include "outside/ControlFactory.h"

struct CImgCtrlWidgets;

class CImgCtrl : public CHostedControl
{
public:
    // The control's fixed class id and its program id.
    static constexpr const char* kClassID = "{5E7A2C41-9B3D-4F08-A1C6-3D2E8F4B7A10}";
    static constexpr const char* kProgID = "IMG.ImgCtrl.1";
    // Dispatch ids of its properties and its own event.
    static constexpr int DISPID_SCROLLBARS = 1;
    static constexpr int DISPID_FILENAME = 2;
    static constexpr int DISPID_HVCLICKNODRAG = 1;
    // Child control ids.
    static constexpr int IDC_ZOOM = 1000;
    static constexpr int IDC_HSCROLL = 1001;
    static constexpr int IDC_VSCROLL = 1002;
    static constexpr int IDC_RESET = 1003;

    CImgCtrl();
    ~CImgCtrl() override;

    CText GetFilename() const { return m_strFile; }
    void SetFilename(const char* pszFile);
    bool GetScrollBars() const { return m_bScrollBars; }
    void SetScrollBars(bool bScrollBars);
    COLORREF GetBackColor() const { return m_crBack; }
    void SetBackColor(COLORREF crBack) { m_crBack = crBack; }

    BOOL GetProperty(int nDispID, CText& strValue) const override;
    BOOL SetProperty(int nDispID, const char* pszValue) override;

    const CQorImage& GetImage() const { return m_image; }
    bool IsLoaded() const { return m_bLoaded; }
    // Times the picture was opened (a filename set to the same name again
    // does not reopen it).
    int GetOpenCount() const { return m_nOpens; }
    // The enabled state of a child control (IDC_ZOOM ... IDC_RESET).
    bool IsChildEnabled(int nChildID) const;
    bool IsChildVisible(int nChildID) const;
    // Zooms as the slider would, to level nZoom.
    void ZoomTo(int nZoom);
    // Presses the reset button.
    void ResetView();

    // Widget side (PictureControl.cpp).
    void Layout();
    void Paint(void* pPainter);
    void PaintPlaceholder(void* pPainter);
    void MousePress(int x, int y, bool bLeft);
    void MouseMove(int x, int y);
    void MouseRelease(int x, int y, bool bLeft);
    void MouseDoubleClick();
    void OnSlider(int nPos);
    void OnScroll(bool bVertical, int nPos);

protected:
    void BuildInside(void* pHostWidget) override;

private:
    void SetUpSlider();
    void SetUpScrollBars();
    void Refresh();

    CQorImage m_image;
    bool m_bLoaded = false;
    CText m_strFile;                 // empty at construction
    bool m_bScrollBars = true;
    COLORREF m_crBack = RGB(255, 255, 255);
    int m_nOpens = 0;
    std::unique_ptr<CImgCtrlWidgets> m_pWidgets;
    // Rubber band, in control pixels.
    bool m_bBand = false;
    int m_xStart = 0, m_yStart = 0, m_xNow = 0, m_yNow = 0;
};
