// CLoanWorksheetDlg: the report dialog of the loan activity worksheet
// (template 5, layouts "LASWKR"). The user groups the library's locations
// into up to ten named collections and an eleventh, "Other" one, and picks a
// date range; the layout then asks for "INITIALISEDATA", which counts every
// loan, returned loan and renewal of the range into the worksheet table, one
// row per classification hundred and one column per named collection, with
// totals. The titles are kept in the application parameters (CL5Appl) after
// each run; which location belongs where lasts until the next run.
//
// UI thread. The count runs inside the layout's question, on the dialog's
// thread: it lets waiting messages through every few hundred records, so a
// Cancel click ends it.
#pragma once

#include "ListBoxMemManager.h"
#include "LoanWorksheetTemp.h"
#include "Kel218Ids.h"

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <map>
#include <memory>
#include <string>

class CLoanWorksheetDlg : public CReportDlg
{
public:
    CLoanWorksheetDlg(CWnd* pParent, CPermission* pPermission);
    ~CLoanWorksheetDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    virtual void LoadLocations();
    virtual void LoadColumnNames();
    virtual void MoveLocation(CListBoxMemManager& from, CListBoxMemManager& to);
    virtual void UpdateButtons(int bEnable);
    virtual void AddCollectionToMap(CListBoxMemManager& list, const CText& strTitle,
                                    std::map<std::string, int>& mapColumns, int nColumn);
    virtual void Tally();
    virtual void SaveColumnNames();
    virtual void FillRows();
    virtual void CountLoan(const CText& strClass, int nColumn);
    virtual void ResetList(CListBoxMemManager& list);

    // Collection k (1 to 11): its list and its title.
    CListBoxMemManager& List(int k) { return m_aLists[k - 1]; }
    CListBoxMemManager& Unassigned() { return m_cUnassigned; }
    const CText& Title(int k) const { return m_aTitles[k - 1]; }
    // The title button of collection k.
    void EditTitle(int k);
    // The worksheet table (null when the dialog could not make it).
    CLoanWorksheetTemp* Worksheet() { return m_pWorksheet.get(); }
    int NamedColumns() const { return m_nColumns; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    void OnUpdateFrom() { m_cFrom.OnUpdate(); }
    void OnUpdateTo() { m_cTo.OnUpdate(); }
    void OnCollectionButton(UINT nID);
    // Between records of the count: false when the run is being cancelled.
    bool KeepCounting(long& nRecords);
    void SetGroupCaption(int k);

    CReportCombo m_cReportCombo;
    CAnimateCtrl m_cAnimate;
    CListBoxMemManager m_cUnassigned;
    CListBoxMemManager m_aLists[kCollections];
    CQorButton m_cPrint;
    CDateEdit m_cFrom;
    CDateEdit m_cTo;
    CText m_aTitles[kCollections];
    std::unique_ptr<CLoanWorksheetTemp> m_pWorksheet;
    bool m_bWorksheetMade = false;
    int m_nColumns = 0;
    CText m_strTotalField;
    int m_nHeading = 0;
};
