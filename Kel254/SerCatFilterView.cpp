/*
 * Keeps its own pointer to the title view besides handing it to the link filter, so that a name
 * can be answered from either the link or its title.
 */
#include "SerCatFilterView.h"

#include "QORDB32/Tables.h"

#include <cstring>
#include <strings.h>

namespace
{
constexpr const char* kTitleLink = "ResBRLK->";
} // namespace

void CSerCatFilterView::SetLinkView(CDBViewOuter* pLinkView)
{
    m_pTitleView = pLinkView;
    CLinkFilterView<CSerCatCode>::SetLinkView(pLinkView);
}

CText CSerCatFilterView::GetString(const char* pszName, int nTrim)
{
    // The prefix matches in any letter case: "resbrlk->TITLE" loses nine characters and asks the
    // title view for "TITLE".
    if (m_pTitleView && pszName && strncasecmp(pszName, kTitleLink, std::strlen(kTitleLink)) == 0)
        return m_pTitleView->GetString(pszName + std::strlen(kTitleLink), nTrim);
    return CLinkFilterView<CSerCatCode>::GetString(pszName, nTrim);
}

CDBViewOuter* CSerCatFilterView::NewView()
{
    auto* pView = new CSerCatFilterView;
    CopyViewSettings(*this, pView);
    return pView;
}
