// CPricingPage: the Pricing sub-page of the Ordering tab. It shows the
// periodical's issues per year, costs, delivery lead time, ISSN and
// comment, editable while the details dialog edits the periodical, and
// works out the cost per year from the cost per issue. The details dialog
// checks and writes the fields. UI thread; owned by the Ordering tab.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/QorDlg.h"

class CPeriodicalDetailsDlg;

class CPricingPage : public CQorDlg
{
public:
    CPricingPage(CWnd* pParent, CPeriodicalDetailsDlg* pDetails, int nTab, CThumbButton* pButton);

    virtual void Refresh();
    virtual void ShowRecord(long nRecNo, bool bForce);
    virtual void SetControls(int nMode);

    // Cost per year = issues per year x cost per issue, when both are above 0.
    void OnCostChange();

    // The issues per year as a number: the chosen code, else the typed text
    // (selected in the list when it offers it).
    long IssuesPerYear();
    double GetCostPerYear() const { return m_edCostYear.GetAmount(); }
    double GetCostPerIssue() const { return m_edCostIssue.GetAmount(); }
    long GetLeadTime() const { return GetDlgItemText(1020).AllTrim().AsLong(); }
    CText GetISSN() const { return GetDlgItemText(1021); }
    CText GetComment() const { return GetDlgItemText(1019); }
    CPeriodicalFrequencyCombo& GetIssuesCombo() { return m_cbIssues; }
    int GetRefreshCount() const { return m_nRefreshes; }

protected:
    int InitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPeriodicalDetailsDlg* m_pDetails; // not owned
    CCurrencyEdit m_edCostIssue;
    CCurrencyEdit m_edCostYear;
    CPeriodicalFrequencyCombo m_cbIssues;
    CEdit m_edLeadTime;
    CEdit m_edISSN;
    CEdit m_edComment;
    long m_nShownRecNo = 0;
    int m_nRefreshes = 0;
};
