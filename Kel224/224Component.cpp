/*
 * Offers the host a single menu entry, index 0, and creates the code page map editor for it with
 * the component's permission object. Other indexes get an empty text and NoPosition; a failed
 * allocation gives null.
 */
#include "224Component.h"

#include "CodePageMapDlg.h"
#include "Kel224Ids.h"

#include <new>

C224Component::C224Component(CQorDlg* pOwner, int n) : CDlgComponent("224", 2, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C224Component::~C224Component() = default;

CText C224Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_224_SYSTEM, true);
    case 1: return CText(IDS_224_UTILITIES, true);
    case 2: return CText(IDS_224_ITEM, true);
    default: return CText();
    }
}

unsigned C224Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? 30 : NoPosition;
}

CQorDlg* C224Component::NewDialog()
{
    return new (std::nothrow) CCodePageMapDlg(nullptr, &m_DlgPermission);
}
