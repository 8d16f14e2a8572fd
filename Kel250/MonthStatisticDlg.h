// CMonthStatisticDlg: the report dialog of the monthly loan statistics
// (template 25000, or 25001 in the build with flag 0x20; layouts "MSTATR").
// The user picks a layout, a period of one to twelve months, all or only
// numeric classifications, loans and/or renewals, the borrower types, and
// optionally a scholastic-year range and a sex; Print stays off until the
// choice is complete (Check).
//
// The layouts loop over "MONTHYEAR" and, within each month, over
// "CLASSIFICATION" (MonthView.h, MonthStatisticView.h), and print
// "CRITERIA" and "INCLUDING". Asking for "MONTHYEAR" builds the statistics
// (BuildStatistics, MonthStatisticCount.cpp): the months of the period, each
// with the rows "000" to "900" and every other classification met, counted
// from the loan table (loans, by LENT) and the loan history (returned loans
// by SENT, renewals by RENEWDATE). Every build starts from an empty month
// list. After a run the inputs go back to their defaults, except the period
// and the classification mode, and the months are discarded.
//
// The short template (25001) has no borrower-type boxes and hides the
// scholastic-year and sex groups: there every type counts as chosen.
//
// UI thread. The build reads whole tables on the dialog's thread while the
// printer waits; it checks the abort flag at every record and lets waiting
// messages through after its first few hundred records, then every few
// hundredths of a second, so Cancel stops it.
#pragma once

#include "CopyClassReader.h"
#include "FixedKeyTable.h"
#include "MonthStatistic.h"
#include "MonthStatisticClassif.h"
#include "SortedObArray.h"

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorButton.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CBorrBarcode;
class CMonthStatisticView;
class CMonthView;

class CMonthStatisticDlg : public CReportDlg
{
public:
    // nIDTemplate: 25000 or 25001 (C250Component::DialogTemplate).
    CMonthStatisticDlg(UINT nIDTemplate, CWnd* pParent, CPermission* pPermission);
    ~CMonthStatisticDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    // The registered views; "MONTHYEAR" builds the statistics and answers
    // the month table, "CLASSIFICATION" the statistics table set to the
    // month the month table stands on; null for another name.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    // "CRITERIA" and "INCLUDING"; every other name the base's.
    CText Retrieve(const char* pszName) override;

    // ---- The build (MonthStatisticCount.cpp) ----------------------------------
    virtual CDBViewOuter* BuildStatistics();
    // The months of the period, each with the rows "000" to "900"; the
    // period's first and last day.
    virtual void MakeMonths();
    virtual void CountLoans();
    // fnMeanwhile, when given, is called once on this thread while the
    // history is read (or after, when the read gave nothing to wait for),
    // before any history record is counted.
    virtual void CountLoanHistory(const std::function<void()>& fnMeanwhile = {});
    virtual CDBViewOuter* SelectMonthClassifications();
    // (To month - From month) + 12 x (To year - From year) + 1.
    virtual int GetMonthCount();
    // The group a copy counts under; empty when it does not count.
    virtual CText GetClassification(const char* pszCopyBarcode);
    virtual bool IsInPeriod(const CDate& date);
    virtual void CountIssue(const CText& strClassification, const CDate& date, const char* pszCopyBarcode);
    virtual void AddClassificationToMonths(const char* pszName);
    virtual CDBViewOuter* FillViews();
    virtual bool IsBorrowerIncluded(const char* pszBorrower, const char* pszSex, const char* pszYear,
                                    const char* pszType);
    // Digits padded on the left to 10; other texts by sort order, cut to
    // nLength (-1: the whole trimmed text).
    virtual CText GetSortKey(const char* pszText, int nLength);

    // ---- Handlers -----------------------------------------------------------------
    void OnScholasticAll();
    void OnScholasticSelect();
    void OnSexAll();
    void OnSexSelect();
    void OnStudent();

    // The months of the last build (empty after a run).
    const CSortedObArray<CMonthStatistic>& GetMonths() const { return m_aMonths; }
    CMonthView* GetMonthView() { return m_pMonthView.get(); }
    CMonthStatisticView* GetStatisticView() { return m_pStatView.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    // The template holds the borrower-type boxes (25000).
    bool HasTypes() const { return m_bTypes; }
    bool IsChecked(int nID) const;
    bool IsVisible(int nID) const;
    void Enable(std::initializer_list<int> ids, bool bEnable);
    // A borrower-type box is checked; every type is in the short template.
    bool IsTypeChecked(int nID) const;
    // The number of months of the period in the lists; the month (1-12)
    // and year of a month list and a year list.
    int MonthOf(const CComboBox& list) const;
    int YearOf(const CComboBox& list) const;
    // The entry chosen in the sex list; empty when none.
    CText ChosenSex() const;
    // A borrower met by a build: the kind (INTEXT), and whether the
    // borrower counts where no restriction needs the record's own fields.
    struct SBorrower
    {
        CText strKind;
        bool bIncluded = false;
    };
    // A classification met by a build, and its row in each month of the
    // period (by month from the first) once it has been counted.
    struct SClassRows
    {
        CText strName;
        std::vector<CMonthStatisticClassif*> aByMonth;
    };
    // What counting a record reads of it: the copy's barcode without
    // surrounding blanks, the borrower's code at full width, and (only
    // when the build restricts by them) the record's sex and school year.
    struct SRecordFields
    {
        CText strBarcode;
        CText strBorrower;
        CText strSex;
        CText strYear;
    };
    // A history record that counts, kept by the part that read it: its
    // texts as read, one after the other in the part's pool from nText.
    struct SHistoryHit
    {
        long nRecNo = 0;
        CDate date;
        size_t nText = 0;
        uint16_t anLengths[4] = {};  // barcode, borrower, sex, school year
    };
    struct SHistoryPart
    {
        std::vector<SHistoryHit> aHits;
        std::string strTexts;
    };
    // The history walked record by record, for a history view of a class
    // of its own.
    void WalkLoanHistory(CDBViewOuter& history, bool bLoans, bool bRenewals);
    // Steps 2 and 3 of counting a loan or history record on date.
    void CountRecord(CDBViewOuter& view, const CDate& date);
    // The same for fields read of view's record nRecNo (-1: the record view
    // stands on); view is moved there only for a link it must follow.
    void CountRecord(CDBViewOuter& view, long nRecNo, const SRecordFields& fields, const CDate& date);
    // The kind (INTEXT) of the borrower of view's record, strCode at full
    // width, met for the first time in the build: the record's link to the
    // borrower for the first kBorrowersSoughtBeforeWalk borrowers; after
    // that the build is meeting most of the borrowers, and the kinds of all
    // of them are read in one walk of m_pBorrowers (which moves it), which
    // costs about what that many seeks do. Empty for a borrower not on file.
    CText BorrowerKind(CDBViewOuter& view, const CText& strCode);
    // Reads every borrower's kind into m_borrowerKinds; false when stopped.
    bool ReadBorrowerKinds();
    // The index into m_aClassRows of the group a copy's class counts under
    // in this build (-1: not counted); the class is none for a copy not on
    // file.
    int ClassificationIndex(const std::optional<CText>& strCopyClass);
    // CountIssue by index: one more in the classification's row of date's
    // month, for the kind pszKind names.
    void CountCopyIssue(int nClassification, const CDate& date, const char* pszKind);
    // The group a copy's class counts under (GetClassification); the class
    // is none for a copy not on file.
    static CText ClassificationOf(const std::optional<CText>& strCopyClass, bool bNumeric);
    // Between records of a scan: false when the run is being cancelled;
    // lets waiting messages through after the first few hundred records of
    // a build, then every few hundredths of a second.
    bool KeepScanning(long& nRecords);
    std::chrono::steady_clock::time_point m_nextPump;  // the next look at the queue, not before

    bool m_bTypes;

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CStatic m_cInfoIcon;
    CComboBox m_cFromMonth;
    CComboBox m_cFromYear;
    CComboBox m_cToMonth;
    CComboBox m_cToYear;
    CComboBox m_cClasses;
    CButton m_cStudent;
    CButton m_cStaff;
    CButton m_cExternal;
    CButton m_cInstitution;
    CStatic m_cYearFromLabel;
    CEdit m_cYearFrom;
    CStatic m_cYearToLabel;
    CEdit m_cYearTo;
    CStatic m_cSexLabel;
    CComboBox m_cSex;
    CButton m_cLoans;
    CButton m_cRenewals;
    int m_nSex = -1;   // sex All 0, Select 1, neither -1
    int m_nYear = -1;  // scholastic year All 0, Select 1, neither -1

    // ---- The statistics -------------------------------------------------------------
    CSortedObArray<CMonthStatistic> m_aMonths;
    std::set<CText> m_setClassifications;  // met in the current build
    CDBViewOuter* m_pCopyView = nullptr;   // "COPYBARCODE", the base's
    // Each copy's classification, by index into m_aClassRows, read once a
    // build: a copy lent many times is read once.
    CCopyClassReader m_copyClasses;
    // The borrowers the build has met, by barcode at full width: a
    // borrower with many loans is read once a build.
    CFixedKeyTable<SBorrower> m_borrowers;
    static constexpr size_t kBorrowersSoughtBeforeWalk = 1000;
    bool m_bBorrowerKindsRead = false;     // m_borrowerKinds holds every borrower on file
    CFixedKeyTable<CText> m_borrowerKinds;  // by m_pBorrowers' key
    std::vector<SClassRows> m_aClassRows;  // the classifications the build has met
    std::unordered_map<std::string, int> m_mapClassIndexes;  // into m_aClassRows, by name
    bool m_bNumericBuild = false;     // the build counts numeric classifications only
    bool m_bRecordRestricts = false;  // a sex or year restriction reads each record's own
    CDate m_dFirst;
    CDate m_dLast;
    CMonthStatistic m_keyMonth;            // search keys only
    CMonthStatisticClassif m_keyRow;
    std::unique_ptr<CBorrBarcode> m_pBorrowers;
    std::unique_ptr<CMonthView> m_pMonthView;
    std::unique_ptr<CMonthStatisticView> m_pStatView;
    bool m_bTablesMade = false;
};
