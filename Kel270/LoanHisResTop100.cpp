// The loan history seen through the top 100 restrictions.
#include "LoanHisResTop100.h"

#include "QORDB32/Tables.h"

CLoanHisResTop100::CLoanHisResTop100() = default;
CLoanHisResTop100::~CLoanHisResTop100() = default;

int CLoanHisResTop100::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_criteria.bFilter)
        return 1;
    // Only returned loans count; a renewal record has no ACTUAL.
    if (GetDate("ACTUAL").IsEmpty())
        return 0;
    return m_criteria.Passes(*this, "SENT") ? 1 : 0;
}

CDBViewOuter* CLoanHisResTop100::NewView()
{
    return CopyViewSettings(*this, new CLoanHisResTop100);
}
