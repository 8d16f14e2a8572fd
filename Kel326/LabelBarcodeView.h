// CLabelBarcodeView: the copies the labels dialog prints, one label per copy
// record ("BARCODE"). The layout's loop walks it with its own GoTop and
// Skip: first the barcodes of the print-barcode table (the clipboard's, in
// table order; a barcode that is not a copy gives no label), then the typed
// range of copy barcodes in key order. It also answers the computed label
// fields: call-number pieces and title texts (GetString).
//
// The print-barcode table is not the view's own: the dialog holds it open
// exclusively for as long as it is open (so no other workstation refills it
// during a run) and hands it over with SetPrintBarcodeTable; a second open
// of that table would fail against the dialog's own exclusive open.
// Walk state: 0 nothing current, 1 on a print-barcode record's copy, 2 in
// the range. UI thread (the report base answers the layout there).
#pragma once

#include "QORDB32/Text.h"
#include "VUMAX32/LBaritem.h"

class CLPrnbar;

class CLabelBarcodeView : public CCopyBarcode
{
public:
    CLabelBarcodeView();

    int Skip(long nCount = 1) override;
    int GoTop() override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    CDBViewOuter* NewView() override;

    // Stores both barcode texts (already rearranged by the caller).
    virtual void SetRange(const char* pszFrom, const char* pszTo);
    virtual void ClearRange();

    // With the flag set, a walk begins with the print-barcode table.
    void SetUseClipboard(bool bUse) { m_bUseClipboard = bUse; }
    bool GetUseClipboard() const { return m_bUseClipboard; }
    // The open print-barcode table to walk; not owned; null for none.
    void SetPrintBarcodeTable(CLPrnbar* pTable) { m_pPrintBarcodes = pTable; }
    int GetWalkState() const { return m_nState; }

private:
    // Seeks the copy of the current print-barcode record; true when found.
    bool SeekPrintBarcode();
    // Begins the typed range (state 2) when there is one with copies.
    void StartRange();
    // The walk onward from the print-barcode record after the current one.
    bool NextPrintBarcode();

    CText m_strFrom;
    CText m_strTo;
    bool m_bUseClipboard = false;
    CLPrnbar* m_pPrintBarcodes = nullptr;
    int m_nState = 0;
    bool m_bRangeDone = false;  // the range has been walked since GoTop
};
