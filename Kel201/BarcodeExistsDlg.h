// CBarcodeExistsDlg: asks, during a receive run, what to do with a barcode
// about to be given to a copy that another copy already has: Abort (0),
// Ignore (1, also Escape) or Ignore all (2). Modal over the receive dialog;
// UI thread.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

class CBarcodeExistsDlg : public CQorDlg
{
public:
    explicit CBarcodeExistsDlg(CWnd* pParent);

    void SetBarcode(const char* pszBarcode) { m_sBarcode = pszBarcode ? pszBarcode : ""; }
    // Runs the prompt: 0 Abort, 1 Ignore, 2 Ignore all.
    int Ask();

protected:
    int InitDialog() override;

private:
    CText m_sBarcode;
};
