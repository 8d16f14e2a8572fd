#include "desk/2071Component.h"

#include "desk/CirculateDlg.h"

#include <new>

namespace
{
constexpr unsigned kPosition = 30;
} // namespace

C2071Component::C2071Component(CQorDlg* pOwner, int n)
    : CDlgComponent("2071", 66, pOwner, n, true)
{
    m_Permission.Add(2);
    m_Permission.Add(8);
    m_Permission.Add(16);
    m_Permission.SetID("057");
    m_DlgPermission.SetID("057");
    m_nDialog = 1;
}

C2071Component::~C2071Component() = default;

CText C2071Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(382, true);
    case 1: return CText(383, true);
    case 2: return CText(384, true);
    default: return CText();
    }
}

unsigned C2071Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C2071Component::NewDialog()
{
    return new (std::nothrow) CCirculateDlg(nullptr, &m_DlgPermission, 1057, 1);
}
