/*
 * Opens the change of textbook due dates from one menu place, leaving m_Permission as the base
 * class set it.
 */
#include "circfiles/176Component.h"

#include "circfiles/CircFilesTexts.h"
#include "circfiles/TextbookDlg.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition176 = 45;
} // namespace

C176Component::C176Component(CQorDlg* pOwner, int n)
    : CDlgComponent("176", 66, pOwner, n, true)
{
    m_nDialog = 1;
    // The mask is 0x20 and 0x02 together. Component 167, also for textbooks, has these two bits
    // and 0x200 as well, so the two masks are not interchangeable.
    m_nBuildMask = 0x22;
}

C176Component::~C176Component() = default;

CText C176Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_176_MENU, true);
    case 1: return CText(IDS_176_SUBMENU, true);
    case 2: return CText(IDS_176_ITEM, true);
    default: return CText();
    }
}

unsigned C176Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition176 : NoPosition;
}

CQorDlg* C176Component::NewDialog()
{
    return new (std::nothrow) CTextbookDlg(nullptr, &m_DlgPermission);
}
