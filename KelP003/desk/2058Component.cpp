#include "desk/2058Component.h"

#include "desk/CirculateDlg.h"

#include <new>

namespace
{
constexpr unsigned kPosition = 10;
} // namespace

C2058Component::C2058Component(CQorDlg* pOwner, int n)
    : CDlgComponent("2058", 66, pOwner, n, true)
{
    m_Permission.Add(2);
    m_Permission.Add(4);
    m_Permission.Add(8);
    m_Permission.Add(16);
    m_nBuildMask = 2;
    m_nDialog = 1;
}

C2058Component::~C2058Component() = default;

CText C2058Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(356, true);
    case 1: return CText(357, true);
    case 2: return CText(358, true);
    default: return CText();
    }
}

unsigned C2058Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C2058Component::NewDialog()
{
    return new (std::nothrow) CCirculateDlg(nullptr, &m_DlgPermission, 1058, 0);
}
