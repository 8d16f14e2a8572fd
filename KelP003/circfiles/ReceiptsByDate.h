// CReceiptsByDate: the fine receipt dialog's receipts in date order,
// restricted by the dialog to the keys of a first and a last day.
#pragma once

#include "VUMAX32/LReceipt.h"

class CReceiptsByDate : public CReceiptDate
{
public:
    CDBViewOuter* NewView() override;
};
