// CIncomingRptDlg: the incoming resource registration (template 8401,
// layouts "INCRER"). PreReport walks the copies in barcode order and builds
// one line per acquisition batch (optionally a range of batch numbers) in
// the batch table, which the layouts read as "INCOMINGRESOURCE": the
// batch's date and invoice (of its copy with the highest reference number,
// or of its first copy when none has one), its copies, first and last
// reference numbers, cost and copies per class. PreReport shows the wait
// cursor for the pass; every way out of the run ends it again. UI thread.
#pragma once

#include "ClassStatistics.h"

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/QorButton.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CIncomingTempView;

class CIncomingRptDlg : public CReportDlg
{
public:
    CIncomingRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CIncomingRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    // A new row for the batch, every accumulator empty; its row number.
    virtual int AddBatch(const char* pszBatch);
    // Adds 1 to the row's count of the class's letter (upper-cased); a first
    // character outside the letters adds nothing.
    virtual void CountClass(int nRow, const char* pszClass);
    // The bucket CountClass counts a class in; -1 for none.
    static int ClassBucket(const char* pszClass);

    CIncomingTempView* GetTable() { return m_pTable.get(); }
    size_t GetBatchCount() const { return m_mapRows.size(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    // One batch's line as the pass builds it.
    struct SBatchRow
    {
        CText strDate;      // accession date, the display form
        CText strInvoice;
        CText strFirstRef;
        CText strLastRef;
        long nCount = 0;
        double fCost = 0;
        std::vector<long> aClasses = std::vector<long>(kClassCount, 0);
    };

    void OnGroupClicked() { m_range.Enable(true); }
    // The table, the map and the rows emptied, the wait cursor ended.
    bool RefuseRun();
    void EmptyRows();
    CText EditText(const CEdit& edit) const;

    CReportCombo m_cReportCombo;
    CQorButton m_cOK;
    CAnimateCtrl m_cAnimate;
    CButton m_cAll, m_cRange;
    CStatic m_cFromLabel, m_cToLabel;
    CEdit m_cFrom, m_cTo;
    SRangeGroup m_range;
    std::unique_ptr<CIncomingTempView> m_pTable;  // from InitDialog to the dialog's end
    std::map<std::string, int> m_mapRows;         // batch number to row
    std::vector<SBatchRow> m_vecRows;
};
