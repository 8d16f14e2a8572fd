// Loan history: returned loans and renewals.
// Data file "LLoanhis"; fields, indexes and links are declared in LLoanhis.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLLoanhis : public CDBViewOuter
{
public:
    CLLoanhis();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // The loans-list lines of LLoan.h (LoanListLine), lent date SENT.
    CText GetString(const char* pszName, int nTrim = 1) override;
};

// History of a borrower by title. Index 1: BORRCODE+BRLK.
class CLoanHisBorr : public CLLoanhis
{
public:
    CLoanHisBorr();
    CDBViewOuter* NewView() override;
};

// History of a member of a family by title. Index 2: MEMBER+BRLK.
class CLoanHisMember : public CLLoanhis
{
public:
    CLoanHisMember();
    CDBViewOuter* NewView() override;
};

// History of a title by copy. Index 3: BRLK+BARCODE.
class CLoanHisRes : public CLLoanhis
{
public:
    CLoanHisRes();
    CDBViewOuter* NewView() override;
};
