// CRollBorrowerTemp: the roll-class list table LROLBOR.D of the borrower
// cards dialog, one record per borrower with the roll-class description,
// surname, given name and barcode, indexed in that order
// (ROLLDESC+SURNAME+GIVENNAME+BORRCODE, key length 84). A roll-class
// description of digits only is stored right-aligned in its 30 characters,
// so that class 9 lists before class 10. Names "BorrCode->field" (for
// GetBool "BorrName->field") answer the field of the borrower record the
// list record names by barcode, read through a borrower-barcode view that
// the table opens on first use. The dialog makes the table when it opens
// and erases it when it closes. UI thread.
#pragma once

#include "VUMAX32/TempView.h"

#include <memory>

class CBorrBarcode;
class CDate;

class CRollBorrowerTemp : public CTempView
{
public:
    CRollBorrowerTemp();
    ~CRollBorrowerTemp() override;

    // The key of the index for the key prefixes, then the parts given: an
    // empty text when they are none or more than the four parts of the key.
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    using CTempView::Replace;
    // ROLLDESC: digits only (or empty) right-aligned in 30 characters, any
    // other text in its sort-order form; every other field as given.
    void Replace(const char* pszName, const char* pszValue) override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    double GetDouble(const char* pszName) override;
    bool GetBool(const char* pszName) override;
    CDate GetDate(const char* pszName) override;
    CDBViewOuter* NewView() override;

    // Creates the table and its index, opens it in index order; false when
    // the table cannot be created, otherwise whether the index was made.
    virtual int CreateView();
    // Whether the borrower-barcode view is there and open (opened on the
    // first call that finds the borrower table open).
    virtual bool OpenBorrBarcode();

private:
    // For "BorrCode->field" (pszRelation "BorrCode"): positions the borrower
    // view on this record's borrower and answers the field name after the
    // relation; null when the name has no relation. bFound tells whether
    // the borrower record was found.
    const char* Relation(const char* pszName, const char* pszRelation, bool& bFound);

    std::unique_ptr<CBorrBarcode> m_pBorrBarcode;
    long m_anHook[2] = {-1, -1};  // HookView's memory: this record, the borrower record
    CText m_strHookKey;           // the borrower key HookView last sought
};
