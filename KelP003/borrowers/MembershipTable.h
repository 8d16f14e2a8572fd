// CMembershipTable: the membership report's temporary table "LTMP1007.D",
// one row per membership type and value of the chosen user-defined
// borrower field, with the counts of new and renewed members. Index 1
// "MEMTYPE+QORORD(SPECIAL)" finds a row; index 2
// "QORORD(DESC)+MEMTYPE+QORORD(SPECIAL)", made unique on its first 33
// characters (description and type), visits one row per membership type in
// description order, so that two types with one description are both
// reported. It lies in the process's own temporary folder and keeps no
// change log; the dialog that made it erases it.
#pragma once

#include "VUMAX32/TempView.h"

class CMembershipTable : public CTempView
{
public:
    // Key length of index 2 that tells one membership type from another.
    static constexpr int kTypeKeyLength = 33;

    CMembershipTable();
    ~CMembershipTable() override;

    // Creates the table and its two indexes, opens it in the order of the
    // first and reindexes; true when all was made.
    virtual bool CreateView();
    CDBViewOuter* NewView() override;
};
