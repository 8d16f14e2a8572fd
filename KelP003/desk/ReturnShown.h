// What the return panel shows of one return (ReturnPanel.h), taken from the
// return detail's views as they stand once the head of the return chain has
// identified the item. The head takes it on its own thread and the panel
// shows it later, with the chain's next message to the desk: nothing of the
// detail's views is read on the desk's thread meanwhile, and the worker does
// not wait for the panel.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

class CReturnDetail;

struct SReturnShown
{
    // What the returned barcode is.
    enum EItem
    {
        ITEM_TEMP,        // a temporary item
        ITEM_COPY,        // a copy on file
        ITEM_CONTAINER,   // a folder
        ITEM_NOT_ON_FILE, // none of these
    };

    EItem nItem = ITEM_NOT_ON_FILE;
    CText strBarcode;
    // The temporary item's or the copy's record was found: the fields below
    // it are read from it.
    bool bRecord = false;
    CText strTitle;
    CText strAuthor;
    CText strCallNo;
    // A temporary item's loan category code; a copy's loan status text.
    CText strLoanCategory;
    CText strAccessionNo;
    CDate dAccessioned;
    double dblCost = 0;
    // The copy's catalogue status code and its stored description.
    CText strStatusCode;
    CText strStatusDesc;
    // The loan's record was found: its due date (as the field shows it)
    // and the date it was lent.
    bool bLoan = false;
    CText strDueDate;
    CText strLentDate;
    // The status button may be offered once the return has ended.
    bool bStatusButton = false;
    // The borrower who had the item on loan, found: name and roll class.
    bool bBorrower = false;
    CText strBorrower;
    // The return date the chain goes on with.
    CDate dReturn;
};

// Reads what the panel shows from the detail's views, and writes into the
// detail what showing the item decides for the rest of the chain: the loan
// type of a copy on file and the book-hire flag. Called by the thread that
// owns the views now.
SReturnShown TakeReturnShown(CReturnDetail& detail);
