// CFinesReportTable: the fines report's temporary table "LTMP893.D", one row
// per borrower loan category and membership type pair in use, with the new
// memberships, renewals and payments of the report's range; index
// "LTMP893.X1" on BLC+MEMTYPE. It lies in the process's own temporary
// folder and keeps no change log; the dialog that made it erases it.
#pragma once

#include "VUMAX32/TempView.h"

class CFinesReportTable : public CTempView
{
public:
    CFinesReportTable();
    ~CFinesReportTable() override;

    // Creates the table and its index, opens it in index order and
    // reindexes; true when both were created.
    virtual bool CreateView();
    // The key of a category and, when given, a membership type.
    virtual CText MakeKey(const char* pszFirst, const char* pszSecond = nullptr);
    CDBViewOuter* NewView() override;
};
