// The current loans seen through the top 100 restrictions.
#include "LoanBarcodeTop100.h"

#include "QORDB32/Tables.h"

CLoanBarcodeTop100::CLoanBarcodeTop100() = default;
CLoanBarcodeTop100::~CLoanBarcodeTop100() = default;

int CLoanBarcodeTop100::PassFilter()
{
    // The abort is tested before the filter switch, so no record passes during an abort even with
    // the filter off.
    if (IsAborting())
        return 0;
    if (!m_criteria.bFilter)
        return 1;
    return m_criteria.Passes(*this, "LENT") ? 1 : 0;
}

CDBViewOuter* CLoanBarcodeTop100::NewView()
{
    return CopyViewSettings(*this, new CLoanBarcodeTop100);
}
