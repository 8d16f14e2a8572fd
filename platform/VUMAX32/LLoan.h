// Loans: one record per item (or container) on loan.
// Data file "LLoan"; fields, indexes and links are declared in LLoan.cpp.
#pragma once

#include "QORDB32/DBView.h"

// The line of a loan or history record in the borrower's loans list, six
// tab-separated parts: item barcode, copy number (empty when 0), the lent
// date (pszLentField) when the library shows lent dates, else the due date,
// call number, resource loan category, title. bMemberName: the title is
// followed by "( " member's name " )" when the record names a member.
// Read by CLLoan ("BORR_LOAN_COPYNUM_RLC", "BORR_LOAN_COPYNUM_MEMBER_NAME",
// lent date LENT) and CLLoanhis (the same names, lent date SENT).
CText LoanListLine(CDBViewOuter& view, const char* pszLentField, bool bMemberName);
// True when pszName is one of the two loans-list names; bMemberName says
// which.
bool IsLoanListName(const char* pszName, bool& bMemberName);

class CLLoan : public CDBViewOuter
{
public:
    CLLoan();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // DUEDATE_ENDSLOT: the due date, with the closing slot of a part-day loan.
    // ADVBOOK, a logical, reads as "Y" or "N": the desk compares its text
    // with "Y" to tell an advance-booking loan. The loans-list lines: see
    // LoanListLine.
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
