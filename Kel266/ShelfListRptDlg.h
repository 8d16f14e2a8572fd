// CShelfListRptDlg: the report dialog of the shelf list (layouts "SHELFR"):
// the library's copies in call-number order ("SHELFLIST"), limited by a
// call-number range (the base's group), by GMDs, to titles with parts, by
// the date a copy was received and by an accession-number range; the
// three ranges each have their All and Range choice, and Print waits for a
// format and the three choices. Besides "SHELFLIST" the layouts may ask
// for listings derived from it (GetDBFile): "PARTITEM", the parts of the
// current title; "SHELFLIST_UNIQUE", one copy per location; "BARCODE", the
// copies of the current location by barcode (outside the call-number range
// too); "SHELFLIST_CLASSN_ORDER", the listed copies in classification
// order; "PERIODICALS", the listed periodical copies by title and issue
// date. "CRITERIA" describes the restrictions, one line each. UI thread,
// except during a run: PreReport fixes the answers that read the controls
// ("CRITERIA", "PREFIX", "LAYOUT"), and the printer's threads ask for the
// listings and answers without waiting on this thread.
#pragma once

#include "KelDlg/CallRangeDlg.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>
#include <vector>

class CShelfClassTempView;
class CShelfListCopyView;
class CShelfListTempView;

class CShelfListRptDlg : public CCallRangeDlg
{
public:
    CShelfListRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CShelfListRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    // The group of the accession numbers (dates received) and, with Range
    // chosen, its edits.
    virtual void EnableAccessionRange(int bEnable);
    virtual void EnableDateRange(int bEnable);

    const std::vector<CText>& GetGmdCodes() const { return m_vecGmdCodes; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    void OnRefnoAll() { EnableAccessionRange(1); }
    void OnRefnoRange();
    void OnDateAll() { EnableDateRange(1); }
    void OnDateRange();
    void OnUpdateDateFrom() { m_cDateFrom.OnUpdate(); }
    void OnUpdateDateTo() { m_cDateTo.OnUpdate(); }
    CShelfListCopyView* GetCopies(bool bExtract);
    // Empties the listing table when it holds records.
    void EmptyList();
    void Enable(int nID, bool bEnable);

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CListBox m_cGmdList;
    CButton m_cWithParts;
    CDateEdit m_cDateFrom;
    CDateEdit m_cDateTo;
    CEdit m_cRefnoFrom;
    CEdit m_cRefnoTo;

    int m_nCallChoice = -1;   // -1 none, 0 All, 1 Range
    int m_nRefnoChoice = -1;
    int m_nDateChoice = -1;
    std::vector<CText> m_vecGmdCodes;
    CText m_strGmdCriteria;
    std::unique_ptr<CShelfListTempView> m_pList;
    bool m_bListHolds = false;  // m_pList may hold records of an earlier listing
    std::unique_ptr<CShelfClassTempView> m_pClass;
};
