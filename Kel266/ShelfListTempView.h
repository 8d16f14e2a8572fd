// The shelf list's two temporary tables, emptied and refilled each time a
// layout asks for a listing derived from the copies (ShelfListRptDlg.h):
//   CShelfListTempView, LTEMP266.D (BRLK 7, TITLE 40, BARCODE 14, COPYDATE
//   date), in title order (1), barcode order (2) or title and date order (3);
//   CShelfClassTempView, LTPCC266.D (DEWCLASS 40, DEWSUFFIX 5, BARCODE 14),
//   in classification order.
// "ResBRLK->" names (LTEMP266.D only) read the record's title and
// "CopyBarcode->" names its copy, through link views the table owns,
// opened on first need; a link that cannot be made reads as empty.
#pragma once

#include "VUMAX32/TempView.h"

#include <memory>
#include <utility>
#include <vector>

// Creates a temporary table from aFields with one index per expression
// (files <stem>.X1 ...), reindexes and selects index 1. Nonzero only when
// the table and every index were made; never an exception.
int CreateShelfTable(CTempView& table, const std::vector<CDBField>& aFields,
                     const std::vector<std::pair<const char*, int>>& aIndexes);

class CShelfClassTempView : public CTempView
{
public:
    CShelfClassTempView();
    ~CShelfClassTempView() override;

    // The copy link, opened on first need; false when it cannot be.
    virtual int HookCopyLink();
    virtual int CreateTempTable();

    CText GetString(const char* pszName, int nTrim = 1) override;
    CDate GetDate(const char* pszName) override;
    CDBViewOuter* NewView() override;

protected:
    // The copy of the record's BARCODE; null when there is none.
    CDBViewOuter* LinkedCopy();
    // The title link of LTEMP266.D, opened on first need; 0 when it cannot
    // be, or for LTPCC266.D.
    int OpenTitleLink();
    // The title of the record's BRLK; null when there is none.
    CDBViewOuter* LinkedTitle();
    // The linked view a name reads, and the field after its arrow; false
    // for a plain field name.
    bool Linked(const char* pszName, CDBViewOuter*& pView, const char*& pszField);

    std::unique_ptr<CDBViewOuter> m_pCopies;
    std::unique_ptr<CDBViewOuter> m_pTitles;
    bool m_bTitleLink = false;
};

class CShelfListTempView : public CShelfClassTempView
{
public:
    CShelfListTempView();

    // The title link, opened on first need; false when it cannot be.
    virtual int HookTitleLink();
    int CreateTempTable() override;
    CDBViewOuter* NewView() override;
};
