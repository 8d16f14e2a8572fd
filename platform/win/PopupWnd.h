// A pop-up window without caption or border, centred on the screen and
// brought to the front, whose area is covered by pictures read from image
// files: each picture is a child window with a control id, shown and hidden
// with ShowWindow (the launcher's splash). The window holds its state
// headlessly like every CWnd and mirrors it onto a real widget. UI thread.
#pragma once

#include "win/Wnd.h"

#include <memory>
#include <string>

class CPopupWnd : public CWnd
{
public:
    CPopupWnd();
    ~CPopupWnd() override;

    // Gives the window its handle and its widget, cx by cy pixels, not yet
    // shown. False when it already has a handle.
    BOOL CreatePopup(int cx, int cy);
    // A picture child with control id nID covering the whole window, showing
    // the image in strFile scaled to fill it (blank when the file cannot be
    // read). bVisible: shown from the start.
    CWnd* AddPicture(int nID, const std::string& strFile, bool bVisible);
    // The icon of the window (task bar, window list) from an image file.
    void SetIcon(const std::string& strFile);
    // Centres the window on the screen, shows it and brings it to the front.
    void ShowCentred();

    BOOL DestroyWindow() override;
    void* GetNativeWidget() const override;

protected:
    void OnShowChanged() override;

private:
    struct CPrivate;
    std::unique_ptr<CPrivate> d;
};
