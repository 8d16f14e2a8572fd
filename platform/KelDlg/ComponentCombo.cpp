/*
 * Lists the components that convert to an alias and ties each entry to a component number. Fill
 * stores the numbers in m_vecNumbers and each one's index as item data; GetNumber and SelectNumber
 * go back through that index, so they hold whatever order the list shows.
 */
#include "KelDlg/ComponentCombo.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"

#include <memory>
#include <string>

int CComponentCombo::Fill(const char* pszAlias)
{
    ResetContent();
    m_vecNumbers.clear();
    CMenuComponents menu;
    for (const std::string& strNumber : CMenuComponents::GetNumbers())
    {
        std::unique_ptr<CQorComponent> pComponent(menu.GetComponent(strNumber.c_str()));
        if (!pComponent || !pComponent->ConvertTo(pszAlias) || pComponent->GetAliasPosition(pszAlias, 0) == 0xFFFFFFFF)
            continue;
        CText strCaption = pComponent->GetAliasPart(pszAlias, 0, 0);
        if (strCaption.IsEmpty())
            strCaption = strNumber;
        const int nIndex = AddString(strCaption.c_str());
        // A failed AddString stores no number, so indexes and entries stay matched.
        if (nIndex < 0)
            continue;
        SetItemData(nIndex, static_cast<DWORD_PTR>(m_vecNumbers.size()));
        m_vecNumbers.emplace_back(strNumber);
    }
    SetCurSel(-1);
    return GetCount();
}

CText CComponentCombo::GetNumber() const
{
    const int nIndex = GetCurSel();
    if (nIndex < 0)
        return CText();
    // An index outside the vector gives an empty number.
    const DWORD_PTR n = GetItemData(nIndex);
    return n < m_vecNumbers.size() ? m_vecNumbers[n] : CText();
}

bool CComponentCombo::SelectNumber(const char* pszNumber)
{
    for (int i = 0; i < GetCount(); ++i)
    {
        const DWORD_PTR n = GetItemData(i);
        if (n < m_vecNumbers.size() && m_vecNumbers[n] == pszNumber)
        {
            SetCurSel(i);
            return true;
        }
    }
    return false;
}
