// The borrowers of the top 100 borrower ranking.
#include "BorrBarcodeTop100.h"

#include "QORDB32/Tables.h"

int CBorrBarcodeTop100::PassFilter()
{
    return IsAborting() ? 0 : 1;
}

CDBViewOuter* CBorrBarcodeTop100::NewView()
{
    return CopyViewSettings(*this, new CBorrBarcodeTop100);
}
