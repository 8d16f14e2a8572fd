/*
 * Keeps a number within a range and treats the buddy's text, when there is a buddy, as the current
 * value. An arrow event goes to Step, which reads the number with GetPos and hands the changed one
 * to SetPos to be cut, kept and shown.
 */
#include "QORDB32/SpinButtonCtrl.h"

#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <algorithm>
#include <string>

void CSpinButtonCtrl::SetBuddy(CWnd* pBuddy) { m_pBuddy = pBuddy; }

void CSpinButtonCtrl::SetRange(int nLower, int nUpper)
{
    // Ends given in reverse are swapped, since std::clamp needs the lower one first.
    m_nLower = std::min(nLower, nUpper);
    m_nUpper = std::max(nLower, nUpper);
    m_nPos = Clamp(m_nPos);
}

void CSpinButtonCtrl::GetRange(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

int CSpinButtonCtrl::Clamp(int nPos) const { return std::clamp(nPos, m_nLower, m_nUpper); }

int CSpinButtonCtrl::SetPos(int nPos)
{
    const int nOld = GetPos();
    m_nPos = Clamp(nPos);
    if (m_pBuddy)
        m_pBuddy->SetWindowText(std::to_string(m_nPos).c_str());
    return nOld;
}

int CSpinButtonCtrl::GetPos() const
{
    if (!m_pBuddy)
        return m_nPos;
    const std::string str = m_pBuddy->GetWindowTextString();
    size_t n = 0;
    while (n < str.size() && str[n] == ' ')
        ++n;
    long nValue = 0;
    bool bDigits = false;
    // Stopping at 1000000 keeps the value below 10000000, so it fits an int. "12abc" reads as 12;
    // "-5" has no leading digit and gives the lower end.
    for (; n < str.size() && str[n] >= '0' && str[n] <= '9' && nValue < 1000000; ++n)
    {
        nValue = nValue * 10 + (str[n] - '0');
        bDigits = true;
    }
    return bDigits ? Clamp(static_cast<int>(nValue)) : m_nLower;
}

void CSpinButtonCtrl::Step(int nDelta)
{
    if (!IsWindowEnabled())
        return;
    SetPos(GetPos() + nDelta);
}

void CSpinButtonCtrl::OnNativeEvent(int nEvent)
{
    if (nEvent == NE_SPINUP)
        Step(1);
    else if (nEvent == NE_SPINDOWN)
        Step(-1);
    else
        CCtrlWnd::OnNativeEvent(nEvent);
}
