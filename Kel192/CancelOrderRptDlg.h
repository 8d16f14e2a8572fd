// CCancelOrderRptDlg: the dialog (template 19203) that the cancelled orders
// (mode 2, layouts "CANCOR") and the ordering statistics (mode 1, layouts
// "ORDSTR") share. The user picks a layout and either all order dates or a
// range of them.
//
// Cancelled orders: the layouts walk the cancelled order items of the range
// ("CANCELEDORDERS"); afterwards the user may purge the printed items, which
// are deleted in one transaction, each under its record lock and change
// log; an item held elsewhere stays.
// Ordering statistics: the layouts ask for "CLASSIFICATION_CHINA", which
// fills LCS_1193.D from the order history of the range (one row per class
// letter and a total row, with the shares), and walk it as "CLASS_DATA".
//
// The dialog opens the cancelled order items itself and creates LCS_1193.D
// when it opens; a failure there reaches the dialog base, which reports it
// and ends the dialog. UI thread.
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>

class CCanOrdRange;
class CClassStatView;

class CCancelOrderRptDlg : public CReportDlg
{
public:
    // nMode: 1 the ordering statistics, 2 the cancelled orders.
    CCancelOrderRptDlg(CWnd* pParent, CPermission* pPermission, int nMode);
    ~CCancelOrderRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    // Empties view and fills it from "ORDHISTDATE" as PreReport bounded it:
    // per class letter the titles (a run of records of one title counts
    // once), the copies (QUANTITY) and the cost (COST as the history keeps
    // it, which is already the whole cost of the order line), then each
    // row's share of the total row. Leaves view on no particular row.
    virtual void FillClassStatistics(CClassStatView& view);

    void OnAll();
    void OnRange();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnUpdateFrom() { m_cFrom.OnUpdate(); }
    void OnUpdateTo() { m_cTo.OnUpdate(); }
    void EnableDates(bool bEnable);
    // Deletes the cancelled items the view lets through; see the file header.
    void PurgePrinted();

    int m_nMode;                 // 1 statistics, 2 cancelled orders
    CReportCombo m_cReportCombo;
    CButton m_cAll;
    CButton m_cRange;
    CAnimateCtrl m_cAnimate;
    CStatic m_cFromLabel;
    CStatic m_cToLabel;
    CDateEdit m_cFrom;
    CDateEdit m_cTo;
    CQorButton m_cPrint;
    int m_nScope = -1;           // radio index: 0 All, 1 Range, -1 none chosen
    CText m_strCriteria;         // "CRITERIA"; empty for all dates
    CDate m_dateFrom;
    CDate m_dateTo;
    std::unique_ptr<CCanOrdRange> m_pCancelled;
    std::unique_ptr<CClassStatView> m_pClassStat;
};
