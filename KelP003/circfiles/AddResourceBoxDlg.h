// CAddResourceBoxDlg: asks for the barcode of the copy that is to become a
// resource box (or binder). OK accepts a non-blank barcode, rearranged as
// the system stores barcodes; only then does the dialog close with IDOK.
#pragma once

#include "QORDB32/QorDlg.h"

constexpr UINT IDD_ADD_RESOURCE_BOX = 15201;

class CAddResourceBoxDlg : public CQorDlg
{
public:
    static constexpr int IDC_BARCODE = 1000;
    static constexpr int IDC_LABEL = 1016;
    static constexpr int IDC_HELP = 57670;

    CAddResourceBoxDlg(CWnd* pParent, bool bBinder);

    bool IsAccepted() const { return m_bAccepted; }
    const CText& GetBarcode() const { return m_strBarcode; }

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    bool m_bBinder;
    bool m_bAccepted = false;
    CText m_strBarcode;
};
