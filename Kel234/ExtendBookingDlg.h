// CExtendBookingDlg: asks staff how many working days to extend a booking
// by and for what fee. The fee comes from the contract fee record of the
// borrower's category and the copy's fee rate code (CLContfee); staff may
// change it. OK is enabled only for a positive number of days and a fee
// that is not negative. The days and fee stay 0 unless the dialog ends with
// OK. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LContfee.h"

class CExtendBookingDlg : public CQorDlg
{
public:
    // pszBorrCat, pszFeeRateCode: the fee record's key; nBookingDays: the
    // booking's days (no part in the fee).
    CExtendBookingDlg(const char* pszBorrCat, const char* pszFeeRateCode, long nBookingDays, CWnd* pParent,
                      CPermission* pPermission);
    ~CExtendBookingDlg() override;

    int GetDays() const { return m_nDays; }
    double GetFee() const { return m_dFee; }

    // The fee for nDays days from the fee record fees stands on: with the
    // fee formula setting on, its MOLOAN whatever the days; otherwise
    // MODAYOUT a day plus MORENEW.
    static double ComputeFee(CDBViewOuter& fees, int nDays, bool bFeeFormula);
    // The library's fee formula setting: a true flag or a number other than 0.
    static bool IsFeeFormulaOn();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;
    void OnDaysChange();

private:
    CText m_strBorrCat;
    CText m_strFeeRateCode;
    int m_nDays = 0;     // days entered, set by OK
    double m_dFee = 0;   // the fee, set by OK
    CLContfee m_fees;    // restricted to the two key parts
    CCurrencyEdit m_editFee;
    CEdit m_editDays;
    CButton m_btnOK;
};
