/*
 * Puts the resource box dialog, in its resource box mode, into the host's menu. Its single alias
 * has three text parts, and the dialog shares the permission object that the constructor's rights
 * belong to the component with.
 */
#include "circfiles/152Component.h"

#include "circfiles/ResourceBoxDlg.h"

#include "ComponentIds.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition = 15;
} // namespace

C152Component::C152Component(CQorDlg* pOwner, int n)
    : CDlgComponent("152", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
}

C152Component::~C152Component() = default;

CText C152Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(15215, true);
    case 1: return CText(15216, true);
    case 2: return CText(15217, true);
    default: return CText();
    }
}

unsigned C152Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C152Component::NewDialog()
{
    // False selects resource boxes rather than binders. A failed allocation gives null, not an
    // exception.
    return new (std::nothrow) CResourceBoxDlg(nullptr, &m_DlgPermission, false);
}
