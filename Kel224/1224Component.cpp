/*
 * Offers the host a single menu entry, index 0, with a text of three parts, and creates the string
 * conversion dialog when asked, handing it the component's own permission object; a failed
 * allocation gives null, not an exception.
 */
#include "1224Component.h"

#include "Kel224Ids.h"
#include "StringConversionDlg.h"

#include <new>

C1224Component::C1224Component(CQorDlg* pOwner, int n) : CDlgComponent("1224", 2, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C1224Component::~C1224Component() = default;

CText C1224Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_224_SYSTEM, true);
    case 1: return CText(IDS_224_UTILITIES, true);
    case 2: return CText(IDS_1224_ITEM, true);
    default: return CText();
    }
}

unsigned C1224Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? 35 : NoPosition;
}

CQorDlg* C1224Component::NewDialog()
{
    return new (std::nothrow) CStringConversionDlg(nullptr, &m_DlgPermission);
}
