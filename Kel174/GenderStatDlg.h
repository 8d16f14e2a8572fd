// CGenderStatDlg: the report dialog of the loan statistics by gender
// (template 17400, layouts "GSTATR"). The user picks a layout, the dates
// lent (From, To), loans and/or renewals and all or only numeric
// classifications; Print stays off until the choice is complete (Check).
//
// The layouts loop over "GENDER" (one record per gender) and, within it,
// over "CLASSIFICATION" (that gender's classification rows), and print
// "CRITERIA", "GENDER_DESC" and the year headings "SCHYEAR_1" to
// "SCHYEAR_18". Asking for "GENDER" counts (BuildStatistics,
// GenderStatCount.cpp): the scholastic years of all borrowers become the
// columns, and every loan (by LENT), returned loan (by SENT) and renewal
// (by RENEWDATE) in the range counts in its borrower's gender, year column
// and classification group. Every count starts from an empty table.
//
// UI thread. The count reads whole tables on the dialog's thread while the
// printer waits; it checks the abort flag at every record and lets waiting
// messages through every few hundred records, so Cancel stops it.
#pragma once

#include "CopyClassReader.h"
#include "SortedStringArray.h"

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CGenderStatTemp;

class CGenderStatDlg : public CReportDlg
{
public:
    CGenderStatDlg(CWnd* pParent, CPermission* pPermission);
    ~CGenderStatDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    // The registered views; "GENDER" counts and answers the reading view,
    // one record per gender; "CLASSIFICATION" the writing view kept to the
    // reading view's gender; null for another name.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    // "CRITERIA", "GENDER_DESC", "SCHYEAR_" and a column number; every
    // other name the base's.
    CText Retrieve(const char* pszName) override;

    // ---- The count (GenderStatCount.cpp) ------------------------------------------
    void BuildStatistics();
    // The year key of a scholastic year: blanks for none, digits aligned
    // right, anything else left, nWidth characters.
    CText PadYear(const char* pszYear, int nWidth);
    void AddClassRows(const char* pszGroup);
    void EnsureClassRows(const char* pszGroup);
    void CountLoans();
    void CountLoanHistory();
    void CountLoan(const char* pszCopyBarcode, const char* pszBorrower, CDBViewOuter* pRecord);

    const CSortedStringArray& GetYears() const { return m_aYears; }
    CGenderStatTemp* GetWritingView() { return m_pWrite.get(); }
    CGenderStatTemp* GetReadingView() { return m_pRead.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    void OnUpdateFrom() { m_cFrom.OnUpdate(); }
    void OnUpdateTo() { m_cTo.OnUpdate(); }
    bool IsChecked(int nID) const { return IsDlgButtonChecked(nID) == BST_CHECKED; }
    bool AllClasses() const { return m_cClasses.GetCurSel() == 0; }
    // Between records of a scan: false when the run is being cancelled;
    // lets waiting messages through every few hundred records.
    bool KeepScanning(long& nRecords);
    CDate From() const;
    CDate To() const;

    CButton m_cRenewals;
    CButton m_cLoans;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CReportCombo m_cReportCombo;
    CDateEdit m_cTo;
    CDateEdit m_cFrom;
    CComboBox m_cClasses;
    CSortedStringArray m_aYears;
    std::unique_ptr<CGenderStatTemp> m_pWrite;
    std::unique_ptr<CGenderStatTemp> m_pRead;
    bool m_bTableMade = false;
    // The range of the scan under way.
    CDate m_dFrom;
    CDate m_dTo;

    // What a count reads once, not once a loan: a copy's group by barcode
    // (a seek a copy for the first copies, then one walk of the copies for
    // the rest, by key), a borrower's gender and year column by barcode
    // (from the walk of the borrowers that finds the years, by key), whether
    // the row of a gender and group is there; and the loans counted per row
    // and year column, added to the table when the scans end (WriteCounts).
    static constexpr int kNotCounted = -1;  // a copy whose class counts nowhere; an unknown borrower
    struct SBorrowerYear
    {
        bool bFound = false;
        CText strYear;
        CText strSex;
    };
    struct SBorrowerCell
    {
        int nSex = kNotCounted;  // into m_aSexes
        int nColumn = kNotCounted;
    };
    struct SRowCounts
    {
        char cState = 0;  // 0 not sought yet, 1 the row is there, 2 it is not
        std::vector<long> aCounts;
    };
    // The group of a copy's class (kNotCounted: not counted), by index into m_aGroups.
    int GroupOfClass(const CText& strClass);
    SBorrowerCell BorrowerCell(const char* pszBorrower);
    CCopyClassReader m_copyClasses;  // each copy's group, read once a count
    std::unordered_map<std::string, SBorrowerCell> m_mapBorrowers;
    std::unordered_map<std::string, SBorrowerYear> m_mapBorrowerKeys;  // the walk's, by key
    std::vector<std::string> m_aGroups;
    std::vector<char> m_aGroupsMade;  // by group: its rows are made
    std::vector<std::string> m_aSexes;
    std::vector<std::vector<SRowCounts>> m_aRows;  // by gender, then group
    std::map<std::pair<std::string, std::string>, std::vector<long>> m_mapCounts;
    void WriteCounts();
};
