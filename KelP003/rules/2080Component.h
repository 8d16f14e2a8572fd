// C2080Component: the first loan worker of an item the desk takes as not on
// file. It lets the operator lend the item as a temporary item, asking for a
// title and a resource loan category in CLoanItemDlg, and refuses a
// temporary item that is already on loan outside a container. Import
// circulation never starts it: its only way forward is a dialog.
//
// Runs on a framework thread (LoanWorker.h has the protocol); the dialog
// runs modally from that thread with the detail's window as parent.
#pragma once

#include "rules/LoanWorker.h"

// Texts of this worker (KelP003.str).
constexpr unsigned IDS_2080_ITEM_EXISTS = 9300;        // "Item exists."
constexpr unsigned IDS_2080_TEMP_ON_LOAN = 9301;       // "Temporary item already on Loan."
constexpr unsigned IDS_2080_LOAN_NOT_RENEWED = 9302;   // "Loan not renewed"

class C2080Component : public CLoanWorker
{
public:
    C2080Component();
    ~C2080Component() override;

protected:
    void ApplyRule(bool& bOk) override;

    // Asks for the temporary item's title and loan category; true when the
    // operator accepted (the detail then holds them), false when cancelled.
    // The default opens CLoanItemDlg over the detail's window.
    virtual bool AskTemporaryItem();
};
