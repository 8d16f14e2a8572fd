// CImg: creates the picture control by its class id and forwards the
// filename property.
#include "desk/Img.h"

#include "outside/ControlFactory.h"

namespace
{
// The picture control's fixed class id (chosen by the control).
constexpr const char* kImgClassID = "{5E7A2C41-9B3D-4F08-A1C6-3D2E8F4B7A10}";
constexpr int kDispFilename = 2;
} // namespace

CImg::CImg() = default;

CImg::~CImg() = default;

const char* CImg::GetControlClassID()
{
    return kImgClassID;
}

BOOL CImg::Create(const char*, DWORD, int x, int y, int cx, int cy, CWnd* pParent, UINT nID)
{
    if (m_pControl)
        return FALSE;
    std::unique_ptr<CHostedControl> pControl = CControlFactory::Create(kImgClassID);
    if (!pControl || !pControl->CreateControl(pParent, static_cast<int>(nID), x, y, cx, cy))
        return FALSE;
    m_pControl = std::move(pControl);
    return TRUE;
}

CText CImg::GetFilename() const
{
    CText strFile;
    if (m_pControl)
        m_pControl->GetProperty(kDispFilename, strFile);
    return strFile;
}

void CImg::SetFilename(const char* pszFile)
{
    if (m_pControl)
        m_pControl->SetProperty(kDispFilename, pszFile);
}

void CImg::OnShowChanged()
{
    if (m_pControl)
        m_pControl->ShowWindow(IsWindowVisible() ? SW_SHOWNA : SW_HIDE);
}

void CImg::OnEnableChanged()
{
    if (m_pControl)
        m_pControl->EnableWindow(IsWindowEnabled());
}
