// CPerSubs: the Ordering tab of the periodical details dialog, a container
// of two sub-pages behind thumb buttons: Pricing (1089), shown first, and
// Subscriptions (1090). The details dialog tells it about the current
// periodical; it tells the shown sub-page. UI thread; owned by the details
// dialog.
#pragma once

#include "TabPage.h"

#include "QORDB32/QorDlg.h"
#include "QORDB32/ThumbButton.h"
#include "QORDB32/ThumbTab.h"

class CPricingPage;
class CPerSubSubcriptionDlg;

class CPerSubs : public CQorDlg, public IPeriodicalPage
{
public:
    CPerSubs(CPeriodicalDetailsDlg* pParent, int nTab, CThumbButton* pButton);
    ~CPerSubs() override;

    // ---- the tab contract ----
    void ShowRecord(long nRecNo, bool bForce) override;
    void ShowPeriodical(const char* pszPerCode, bool bForce) override {}
    void SetControls(int nMode) override;
    void OnAddItem() override;
    void OnDeleteItem() override;
    void OnEditSaveItem() override;

    virtual void Refresh();
    void OnSubPage(UINT nID);

    int GetShownSubPage() const { return m_nShown; }
    CPricingPage* GetPricingPage() const { return m_pPricing; }
    CPerSubSubcriptionDlg* GetSubscriptionsPage() const { return m_pSubscriptions; }

protected:
    int InitDialog() override;
    void PostInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    long CurrentRecNo() const;

    CPeriodicalDetailsDlg* m_pDetails; // the parent; not owned
    CThumbButton m_btnPricing;
    CThumbButton m_btnSubscriptions;
    CThumbTab m_tab;
    CPricingPage* m_pPricing = nullptr;                 // owned
    CPerSubSubcriptionDlg* m_pSubscriptions = nullptr;  // owned
    int m_nShown = 1089;
    long m_nShownRecNo = -2;
};
