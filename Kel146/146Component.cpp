/*
 * Gives the picture folders dialog its single place in the host's menu and sets the rights to
 * modify, delete and add. NewDialog makes the dialog on request and passes it the current build,
 * which decides the seed of new folder codes.
 */
#include "146Component.h"

#include "GlimmetFolderDlg.h"
#include "Kel146Ids.h"

#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kMenuPosition = 70;
constexpr unsigned kBuildMask = 0x20;
} // namespace

C146Component::C146Component() : CDlgComponent("146", 66, nullptr, 0, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
    m_nBuildMask = kBuildMask;
}

C146Component::~C146Component() = default;

CText C146Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    // GetAliasPosition must refuse the same indexes as this test.
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_GF_SYSTEM, true);
    case 1: return CText(IDS_GF_PARAMETERS, true);
    case 2: return CText(IDS_GF_GLIMMET, true);
    default: return CText();
    }
}

unsigned C146Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kMenuPosition : NoPosition;
}

CQorDlg* C146Component::NewDialog()
{
    return new (std::nothrow) CGlimmetFolderDlg(nullptr, &m_DlgPermission, CQorComponent::m_nCurrentBuild);
}
