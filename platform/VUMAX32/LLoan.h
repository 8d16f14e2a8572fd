// Loans: one record per item (or container) on loan.
// Data file "LLoan"; fields, indexes and links are declared in LLoan.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLLoan : public CDBViewOuter
{
public:
    CLLoan();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // DUEDATE_ENDSLOT: the due date, with the closing slot of a part-day loan.
    // ADVBOOK, a logical, reads as "Y" or "N": the desk compares its text
    // with "Y" to tell an advance-booking loan.
    CText GetString(const char* pszName, int nTrim = 1) override;
    double CalculateFine(const CDate& dDate, CDBViewOuter* pBorrower); // overdue fine as of dDate; LLoanFine.cpp
};

// Loans by item barcode, then borrower. Index 1: BARCODE+BORRCODE.
class CLoanBarcode : public CLLoan
{
public:
    CLoanBarcode();
    CDBViewOuter* NewView() override;
};

// Loans of a borrower, earliest due first. Index 2: BORRCODE+DTOS(DUEDATE).
class CLoanBorrower : public CLLoan
{
public:
    CLoanBorrower();
    CDBViewOuter* NewView() override;
};

// Loans lent to a master for a member, earliest due first. Index 3: MEMBER+DTOS(DUEDATE).
class CLoanMember : public CLLoan
{
public:
    CLoanMember();
    CDBViewOuter* NewView() override;
};
