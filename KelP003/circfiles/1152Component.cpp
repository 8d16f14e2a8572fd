/*
 * Puts the resource box dialog, in its binder mode, into the host's menu. The constructor grants
 * the modify, delete and add rights, the alias methods describe one entry, and NewDialog makes the
 * dialog.
 */
#include "circfiles/1152Component.h"

#include "circfiles/ResourceBoxDlg.h"

#include "ComponentIds.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition = 10;
} // namespace

C1152Component::C1152Component(CQorDlg* pOwner, int n)
    : CDlgComponent("1152", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C1152Component::~C1152Component() = default;

CText C1152Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(15214, true);
    case 1: return CText(15220, true);
    // This entry has only two menu levels, so the third part is blank.
    case 2: return CText();
    default: return CText();
    }
}

unsigned C1152Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C1152Component::NewDialog()
{
    // The last argument selects binder mode; C152Component passes false to the same dialog.
    return new (std::nothrow) CResourceBoxDlg(nullptr, &m_DlgPermission, true);
}
