#include "desk/2061Component.h"

#include "desk/CirculateDlg.h"

#include <new>

namespace
{
constexpr unsigned kPosition = 25;
} // namespace

C2061Component::C2061Component(CQorDlg* pOwner, int n)
    : CDlgComponent("2061", 66, pOwner, n, true)
{
    m_Permission.Add(2);
    m_Permission.Add(4);
    m_Permission.Add(8);
    m_Permission.Add(16);
    m_nDialog = 1;
}

C2061Component::~C2061Component() = default;

CText C2061Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(365, true);
    case 1: return CText(366, true);
    case 2: return CText(367, true);
    default: return CText();
    }
}

unsigned C2061Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C2061Component::NewDialog()
{
    return new (std::nothrow) CCirculateDlg(nullptr, &m_DlgPermission, 1061, 0);
}
