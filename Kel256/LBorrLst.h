// CLBorrLst: the borrower list's group table, one record per distinct roll
// class, scholastic year or borrower category of the listed borrowers (KEY
// C30, DESC C20), indexed on QORORD(KEY) so that groups come in the
// library's sort order. A temporary table: the dialog names it after its
// layout prefix, creates it when it opens and erases it when it closes.
#pragma once

#include "VUMAX32/TempView.h"

#include <vector>

// Creates tables of this module: the table from aFields, reopened
// exclusively, one index on pszExpression selected. Nonzero on success; 0,
// never an exception, when the table or its index cannot be made.
int CreateAndIndexTable(CTempView& table, const std::vector<CDBField>& aFields, const char* pszExpression,
                        int nKeyLength);

class CLBorrLst : public CTempView
{
public:
    CLBorrLst();

    // The value padded to 30 and turned into its sort-order key: the index
    // key of a group.
    virtual CText MakeKey(const char* pszValue);
    // Creates the empty table and its index, opens it exclusively and
    // selects the index. Nonzero on success; 0 (never an exception) when
    // the table or its index cannot be made.
    virtual int CreateAndIndex();

    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    CDBViewOuter* NewView() override;
};
