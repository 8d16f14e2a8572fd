// CImportReportDlg: the small dialog that offers the error report when the
// import circulation dialog closes with rows in its error table. Print runs
// the layout REMOTR01 (the layout path "RZEMAR\REMOTR01.ZMT" in place of a
// prefix: no format to choose) over the rows, as the view
// "REMOTECIRCULATION", with "SESSIONDATE" the date of the transactions, and
// closes the dialog; "No Print" closes it without printing. Modal, on the UI
// thread; the error table stays the import dialog's.
#pragma once

#include "KelDlg/ReportDlg.h"
#include "QORDB32/QorButton.h"

class CLRecirc;

constexpr UINT IDD_IMPORT_REPORT = 5802;
constexpr int IDC_IMPORT_REPORT_PRINT = 5813;
constexpr int IDC_IMPORT_REPORT_REASON = 5814;
constexpr int IDC_IMPORT_REPORT_HELP = 57670;

class CImportReportDlg : public CReportDlg
{
public:
    CImportReportDlg(CWnd* pParent, CPermission* pPermission, const char* pszLayoutFile);
    ~CImportReportDlg() override;

    // The error table to report; not owned.
    virtual void SetView(CLRecirc* pErrors) { m_pErrors = pErrors; }
    virtual void SetReason(const char* pszReason) { m_sReason = pszReason ? pszReason : ""; }
    virtual void SetDate(const char* pszDate) { m_sDate = pszDate ? pszDate : ""; }

    // The base's views; "REMOTECIRCULATION" the error table.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    // "SESSIONDATE" the date; other names as the base answers.
    CText Retrieve(const char* pszName) override;

    CQorButton m_btnPrint;
    CStatic m_stReason;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    // The base's, then the dialog closes: the report has been printed.
    void PostReport() override;

private:
    CText m_sReason;
    CText m_sDate;
    CLRecirc* m_pErrors = nullptr; // not owned
};
