/*
 * Gives the borrower file its single menu place and makes its frame dialog. The constructor adds
 * the rights, and the two alias methods then describe the menu path and position for index 0.
 */
#include "borrowers/151Component.h"

#include "borrowers/BorrowerMainDlg.h"

#include "ComponentIds.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition = 5;
constexpr unsigned IDS_MENU_CIRCULATION = 15135;
constexpr unsigned IDS_MENU_FILE = 15136;
constexpr unsigned IDS_MENU_BORROWER = 15137;
// The frame's find edit takes the borrowers identified by fingerprint, and
// Find is pressed for them.
constexpr int kFingerprintControl = IDC_FM_FINDEDIT;
constexpr char kPressDefault = 1;
} // namespace

C151Component::C151Component(CQorDlg* pOwner, int n)
    : CDlgComponent("151", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
}

C151Component::~C151Component() = default;

CText C151Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    // Index 0 is the one alias; any other gives an empty text here and NoPosition below, so a
    // second alias needs a change in both methods.
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_MENU_CIRCULATION, true);
    case 1: return CText(IDS_MENU_FILE, true);
    case 2: return CText(IDS_MENU_BORROWER, true);
    // The path has three levels, so part 3 and above give an empty text.
    default: return CText();
    }
}

unsigned C151Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C151Component::NewDialog()
{
    return new (std::nothrow) CBorrowerMainDlg(kFingerprintControl, kPressDefault, nullptr, &m_DlgPermission);
}
