/*
 * Makes copies of the view that keep this class and its settings.
 */
#include "circfiles/ReceiptsByDate.h"

#include "QORDB32/Tables.h"

CDBViewOuter* CReceiptsByDate::NewView() { return CopyViewSettings(*this, new CReceiptsByDate); }
