// CBorrowerLimitsPage: the frame's Limits page: textbook hire membership, a
// restrictive loan category with its absolute limit, disk production of
// catalogue records after each loan (immediate flag, data format, locale),
// the sales discount and the restriction of renewals. The page shows and
// edits; the frame's SaveLimitsPage writes the values. UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/CurrencyEdit.h"

class CBorrowerLimitsPage : public CBorrowerDataPage
{
public:
    static constexpr int IDC_LIMIT = 1016;
    static constexpr int IDC_DISCOUNT = 1018;
    static constexpr int IDC_RENEWAL_LIMIT = 1028;
    static constexpr int IDC_IMMEDIATE = 1049;
    static constexpr int IDC_BOOKHIRE = 1050;
    static constexpr int IDC_LIMIT_LABEL = 1077;
    static constexpr int IDC_CATEGORY_LABEL = 1081;
    static constexpr int IDC_DISCOUNT_LABEL = 1082;
    static constexpr int IDC_PERCENT = 1089;
    static constexpr int IDC_CATEGORY = 1100;
    static constexpr int IDC_FORMAT = 1107;
    static constexpr int IDC_RESTRICTIVE_GROUP = 1113;
    static constexpr int IDC_RESTRICT = 1247;
    static constexpr int IDC_LOCALE = 15147;

    CBorrowerLimitsPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerLimitsPage() override;

    virtual void ShowRestrictiveLoan(bool bShow);
    virtual void Refresh();
    void SetEditable(bool bEditable) override;
    // editable and allowed: writable; editable only: disabled; not
    // editable: read-only (a disabled control is enabled again, read-only).
    virtual void SetFieldAccess(CWnd* pControl, bool bEditable, bool bAllowed);

    // What the save writes: the LXFORMAT letter of the chosen data format,
    // the chosen locale and the discount.
    CText GetFormatLetter() const;
    long GetLocale() const { return m_cmbLocale.GetValue(); }
    double GetDiscount() const { return m_editDiscount.GetAmount(); }
    // The data format choice that shows an LXFORMAT letter.
    static int FormatChoice(const CText& strLetter);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void ReadRecord(long nRecNo) override;
    void OnRestrictRenewals();

    CButton m_chkBookHire;
    CButton m_chkImmediate;
    CButton m_chkRestrict;
    CRLCatCombo m_cmbCategory;
    CComboBox m_cmbFormat;
    CLocaleCombo m_cmbLocale;
    CEdit m_editLimit;
    CEdit m_editRenewal;
    CCurrencyEdit m_editDiscount;
    bool m_bForceLayout = true;
};
