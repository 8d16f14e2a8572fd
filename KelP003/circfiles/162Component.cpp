/*
 * Gives inquiry processing its menu place and makes its dialog on request. Add is the one right
 * registered here, as nothing in this code asks for modify or delete.
 */
#include "circfiles/162Component.h"

#include "circfiles/CircFilesTexts.h"
#include "circfiles/InquiryProcessingDlg.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition162 = 5;
} // namespace

C162Component::C162Component(CQorDlg* pOwner, int n)
    : CDlgComponent("162", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
}

C162Component::~C162Component() = default;

CText C162Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_162_MENU, true);
    case 1: return CText(IDS_162_SUBMENU, true);
    case 2: return CText(IDS_162_ITEM, true);
    default: return CText();
    }
}

// Must accept the same indexes as GetAliasPart: index 0 has both texts and a position, index 1 has
// neither.
unsigned C162Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition162 : NoPosition;
}

CQorDlg* C162Component::NewDialog()
{
    return new (std::nothrow) CInquiryProcessingDlg(nullptr, &m_DlgPermission);
}
