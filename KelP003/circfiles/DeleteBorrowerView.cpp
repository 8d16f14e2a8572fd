// The delete global change's borrower view; see DeleteBorrowerView.h.
#include "circfiles/DeleteBorrowerView.h"

#include "QORDB32/Tables.h"

CDeleteBorrowerView::CDeleteBorrowerView() = default;

void CDeleteBorrowerView::SetTypes(bool bStudents, bool bStaff, bool bExternal, bool bInstitution)
{
    m_bStudents = bStudents;
    m_bStaff = bStaff;
    m_bExternal = bExternal;
    m_bInstitution = bInstitution;
}

void CDeleteBorrowerView::SetExpiry(const char* pszDate)
{
    const CText strDate = CText(pszDate ? pszDate : "").AllTrim();
    if (strDate.IsEmpty())
        return;
    // A failed read clears the date, so an earlier valid one cannot go on choosing borrowers; an
    // active filter that goes by expiry then passes nobody.
    if (!m_expiry.Import(strDate.c_str(), -2))
        m_expiry = CDate();
}

// The settings are carried over one by one because a new view starts inactive, and an inactive one
// passes every borrower.
CDBViewOuter* CDeleteBorrowerView::NewView()
{
    auto* pNew = new CDeleteBorrowerView;
    pNew->m_bActive = m_bActive;
    pNew->SetTypes(m_bStudents, m_bStaff, m_bExternal, m_bInstitution);
    pNew->m_bByExpiry = m_bByExpiry;
    pNew->m_strYear = m_strYear;
    pNew->m_expiry = m_expiry;
    return CopyViewSettings(*this, pNew);
}

int CDeleteBorrowerView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bActive)
        return 1;
    const CText strType = GetString("INTEXT").Left(1);
    const bool bType = (strType == "D" && m_bStudents) || (strType == "F" && m_bStaff) ||
                       (strType == "E" && m_bExternal) || (strType == "I" && m_bInstitution);
    if (!bType)
        return 0;
    if (m_bByExpiry)
    {
        // No date chooses nobody: an empty date would match every borrower
        // without an expiry date.
        return !m_expiry.IsEmpty() && GetDate("EXPIRY") == m_expiry ? 1 : 0;
    }
    // A blank year skips this test, so students of any year pass. By year, students alone are
    // chosen: type "F" with m_bStaff set passes the type test above and still ends at 0 below.
    if (!m_strYear.AllTrim().IsEmpty() && GetString("SCHYEAR_CODE").AllTrim() != m_strYear.AllTrim())
        return 0;
    return strType == "D" ? 1 : 0;
}
