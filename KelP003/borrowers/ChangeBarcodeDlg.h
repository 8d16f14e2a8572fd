// CChangeBarcodeDlg: the modal "Change Barcode" dialog in which the
// operator types a borrower's new barcode. OK refuses a blank barcode and,
// unless the library allows it, one with the letter O; the barcode is
// shown rearranged by the library's rule either way. The frame checks that
// the barcode is free. UI thread.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

constexpr UINT IDD_CHANGE_BARCODE = 15118;

class CChangeBarcodeDlg : public CQorDlg
{
public:
    static constexpr int IDC_BARCODE = 1000;
    static constexpr int IDC_HELP = 57670;

    explicit CChangeBarcodeDlg(CWnd* pParent = nullptr);
    ~CChangeBarcodeDlg() override;

    virtual CText GetBarcode() const { return m_strBarcode; }
    // 1 once OK took a barcode.
    virtual int IsAccepted() const { return m_bAccepted; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CEdit m_editBarcode;
    CText m_strBarcode;
    int m_bAccepted = 0;
};

// The checks both barcode dialogs make on OK: false, with the message shown
// and the focus on the edit, when the barcode is blank or holds a letter O
// the library does not allow. strBarcode comes back rearranged (and is
// shown so in the edit) once it is not blank.
bool CheckTypedBorrowerBarcode(CQorDlg& dlg, CEdit& edit, CText& strBarcode, unsigned nBlankCaption);
