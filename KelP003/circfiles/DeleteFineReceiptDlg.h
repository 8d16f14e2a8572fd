// CDeleteFineReceiptDlg: deletes one fine receipt record by its number
// (template 7607). Only the receipt record goes: its lines, the fines
// ledger and the fines log stay as they are. The dialog stays open for the
// next number. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LReceipt.h"

class CDeleteFineReceiptDlg : public CQorDlg
{
public:
    CDeleteFineReceiptDlg(CWnd* pParent, CPermission* pPermission);
    ~CDeleteFineReceiptDlg() override;

    // The delete button.
    void OnDelete();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override { OnDelete(); }

private:
    void OnReceiptChange();
    void ShowInvalid();

    CReceiptNo m_receipts;
    CEdit m_cReceipt;
    CQorButton m_cDelete;
};
