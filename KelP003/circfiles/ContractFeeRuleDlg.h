// CContractFeeRuleDlg: the contract fee rules of one borrower loan category
// (CLContfee), one per contract fee resource category: the amounts of a
// booking and, where the library prices bookings by formula, the day bands
// the operator writes ("7:F,14:F*2,15+:F*3") with the expression they
// translate into (TranslateUserFormula), both stored. Opened modally by the
// borrower loan category file while that category's record is locked.
// UI thread; owns its views.
#pragma once

#include "circfiles/CodeFileDlg.h"

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/CurrencyEdit.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LContfee.h"
#include "VUMAX32/LLucodes.h"

class CContractFeeRuleDlg : public CCodeFileDlg
{
public:
    enum : UINT
    {
        IDD = 15508,
        IDD_FIND = 15509,
    };
    enum : int
    {
        IDC_CFRC = 1001,
        IDC_LOAN = 1000,
        IDC_RENEW = 1139,
        IDC_DAYOUT = 1140,
        IDC_DAYLATE = 1141,
        IDC_DAYEARLY = 1142,
        IDC_DAYEARLY_LABEL = 1003,
        IDC_FORMULA = 1143,
        IDC_FORMULA_LABEL = 1002,
    };

    CContractFeeRuleDlg(CWnd* pParent, const char* pszBorrCat, CPermission* pPermission);
    ~CContractFeeRuleDlg() override;

    // The expression of a band text: bands "days:expression" joined by ","
    // become nested IIF(D<=days,expression,...), the last expression once
    // more as the final value, unless a band holding "+" closes the list
    // with its expression. Days rise from band to band; a days part holds
    // only digits, "." and "+", an expression only digits and ".FD+-*/".
    // Empty for an invalid text; text after a closing band is ignored.
    static CText TranslateUserFormula(const char* pszBands);

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    int ValidRecord() override;
    void Save() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    void PostAdd() override;
    int PreDelete() override;
    void EnableBrowse(bool) override {}
    void EnableFields(bool bEditing);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    CText m_strBorrCat;
    CText m_strFormula;  // the translation ValidRecord made for Save
    CALUCodes m_codes{'A'};
    CLBorrCat m_borrCat; // restricted to the category
    CLContfee m_fees;    // restricted to the category; the index view
    CCurrencyEdit m_editLoan;
    CCurrencyEdit m_editRenew;
    CCurrencyEdit m_editDayOut;
    CCurrencyEdit m_editDayLate;
    CCurrencyEdit m_editDayEarly;
};

// The add dialog of the contract fee rules: the contract fee resource
// category of the new rule, chosen from a list.
class CAddContractRuleDlg : public CAddListCodeDlg<CALUCodesCombo>
{
public:
    enum : UINT { IDD = 15507 };
    explicit CAddContractRuleDlg(CWnd* pParent);
};
