// CInitiateReceiveDlg: asks, before a receive run, for the barcode of the
// first copy and the number of copies to receive. OK checks the barcode
// (rearranged as the system stores barcodes) against the copies, the number
// against the copies still expected, and the letter O. Modal over the
// receive dialog; UI thread.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LBaritem.h"

class CInitiateReceiveDlg : public CQorDlg
{
public:
    explicit CInitiateReceiveDlg(CWnd* pParent);

    // Before DoModal: the barcode offered and the number (also the largest
    // number allowed).
    void SetBarcode(const char* pszBarcode) { m_sBarcode = pszBarcode ? pszBarcode : ""; }
    void SetNumber(long nNumber) { m_nMaximum = nNumber; m_sNumber.FromLong(nNumber); }
    // After OK: the rearranged barcode and the number, as text.
    const CText& GetBarcode() const { return m_sBarcode; }
    const CText& GetNumber() const { return m_sNumber; }

    // The number typed when it is a whole number, else -1.
    static long ParseNumber(const CText& strText);

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    void OnEntryChange();

    CCopyBarcode m_copies;
    CText m_sBarcode;
    CText m_sNumber;
    long m_nMaximum = 0;
};
