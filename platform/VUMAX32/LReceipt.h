// Receipts of payments.
// Data file "LReceipt"; fields, indexes and links are declared in LReceipt.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLReceipt : public CDBViewOuter
{
public:
    CLReceipt();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Receipts by number. Index 1: RECEIPT.
class CReceiptNo : public CLReceipt
{
public:
    CReceiptNo();
    CDBViewOuter* NewView() override;
};

// Receipts by date. Index 2: DTOS(DATE)+RECEIPT.
class CReceiptDate : public CLReceipt
{
public:
    CReceiptDate();
    CDBViewOuter* NewView() override;
};

// Receipts of a borrower by date. Index 3: BORRCODE+DTOS(DATE).
class CReceiptBorr : public CLReceipt
{
public:
    CReceiptBorr();
    CDBViewOuter* NewView() override;
};
