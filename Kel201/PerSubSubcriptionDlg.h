// CPerSubSubcriptionDlg: the Subscriptions sub-page of the Ordering tab. It
// keeps the current periodical's subscriptions, one at a time with a find
// list: who a subscription is for and who pays, copies, cost, start and
// renewal, and its flags. The details dialog hands it its Add, Delete and
// Edit/Save buttons while it is shown; the page sets those buttons through
// the details dialog (with their rights). A new subscription takes the
// smallest free number 00 to 99 under the subscription table's logical
// lock. UI thread; owned by the Ordering tab.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/LookUpCombos.h"
#include "KelDlg/LookUpEdit.h"
#include "QORDB32/Controls.h"
#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LPersub.h"

class CPeriodicalDetailsDlg;

class CPerSubSubcriptionDlg : public CFileMainDlg
{
public:
    CPerSubSubcriptionDlg(CWnd* pParent, CPeriodicalDetailsDlg* pDetails, int nTab, CThumbButton* pButton);
    ~CPerSubSubcriptionDlg() override;

    // ---- CFileMainDlg ----
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    int ValidRecord() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    int PreDelete() override;
    void EnableBrowse(bool bEnable) override;

    // ---- own ----
    virtual void ProRateCost();
    virtual void OnAddItem();
    virtual void OnDeleteItem();
    virtual void OnEditSaveItem();
    virtual void ShowPeriodical(const char* pszPerCode, bool bForce);
    virtual void ChoosePaymentOption();

    // Control events.
    void OnPayBorrower();
    void OnPayDepartment();
    void OnPayDissection();
    void OnPayGift();
    void OnStartDateLeft();
    void OnStartLengthLeft();
    void OnRenewalDateLeft();

    long GetCurrentSubscription() const { return m_nCurrentSubscription; }
    const CText& GetShownPerCode() const { return m_strShown; }

protected:
    int InitDialog() override;
    void PostInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CDate BoxDate(int nID) const;
    int BoxNumber(int nID) const;
    CText LogTitle() const;
    // A field of the subscriptions' periodical; empty when none is shown.
    CText PeriodicalField(const char* pszField) const;
    void Refusal(UINT nTextID, int nFocusID);
    void SetCheck(int nID, bool bChecked, bool bEnabled);
    void StartDateAlternative(const CDate& start);

    CPeriodicalDetailsDlg* m_pDetails; // not owned

    CEdit m_edDesc;
    CEdit m_edCopies;
    CCurrencyEdit m_edCost;
    CDateEdit m_edStart;
    CEdit m_edUnits;
    CLengthCombo m_cbLength;
    CDateEdit m_edRenewal;
    CEdit m_edRenewUnits;
    CLengthCombo m_cbRenewLength;
    CLookUpEdit m_edBorrower;
    CRollDepartmentCombo m_cbRollClass;
    CSubdisCombo m_cbDissection;
    CEdit m_edGift;

    CLPersub m_persub;        // index 0
    CLPersub m_findPersub;    // the find list's
    CBorrName m_borrName;
    CBorrBarcode m_borrBarcode;

    CText m_strShown = CText("||||||");
    long m_nCurrentSubscription = -1;
    bool m_bChoosing = false;  // ChoosePaymentOption is setting the radios
};
