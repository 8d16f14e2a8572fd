// CQorButton: rights-checked enabling and the two-part tip.
#include "QORDB32/QorButton.h"

#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/internal/dlg/DlgNative_p.h"

void CQorButton::OnAttached()
{
    // The widget's tip is saved before UpdateTip writes a single part back over it.
    if (m_pNative && m_pNative->pWidget)
        m_strFullTip = m_pNative->pWidget->toolTip().toStdString();
    if (m_hIcon)
        SetIcon(m_hIcon);
    UpdateTip();
}

// A permission given with SetPermission wins over the dialog's; with neither, Enable has no right
// to check.
CPermission* CQorButton::GetPermission() const
{
    if (m_pPermission)
        return m_pPermission;
    auto* pDlg = dynamic_cast<CQorDlg*>(GetParent());
    return pDlg ? pDlg->GetPermission() : nullptr;
}

void CQorButton::SetType(int nType)
{
    m_nType = nType;
    // A right taken away disables the button; a granted one leaves it as is.
    if (IsWindowEnabled())
        Enable(TRUE);
}

BOOL CQorButton::Enable(BOOL bEnable)
{
    CPermission* pPermission = GetPermission();
    // Get wants every bit of the type: with type 4 and rights 3 the button stays disabled even for
    // Enable(TRUE).
    bool bAllowed = m_nType == 0 || !pPermission || pPermission->Get(static_cast<unsigned>(m_nType));
    EnableWindow(bEnable && bAllowed ? TRUE : FALSE);
    return IsWindowEnabled();
}

void CQorButton::SetIconName(const char* pszName)
{
    SetIcon(LoadIcon(nullptr, pszName));
}

void CQorButton::ChangeTip(int nPart)
{
    m_nTipPart = nPart ? 1 : 0;
    UpdateTip();
}

void CQorButton::SetTip(const char* pszHint, BOOL bReplace)
{
    if (bReplace || m_strHint.IsEmpty())
        m_strHint = pszHint ? pszHint : "";
    UpdateTip();
}

// Splits at the first colon only: "Add:Add copy" gives "Add" for part 0 and "Add copy" for part 1,
// while a tip without a colon is shown whole. The hint follows either part.
void CQorButton::UpdateTip()
{
    std::string strFull = m_strFullTip.str();
    std::string strTip = strFull;
    std::size_t nColon = strFull.find(':');
    if (nColon != std::string::npos)
        strTip = m_nTipPart == 0 ? strFull.substr(0, nColon) : strFull.substr(nColon + 1);
    strTip += m_strHint.str();
    if (m_pNative && m_pNative->pWidget)
        m_pNative->pWidget->setToolTip(QString::fromStdString(strTip));
}
