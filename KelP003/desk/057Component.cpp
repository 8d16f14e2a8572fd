/*
 * Offers the circulation desk to the host as one menu entry and one custom folder, both at index
 * 0; other indexes get an empty text or NoPosition. The host asks ConvertTo for either role by
 * name, and NewDialog makes the desk.
 */
#include "desk/057Component.h"

#include "desk/CirculateDlg.h"

#include <new>
#include <string>

namespace
{
constexpr unsigned kPosition = 5;
} // namespace

C057Component::C057Component(CQorDlg* pOwner, int n)
    : CDlgComponent("057", 66, pOwner, n, true)
{
    m_Permission.Add(2);
    m_Permission.Add(4);
    m_Permission.Add(8);
    m_Permission.Add(16);
    m_nDialog = 1;
    m_bModeless = true; // the desk stays open beside the rest of the program
}

C057Component::~C057Component() = default;

CText C057Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    // The same text as GetFolderName gives for the folder.
    case 0: return CText(354, true);
    case 1: return CText(355, true);
    case 2: return CText();
    default: return CText();
    }
}

unsigned C057Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C057Component::NewDialog()
{
    // When memory runs out for the dialog object the answer is null, not an exception.
    return new (std::nothrow) CCirculateDlg(nullptr, &m_DlgPermission, 1057, 0);
}

int C057Component::GetAliasStartDlg(unsigned)
{
    return -1;
}

// Each cast comes before the change to void*, because with several bases an interface may lie at
// another address than the object itself.
void* C057Component::ConvertTo(const char* pszName)
{
    // A null name becomes an empty text, matches neither name here and goes on to the base class.
    const std::string strName = pszName ? pszName : "";
    if (strName == "INavigateComponent")
        return static_cast<INavigateComponent*>(this);
    if (strName == "ICustomFolder")
        return static_cast<ICustomFolder*>(this);
    return CDlgComponent::ConvertTo(pszName);
}

unsigned C057Component::GetFolderPosition(unsigned nIndex)
{
    return nIndex == 0 ? 10 : NoPosition;
}

bool C057Component::IsFolderIndex(unsigned nIndex)
{
    return nIndex == 0;
}

int C057Component::GetFolderImage(unsigned)
{
    return -1;
}

CText C057Component::GetFolderName(unsigned nIndex)
{
    return nIndex == 0 ? CText(354, true) : CText();
}
