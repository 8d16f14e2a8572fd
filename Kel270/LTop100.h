// CLTop100: the ranking table of the top 100 report (file "LTOP100.D", a
// temporary table, TempView.h), one record per title or borrower counted:
//   COUNT     N5   loans counted for the entry
//   REVCOUNT  N5   99999 - COUNT, kept by Replace of COUNT
//   BRLK      C7   the title key of a title entry
//   KEY       C12  not written
//   BORRCODE  C14  the borrower of a borrower entry
// indexed "LTOP100.X1" STR(REVCOUNT, 5) (rank order: the highest count
// first), "LTOP100.X2" BRLK and "LTOP100.X3" BORRCODE. The dialog owns one
// CLTop100 in record order that creates, empties and erases the table, and
// registers the three ordered views below.
//
// While a layout loops over the rank-order view, each read of
// "TOP100_RANK" answers the next rank (1, 2 ...) and Skip answers the end
// once the rank passed the limit, so a layout that prints the rank lists
// at most that many entries; one that never reads it lists every entry.
// "LOAN_COUNT" is COUNT. "ResBRLK->FIELD" reads the entry's title,
// "BorrBarc->FIELD" its borrower (GetString only); another prefix, or an
// entry whose title or borrower is not found, reads empty.
// One thread at a time (the dialog's).
#pragma once

#include "VUMAX32/TempView.h"

#include <memory>

class CResBRLK;
class CBorrBarcode;

class CLTop100 : public CTempView
{
public:
    CLTop100();
    ~CLTop100() override;

    // Creates the table and its three indexes and opens it in record
    // order; nonzero only when all four were made (a failure of the engine
    // answers 0).
    virtual int CreateAndIndex();
    // Open the owned title or borrower view on first use; nonzero when open.
    virtual int OpenResourceView();
    virtual int OpenBorrowerView();
    // The rank counter back to 1.
    virtual void ResetRank();
    // The number of ranks a layout may list.
    virtual void SetRankLimit(int nLimit);

    // The inherited step, or the end without moving once the rank counter
    // is above the limit.
    int Skip(long nCount = 1) override;
    using CTempView::Replace;
    // COUNT also writes REVCOUNT (99999 - COUNT); numbers written with the
    // other Replace forms come through here.
    void Replace(const char* pszName, const char* pszValue) override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    // "TOP100_RANK": the rank counter, which then moves on; "LOAN_COUNT":
    // COUNT.
    long GetLong(const char* pszName) override;
    CDate GetDate(const char* pszName) override;
    CDBViewOuter* NewView() override;

    int GetRank() const { return m_nRank; }
    int GetRankLimit() const { return m_nLimit; }

protected:
    // The entry's title or borrower view standing on it; null when the
    // prefix is another or the record is not found.
    CDBViewOuter* LinkedView(const CText& strPrefix);

private:
    std::unique_ptr<CResBRLK> m_pResource;
    std::unique_ptr<CBorrBarcode> m_pBorrower;
    int m_nRank = 0;
    int m_nLimit = 0;
};

// The ranking table in one index order: rank (1), title (2), borrower (3).
// Key of one part is MakeKey of it, the value unchanged.
class CLTop100Ordered : public CLTop100
{
public:
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    virtual CText MakeKey(const char* pszValue) { return CText(pszValue); }

protected:
    explicit CLTop100Ordered(int nOrder);
};

class CLTop100Count : public CLTop100Ordered
{
public:
    CLTop100Count() : CLTop100Ordered(1) {}
    CDBViewOuter* NewView() override;
};

class CLTop100Brlk : public CLTop100Ordered
{
public:
    CLTop100Brlk() : CLTop100Ordered(2) {}
    CDBViewOuter* NewView() override;
};

class CLTop100Borrcode : public CLTop100Ordered
{
public:
    CLTop100Borrcode() : CLTop100Ordered(3) {}
    CDBViewOuter* NewView() override;
};
