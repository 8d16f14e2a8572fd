// CFinesReportDlg: the fines report dialog of component 893 (layouts
// "EXINCR"). The user picks a layout and a date range and presses Print;
// the layouts read, through GetDBFile and Retrieve:
//   "BLC"        the temporary table, rebuilt for the range, one row per
//                borrower loan category (a loop visits each once);
//   "MEMTYPE"    the rows of the category the "BLC" loop stands on;
//   "STATISTICS" computes the sums and counts of the fines log in the range
//                and the outstanding ledger entries (no view);
//   the names of Retrieve below, every value a text.
// The temporary table is made when the dialog opens (it ends after "Unable
// to create temporary file" when it cannot be) and erased when it closes.
// UI thread (the base carries the report's questions over to it).
#pragma once

#include "circfiles/FinesReportTable.h"

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>

constexpr UINT IDD_FINESREPORT = 15307;
constexpr int IDC_FINESREPORT_LAYOUT = 1008;
constexpr int IDC_FINESREPORT_PRINT = 1009;
constexpr int IDC_FINESREPORT_ANIMATE = 1010;
constexpr int IDC_FINESREPORT_FROM = 1011;
constexpr int IDC_FINESREPORT_TO = 1012;
constexpr int IDC_FINESREPORT_HELP = 57670;

class CFinesReportDlg : public CReportDlg
{
public:
    CFinesReportDlg(CWnd* pParent, CPermission* pPermission);
    ~CFinesReportDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    // ---- Own virtual operations ---------------------------------------------------
    virtual void BuildMembershipTable();
    virtual void CalculateStatistics();

    // The range a run covers (PreReport reads it from the date edits).
    void SetRange(const CDate& from, const CDate& to) { m_dFrom = from; m_dTo = to; }
    CFinesReportTable* GetTable() const { return m_pTable.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void PostEndDialog() override;

private:
    enum : int
    {
        kMembers,
        kRenewals,
        kOverdue,
        kEditDebit,
        kEditCredit,
        kDeleted,
        kPayments,
        kOutstanding,
        kSums
    };
    void OnUpdateFrom() { m_cFrom.OnUpdate(); }
    void OnUpdateTo() { m_cTo.OnUpdate(); }
    // Finds the row of the pair or appends it; false when it cannot.
    bool SeekOrAppendRow(const CText& strBLC, const CText& strMemtype, const CText& strBLCDesc,
                         const CText& strMemDesc);
    void EraseTables();

    CAnimateCtrl m_cAnimate;
    CReportCombo m_cLayouts;
    CQorButton m_cPrint;
    CDateEdit m_cFrom;
    CDateEdit m_cTo;
    CText m_sCriteria;
    std::unique_ptr<CFinesReportTable> m_pTable;
    std::unique_ptr<CDBViewOuter> m_pRows; // the second view, for "MEMTYPE"
    CDate m_dFrom;
    CDate m_dTo;
    double m_adSums[kSums] = {};
    int m_anCounts[kSums] = {};
};
