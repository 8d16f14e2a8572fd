// C2083Component: the loan worker for a copy whose title is a container. At
// the desk the operator gives, in CContainerLoanDlg, the folder barcode that
// goes out and the number of items in it; the loan then goes on under the
// folder's barcode with the scanned container barcode kept beside it. Import
// circulation cannot ask: it lends the container as a normal item and says so.
//
// Runs on a framework thread (LoanWorker.h has the protocol); the dialog
// runs modally from that thread with the detail's window as parent.
#pragma once

#include "rules/LoanWorker.h"

// Texts of this worker (KelP003.str).
constexpr unsigned IDS_2083_CONTAINER_AS_NORMAL = 9355; // "Item is recorded as a container - loaned as a normal item"

class C2083Component : public CLoanWorker
{
public:
    C2083Component();
    ~C2083Component() override;

protected:
    void ApplyRule(bool& bOk) override;

    // Asks for the folder barcode and the number of items; true with both
    // filled in when the operator accepted. The default opens
    // CContainerLoanDlg over the detail's window.
    virtual bool AskFolder(CText& strFolder, int& nItems);
};
