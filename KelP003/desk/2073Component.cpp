#include "desk/2073Component.h"

#include "desk/CirculateDlg.h"

#include <new>

namespace
{
constexpr unsigned kPosition = 35;
} // namespace

C2073Component::C2073Component(CQorDlg* pOwner, int n)
    : CDlgComponent("2073", 66, pOwner, n, true)
{
    m_Permission.Add(2);
    m_Permission.Add(8);
    m_Permission.Add(16);
    m_nBuildMask = 512;
    m_nDialog = 1;
}

C2073Component::~C2073Component() = default;

CText C2073Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(397, true);
    case 1: return CText(398, true);
    case 2: return CText(399, true);
    default: return CText();
    }
}

unsigned C2073Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C2073Component::NewDialog()
{
    return new (std::nothrow) CCirculateDlg(nullptr, &m_DlgPermission, 1064, 0);
}
