#include "desk/2059Component.h"

#include "desk/CirculateDlg.h"

#include <new>

namespace
{
constexpr unsigned kPosition = 15;
} // namespace

C2059Component::C2059Component(CQorDlg* pOwner, int n)
    : CDlgComponent("2059", 66, pOwner, n, true)
{
    m_Permission.Add(2);
    m_Permission.Add(4);
    m_Permission.Add(8);
    m_Permission.Add(16);
    m_nDialog = 1;
}

C2059Component::~C2059Component() = default;

CText C2059Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(359, true);
    case 1: return CText(360, true);
    case 2: return CText(361, true);
    default: return CText();
    }
}

unsigned C2059Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C2059Component::NewDialog()
{
    return new (std::nothrow) CCirculateDlg(nullptr, &m_DlgPermission, 1059, 0);
}
