// IPrintFineReceipt: how the desk's fines panel hands the fine-receipt
// component "077" the receipt it has just written, so that the component's
// dialog prints it at once on the default printer and closes itself. The
// caller sets both, then runs the component with UpdateState (null) and Do.
#pragma once

#include "KELCPNT/Interfaces.h"

class IPrintFineReceipt : public virtual IInterface
{
public:
    // The receipt's number (RECEIPT of the receipts table, trimmed).
    virtual void SetReceipt(const char* pszReceipt) = 0;
    // How many copies to print.
    virtual void SetCopies(int nCopies) = 0;

protected:
    ~IPrintFineReceipt() = default;
};
