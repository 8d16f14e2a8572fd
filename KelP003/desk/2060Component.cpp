#include "desk/2060Component.h"

#include "desk/CirculateDlg.h"

#include <new>

namespace
{
constexpr unsigned kPosition = 20;
} // namespace

C2060Component::C2060Component(CQorDlg* pOwner, int n)
    : CDlgComponent("2060", 66, pOwner, n, true)
{
    m_Permission.Add(2);
    m_Permission.Add(4);
    m_Permission.Add(8);
    m_Permission.Add(16);
    m_nBuildMask = 2;
    m_nDialog = 1;
}

C2060Component::~C2060Component() = default;

CText C2060Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(362, true);
    case 1: return CText(363, true);
    case 2: return CText(364, true);
    default: return CText();
    }
}

unsigned C2060Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C2060Component::NewDialog()
{
    return new (std::nothrow) CCirculateDlg(nullptr, &m_DlgPermission, 1052, 0);
}
