// The borrowers as the new membership report sees them; see NewMemberView.h.
#include "borrowers/NewMemberView.h"

#include "QORDB32/Tables.h"

CNewMemberView::CNewMemberView() = default;

int CNewMemberView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilterOn || !m_pRange)
        return 1;
    const CDate start = GetDate("MEMBSTART");
    return !start.IsEmpty() && !(start < m_pRange->first) && !(m_pRange->second < start) ? 1 : 0;
}

CDBViewOuter* CNewMemberView::NewView() { return CopyViewSettings(*this, new CBorrBarcode); }
