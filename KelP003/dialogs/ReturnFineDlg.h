// CReturnFineDlg: the operator confirms or changes the overdue fine of a
// returned item. Run modally by return worker 2101 on its own thread over
// the desk's window. The caller presets m_dblFine and may make the amount
// read-only and Cancel unavailable (an operator who may not change fines).
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/QorDlg.h"

class CReturnFineDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 5708;
    static constexpr int IDC_AMOUNT = 1091;

    explicit CReturnFineDlg(CWnd* pParent = nullptr);
    ~CReturnFineDlg() override;

    int IsAccepted() const { return m_bAccepted; }
    // Applied when the dialog is built.
    void SetAmountReadOnly(bool b) { m_bReadOnly = b; }
    void SetCancelEnabled(bool b) { m_bCancelEnabled = b; }

    CButton m_btnOK;
    CCurrencyEdit m_editAmount;
    double m_dblFine = 0;   // preset by the caller; the amount entered after OK
    int m_bAccepted = 0;
    CButton m_btnCancel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    bool m_bReadOnly = false;
    bool m_bCancelEnabled = true;
};
