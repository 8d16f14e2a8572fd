// CImg: the desk's and the borrower pages' window for the picture control.
// Create makes the control by its fixed class id into the parent dialog
// (taking the place of the template's host item of that id, when there is
// one); the filename property (dispatch id 2) is the picture shown.
// UI thread.
#pragma once

#include "win/Wnd.h"
#include "QORDB32/Text.h"

#include <memory>

class CHostedControl;

class CImg : public CWnd
{
public:
    CImg();
    ~CImg() override;

    // The run-time class name the class factory knows it by.
    static constexpr const char* kClassName = "CImg";
    // The picture control's class id.
    static const char* GetControlClassID();

    // Creates the control; pszName and dwStyle are ignored, as are class
    // name and creation context. rect: x, y, cx, cy in pixels within the
    // parent. FALSE when the control cannot be made.
    BOOL Create(const char* pszName, DWORD dwStyle, int x, int y, int cx, int cy, CWnd* pParent, UINT nID);

    // The filename property (dispatch id 2).
    CText GetFilename() const;
    void SetFilename(const char* pszFile);

    // The control itself (null before Create).
    CHostedControl* GetControl() const { return m_pControl.get(); }

protected:
    void OnShowChanged() override;
    void OnEnableChanged() override;

private:
    std::unique_ptr<CHostedControl> m_pControl;
};
