// CDisposedCopyAccession: the disposed copies (status "D") in accession
// order ("DISPSTAT" of the disposal statistics), optionally within a range
// of disposal dates and of barcodes (its filter) and of accession numbers
// (the view's key range, set by the dialog). UI thread.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LBaritem.h"

class CDisposedCopyAccession : public CCopyAccession
{
public:
    CDisposedCopyAccession();

    int PassFilter() override;
    // A new view with both tests off.
    CDBViewOuter* NewView() override;

    // An empty from turns the test off; an empty to leaves the top open.
    virtual void SetDateRange(CDate from, CDate to);
    virtual void SetBarcodeRange(const char* pszFrom, const char* pszTo);

private:
    int m_bDateTest = 0;
    int m_bBarcodeTest = 0;
    CDate m_dateFrom;
    CDate m_dateTo;
    CText m_strBarcodeFrom;
    CText m_strBarcodeTo;
};
