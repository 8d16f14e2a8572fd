// CAccessionDateTable: LTEMP265.D, the accession register's copies in order
// of accession date, then barcode, then accession number (BARCODE 14,
// RECEIVED date, REFNO 14; index DTOS(RECEIVED)+BARCODE+REFNO). Built when
// a layout first asks for "ACCESSIONDATE" and erased after the run.
// "CopyBarcode->" names read the record's copy through a copy view the
// table owns, opened on first need; a copy that cannot be read reads as
// empty.
#pragma once

#include "VUMAX32/TempView.h"

#include <memory>

class CAccessionDateTable : public CTempView
{
public:
    CAccessionDateTable();
    ~CAccessionDateTable() override;

    // The copy view, opened on first use; false when it cannot be.
    virtual int OpenCopyBarcode();
    // Creates the empty table and its index; nonzero on success.
    virtual int CreateDateTable();

    CText GetString(const char* pszName, int nTrim = 1) override;
    double GetDouble(const char* pszName) override;
    CDate GetDate(const char* pszName) override;
    CDBViewOuter* NewView() override;

private:
    // For a "CopyBarcode->" name: true, with the copy (null when there is
    // none) and the field after the arrow.
    bool Linked(const char* pszName, CDBViewOuter*& pCopy, const char*& pszField);

    std::unique_ptr<CDBViewOuter> m_pCopies;
    long m_anHook[2] = {-1, -1};
};
