// CPaymentDlg: the modal dialog in which the operator gives a payment of
// fines: the amount (at least 0.01 and at most the amount owing, give or
// take 0.005), the payment method (lookup codes of type "Q") and, when the
// receipt layout is installed, the number of receipts to print (2 when the
// layout's title line holds "(BC)", else 1). Opened by the fines panel on
// the UI thread; reads the layout's title line and the lookup codes,
// writes nothing.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

constexpr unsigned IDS_PAYMENT_CAPTION = 10406;     // "Payment"
constexpr unsigned IDS_PAYMENT_ABOVE_DEBT = 10407;  // "Payment must not exceed debt"
constexpr unsigned IDS_PAYMENT_NOT_SET = 10408;     // "Payment amount must be set."

class CPaymentDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 5713;
    static constexpr int IDC_AMOUNT = 1110;
    static constexpr int IDC_COPIES = 1111;
    static constexpr int IDC_METHOD = 1153;
    static constexpr int IDC_COPIES_LABEL = 1154;
    static constexpr int IDC_HELP = 57670;

    explicit CPaymentDlg(CWnd* pParent);
    ~CPaymentDlg() override;

    // 1 once OK passed its checks.
    int IsAccepted() const { return m_bAccepted; }
    CText GetPayMethod() const { return m_sPayMethod; }
    // The copies text as a number (0 when it is none).
    int GetCopies() const;

    CButton m_btnOK;
    CCurrencyEdit m_editAmount;
    double m_dblPayment = 0;   // the accepted amount, currency units
    double m_dblOwing = 0;     // set by the caller before the run
    int m_bAccepted = 0;
    CText m_sPayMethod;
    CALUCodesCombo m_cbPayMethod{'Q'};
    CText m_sCopies;
    CEdit m_editCopies;
    CStatic m_stCopies;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;
};
