// CRangeReportDlg: a report dialog with the range groups (ReportRanges.h):
// the fine statistics and the loan statistics by classification and by
// borrower. It holds the format list, Print, the animation and the ranges,
// and answers "CRITERIA" with the ranges' restrictions text. After a run
// the format choice and the ranges are cleared.
//
// CRangeScanRptDlg: such a dialog whose run first gathers its figures by
// reading whole tables on the dialog's thread (the loan statistics). The
// gathering (Gather) checks the abort flag at every record and lets
// waiting messages through every few hundred records (KeepScanning), so
// Cancel stops it and nothing is printed. The wait cursor shown by
// PreReport is ended by PostReport, or by PreReport itself on every way out
// that does not reach PostReport.
//
// CRangeReportTemplateReg registers such a dialog's template: the format
// and output lists and the animation, the range groups, then Print, Clear,
// Cancel and Help. UI thread.
#pragma once

#include "ReportRangeTemplate.h"
#include "ReportRanges.h"

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/QorButton.h"

// The dialog's own controls, under these ids in every such template.
constexpr int IDC_RANGE_FORMAT = 1022;
constexpr int IDC_RANGE_PRINT = 1000;
constexpr int IDC_RANGE_ANIMATE = 1001;
constexpr int IDC_RANGE_HELP = 57670;

class CRangeReportTemplateReg : public CReportRangeTemplateReg
{
public:
    CRangeReportTemplateReg(UINT nID, const char* pszCaption, const char* pszDateGroup);
};

class CRangeReportDlg : public CReportDlg
{
public:
    // texts, pTexts: the titles of the restrictions text (CReportRanges).
    CRangeReportDlg(UINT nIDTemplate, CWnd* pParent, const char* pszPrefix, CPermission* pPermission,
                    const CReportRanges::STexts& texts, const CStringTable* pTexts);
    ~CRangeReportDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    void PostReport() override;
    // "CRITERIA": the ranges' restrictions text; any other name the base's.
    CText Retrieve(const char* pszName) override;

    // Empties the eight restriction fields; the format choice stays.
    void OnClear();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The base's, then the Print button's icon.
    int InitDialog() override;
    void SetPrintIcon();

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CReportRanges m_ranges;

private:
    void OnUpdateDateFrom() { m_ranges.DateFrom().OnUpdate(); }
    void OnUpdateDateTo() { m_ranges.DateTo().OnUpdate(); }
};

class CRangeScanRptDlg : public CRangeReportDlg
{
public:
    using CRangeReportDlg::CRangeReportDlg;

    bool PreReport() override;
    void PostReport() override;

protected:
    // The figures of a run; false when the run was cancelled.
    virtual bool Gather() = 0;
    // Between records of a scan: false when the run is being cancelled.
    bool KeepScanning(long& nRecords);
};
