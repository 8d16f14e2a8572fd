// CReceiveIssueDlg: receives an expected issue of a periodical into copies.
// The Issues tab opens it on one issue (its view standing on the issue);
// the dialog first asks for the first barcode and the number of copies
// (CInitiateReceiveDlg), then shows the details every copy will get,
// prefilled from an earlier copy of the resource and from the subscription.
// Process (OK) runs the receive: the copies, the issue's articles, the
// circulation list report and the automatic circulation, and the issue's
// update (ReceiveIssueProcess.cpp). Modal; UI thread.
#pragma once

#include "IssueResourceView.h"
#include "IssueSeriesView.h"

#include "KelDlg/LookUpCombos.h"
#include "KelDlg/LookUpEdit.h"
#include "QORDB32/Controls.h"
#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LIssues.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LSupplr.h"

#include <set>
#include <vector>

// The barcode the next receive starts with, kept while the program runs.
extern CText g_sNextReceiveBarcode;

class CSystemParameters;

class CReceiveIssueDlg : public CQorDlg
{
public:
    CReceiveIssueDlg(CWnd* pParent, CPermission* pPermission);
    ~CReceiveIssueDlg() override;

    // Before DoModal; each setter returns the value it replaces.
    CText SetTitle(const char* pszTitle);
    CText SetBrlk(const char* pszBrlk);
    // The Issues tab's view, standing on the issue to receive; not owned.
    void SetIssueView(CLIssues* pIssues) { m_pIssues = pIssues; }
    // 'M' missed, 'C' current, 'F' future.
    virtual void SetIssueKind(char chKind);
    // Enables the entries after a run (true), or only Process, Cancel and
    // Change (false).
    virtual void EnableControls(bool bEnable);

    // What the dialog holds, for whoever checks it.
    const CText& GetFirstBarcode() const { return m_sFirstBarcode; }
    const CText& GetNumber() const { return m_sNumber; }
    const CText& GetAccession() const { return m_sAccession; }
    const CText& GetBrlk() const { return m_sBrlk; }
    long GetRemaining() const { return m_nRemaining; }
    bool IsBookHire() const { return m_bBookHire; }
    // The barcodes the last run gave its copies, in order.
    const std::vector<CText>& GetAssignedBarcodes() const { return m_aAssigned; }

protected:
    int InitDialog() override;
    void PostInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Process: the receive run.
    void OnOK() override;

    void OnChange();
    void OnLoanCategory();

private:
    // ---- the run (ReceiveIssueProcess.cpp) ----
    // Process: the run, then the end step (also after an exception, which
    // is reported).
    void Process();
    // The run up to the end step; returns where it stops.
    void Run();
    // Writes up to nNumber copies; the count written. Stops early on Cancel,
    // Abort, or a copy that cannot be written (with a message).
    long WriteCopies(long nNumber, const CDate& issueDate, CSystemParameters& params);
    void LinkArticles(const CDate& issueDate);
    // Writes the copies still expected back into the issue, or deletes it
    // when none are left; the issue the missing walk starts at (0 none).
    long UpdateIssue();
    // Marks the issues missing from nStart back to the first one missing.
    void MarkMissing(long nStart);
    bool HasRoutingEntry();
    void ShowCirculationReport(const CText& strMessage, bool bWithBarcodes);
    void RunAutomaticCirculation();

    CText BoxText(int nID) const { return GetDlgItemText(nID); }
    CDate BoxDate(int nID) const;
    void ReadControls();
    void ShowDefaults();
    CText CostFor(double fFallback);

    CLIssues* m_pIssues = nullptr;  // the Issues tab's; not owned

    CText m_sTitle;
    CText m_sBrlk;
    char m_chIssueKind = 'C';
    CText m_sIssueText;
    CText m_sFirstBarcode;
    CText m_sNumber;
    CText m_sAccession;
    CText m_sClassification;
    CText m_sSuffix;
    CText m_sIssueDesc;
    long m_nCopyNo = 0;
    CText m_sDissection;
    CText m_sInvoice;
    CText m_sItemCode;
    CText m_sOrderNo;
    bool m_bBookHire = false;
    long m_nRemaining = 0;      // copies still expected
    bool m_bClose = false;      // the run completed: the dialog closes
    std::vector<CText> m_aAssigned;
    std::set<long> m_setArticles;  // record numbers of the articles to link
    CText m_sNextBarcode;

    CLocnCombo m_cbLocation;
    CALUCodesCombo m_cbStatus{'J'};
    CRLCatCombo m_cbLoanCat;
    CSubdisCombo m_cbDissection;
    CLookUpEdit m_edSupplier;
    CCurrencyEdit m_edCost;
    CCurrencyEdit m_edSellPrice;
    CDateEdit m_edAccessioned;
    CDateEdit m_edMissing;
    CDateEdit m_edOrderDate;
    CDateEdit m_edInvoiceDate;

    // The dialog's views; owned.
    CSuppCode m_suppCode;
    CSuppName m_suppName;
    CCopyBRLK m_copyBRLK;
    CCopyBarcode m_copyBarcode;
    CIssueResourceView m_resource;
    CIssueResourceView m_resource2;
    CPeriodCode m_period;
    CIssueSeriesView m_series;
    CLPercirc m_lists;
    CLPercirc m_lists2;
    CArticleBRLK m_articles;
};
