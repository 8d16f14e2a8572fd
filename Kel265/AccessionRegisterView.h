// CAccessionRegisterView: the copies in accession-number order (REFNO) as
// the accession register lists them. The dialog restricts it to a range of
// accession numbers; its filter keeps to a range of accession dates and a
// range of barcodes, each of which applies only when the dialog switches it
// on with usable bounds.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LBaritem.h"

class CAccessionRegisterView : public CCopyAccession
{
public:
    // The date range applies when bOn and its From date is set.
    virtual void SetDateRange(bool bOn);
    // Stores the dates; true when From is set (the range is usable).
    virtual bool SetDates(const CDate& from, const CDate& to);
    // Applies when bOn and both barcodes are set; returns whether it does.
    virtual bool SetBarcodeRange(bool bOn);
    virtual void SetBarcodes(const CText& strFrom, const CText& strTo);

    [[nodiscard]] bool IsDateRangeOn() const { return m_bDateRange; }
    [[nodiscard]] bool IsBarcodeRangeOn() const { return m_bBarcodeRange; }

    int PassFilter() override;
    CDBViewOuter* NewView() override;

private:
    CDate m_dateFrom, m_dateTo;
    bool m_bDatesUsable = false;
    bool m_bDateRange = false;
    CText m_strBarcodeFrom, m_strBarcodeTo;
    bool m_bBarcodeRange = false;
};
