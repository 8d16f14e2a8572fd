// The subject catalogue's heading view; see the header.
#include "SubjectCatalogueView.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LDeptsub.h"
#include "VUMAX32/LSeesub.h"

CSubjectCatalogueView::CSubjectCatalogueView() = default;

CSubjectCatalogueView::~CSubjectCatalogueView() = default;

void CSubjectCatalogueView::SetActive(int bOn)
{
    m_bActive = bOn;
}

void CSubjectCatalogueView::SetLinkView(CDBViewOuter* pLinkView)
{
    m_pLinkView = pLinkView;
}

void CSubjectCatalogueView::SetDepartment(const char* pszDepCode)
{
    // Null counts as empty, which switches the department test off.
    m_strDepartment = pszDepCode ? pszDepCode : "";
}

void CSubjectCatalogueView::SetFollowSee(int bFollow)
{
    m_bFollowSee = bFollow;
}

int CSubjectCatalogueView::HookDeptsubSub()
{
    if (!m_pDeptsub)
    {
        auto pView = std::make_unique<CDeptsubSub>();
        // Only a view that opened is kept, so after a failure the next call tries again.
        if (!pView->UseIfOpen(0, 1))
            return 0;
        m_pDeptsub = std::move(pView);
    }
    return 1;
}

int CSubjectCatalogueView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (m_bActive)
    {
        CText strCode = GetString("SUBCODE", 0);
        if (m_bFollowSee)
        {
            // A failed open is tried again at the next subject.
            if (!m_pSee)
            {
                auto pSee = std::make_unique<CSee>();
                if (pSee->UseIfOpen(0, 1))
                    m_pSee = std::move(pSee);
            }
            // A referring subject is judged by its target's code; without a reference, or without
            // the table, its own code stays.
            if (m_pSee && m_pSee->Seek(m_pSee->Key(strCode)))
                strCode = m_pSee->GetString("RSUBCODE", 0);
        }
        // The title index takes precedence when set. With neither an index nor a link view, the
        // subject counts as unlinked and is rejected.
        const bool bLinked = m_pIndex ? !m_pIndex->Lines(strCode).empty()
                                      : m_pLinkView && m_pLinkView->Seek(m_pLinkView->Key(strCode));
        if (!bLinked)
            return 0;
    }
    // The subject's own code is read again here, since strCode may hold the target of a reference.
    // A department of blanks alone means no test.
    if (!m_strDepartment.AllTrim().IsEmpty() && HookDeptsubSub())
        return m_pDeptsub->Seek(m_pDeptsub->Key(GetString("SUBCODE", 0), m_strDepartment)) ? 1 : 0;
    return 1;
}

CDBViewOuter* CSubjectCatalogueView::NewView()
{
    auto* pView = new CSubjectCatalogueView;
    CopyViewSettings(*this, pView);
    return pView;
}
