// CCatalogueRptDlg: the restriction dialog the subject, author and series
// catalogues share. It collects a heading range, a catalogued-date range, a
// publication-year range, a call-number range (the base's group), resource
// loan categories, GMDs, locations, a department, a union-catalogue site
// choice and a main/part selection; on Print (PreReport) it defaults and
// reads them, describes them ("CRITERIA", "CRITERIA_CONCISE"), configures
// the selection chain (CatalogueChain.h) and checks that a heading
// qualifies; PostReport switches the chain off and clears every control.
//
// What differs between the catalogues is data (SCatalogueSetup: the texts
// of the module's string table, the ids of the controls that differ, the
// aliases of the chain's views, whether the template has a locations list,
// an include combo and a concise text) and the heading views, which the
// module's dialog configures through the virtual operations below.
//
// The dialog owns the catalogue's temporary title table: it makes it when
// the dialog opens, hands it the SOURCE title view on Print, keeps
// "TITLESUBJECTS" to the subjects of the title a layout reads now
// (GetDBFile) and erases it with the dialog. The template is
// CCatalogueTemplateReg's (CatalogueTemplate.h).
//
// A run reads its headings' links and titles once (CHeadingTitleIndex, made
// by the catalogue after the chain is configured) and fixes its answers
// ("CRITERIA", "CRITERIA_CONCISE" where the catalogue has it, "PREFIX",
// "LAYOUT"): during a run the printer's threads ask without waiting on this
// thread. The run's end drops the index and the titles listed from it.
//
// The registered views stay closed until Print opens them; the dialog
// opens them itself when it fills its lists (InitDialog). UI thread.
#pragma once

#include "CatalogueChain.h"

#include "KelDlg/CallRangeDlg.h"
#include "KelDlg/LookUpCombos.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>
#include <vector>

class CHeadingTitleIndex;
class CStringTable;

// Controls every catalogue template has under these ids.
constexpr int IDC_CAT_PRINT = 1000;
constexpr int IDC_CAT_FORMAT = 1022;
constexpr int IDC_CAT_DATE_FROM = 1103;
constexpr int IDC_CAT_DATE_TO = 1104;
constexpr int IDC_CAT_GMD = 1091;
constexpr int IDC_CAT_LOANCATS = 1097;
constexpr int IDC_CAT_DEPT = 1180;
constexpr int IDC_CAT_UNION = 1112;
constexpr int IDC_CAT_LOCAL = 1111;
constexpr int IDC_CAT_ALLSITES = 1113;

// At most this many selected entries of a list are used and described.
constexpr int kCatalogueMaxSelected = 50;

// The ids of SCatalogueSetup's texts in the module's string table; 0 where
// the catalogue has no such text.
struct SCatalogueTextIds
{
    UINT nReport = 0;
    UINT nNothing = 0;
    UINT nFileOpen = 0;
    UINT nTableFailed = 0;
    UINT nRestrictions = 0;
    UINT nRange = 0;
    UINT nFrom = 0;
    UINT nTo = 0;
    UINT nFirstHeading = 0;
    UINT nDepartment = 0;
    UINT nCallNumbers = 0;
    UINT nLoanCategories = 0;
    UINT nLocations = 0;
    UINT nBlank = 0;
    UINT nSites = 0;
    UINT nLocalOnly = 0;
    UINT nAllSites = 0;
    UINT nCatalogued = 0;
    UINT nPublished = 0;
    UINT nAnd = 0;
    UINT nGMD = 0;
    UINT nInclude = 0;
};

struct SCatalogueSetup
{
    // Fills the texts below from the module's string table.
    void LoadTexts(const SCatalogueTextIds& ids, const CStringTable* pTexts);

    // Texts of the module's string table.
    CText strReport;          // "Report"
    CText strNothing;         // "Nothing to print."
    CText strFileOpen;        // "File open"
    CText strTableFailed;     // "Unable to create/index ... temporary file!"
    CText strRestrictions;    // "Restrictions"
    CText strRange;           // "Range"
    CText strFrom;            // "From"
    CText strTo;              // "To"
    CText strFirstHeading;    // "first subject"
    CText strDepartment;      // "Department"
    CText strCallNumbers;     // "Call numbers"
    CText strLoanCategories;  // "Loan categories"
    CText strLocations;       // "Locations"
    CText strBlank;           // "Blank"
    CText strSites;           // "Sites"
    CText strLocalOnly;       // "Local only"
    CText strAllSites;        // "all"
    CText strCatalogued;      // "Catalogued between"
    CText strPublished;       // "Published between"
    CText strAnd;             // "and"
    CText strGMD;             // "General material designations"
    CText strInclude;         // "Include"
    // The include combo's entries, in EInclude order; empty without one.
    std::vector<CText> vecIncludeTexts;

    // Controls whose ids differ between the templates.
    int nHeadingFrom = 0;
    int nHeadingTo = 0;
    int nYearFrom = 0;
    int nYearTo = 0;
    int nAnimate = 0;
    int nLocations = 0;  // 0: no locations list
    int nInclude = 0;    // 0: no include combo
    bool bConcise = false;
    // The department restricts the titles (through their subjects) rather
    // than the headings.
    bool bDepartmentOnTitles = false;

    // The chain's views and the lists' tables, by alias.
    const char* pszLinkFilter = nullptr;
    const char* pszLinkSource = nullptr;
    const char* pszTitleFilter = "TITLEFILTER";
    const char* pszTitleSource = "TITLESOURCE";
    const char* pszCopyFilter = "COPYFILTER";
    const char* pszCopySource = "COPYSOURCE";
    const char* pszGMDTable = "LGMD";
    const char* pszLoanTable = "LTYPE";
    const char* pszLocationTable = nullptr;
};

class CCatalogueRptDlg : public CCallRangeDlg
{
public:
    // pTitles: the catalogue's temporary title table, made when the dialog
    // opens.
    CCatalogueRptDlg(int nIDTemplate, CWnd* pParent, const char* pszPrefix, CPermission* pPermission,
                     SCatalogueSetup setup, std::unique_ptr<CCatalogueTitlesTable> pTitles);
    ~CCatalogueRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    // The registered views, "TITLESUBJECTS" kept to the subjects of the
    // title of CurrentTitles(); any other name the base's.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    // "CRITERIA" the criteria text, "CRITERIA_CONCISE" the concise one
    // where the catalogue has it; every other name the base's. During a
    // run, the answers fixed when it began.
    CText Retrieve(const char* pszName) override;

    const CCodeList& GetGMDCodes() const { return m_vecGMDCodes; }
    const CCodeList& GetLoanCategoryCodes() const { return m_vecLoanCodes; }
    const CCodeList& GetLocationCodes() const { return m_vecLocationCodes; }
    int GetSiteChoice() const { return m_nSite; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

    // ---- What the catalogue supplies --------------------------------------------
    // After the lists are filled: the catalogue's other table views, the
    // caption.
    virtual void InitCatalogue() {}
    // Whether every heading view is registered.
    virtual bool HasHeadingViews() = 0;
    // The heading view that is restricted and must hold a first record.
    virtual CDBViewOuter* GetHeadingView() = 0;
    // Switches the heading views' filters off.
    virtual void HeadingsOff() = 0;
    // Configures the heading views for a run: the department (untrimmed
    // code, empty for none), the FILTER link view, then the filter on.
    virtual void ConfigureHeadings(const CText& strDepartment, CDBViewOuter* pLinkFilter) = 0;
    // Restricts the heading views to [strFrom, strTo] (keys without
    // trailing blanks); strTo null: from strFrom with no upper end.
    virtual void RestrictHeadings(const char* pszFrom, const char* pszTo);
    // Hands the SOURCE title view to the temporary title tables.
    virtual void PrepareTitleTables(CDBViewOuter* pTitleSource);
    // The title table whose current title "TITLESUBJECTS" follows; null for
    // none yet.
    virtual CCatalogueTitlesTable* CurrentTitles() { return m_pTitles.get(); }
    // The run's index of the headings' links and titles, read through the
    // SOURCE chain as configured for the run.
    virtual std::unique_ptr<CHeadingTitleIndex> MakeTitleIndex() = 0;
    // Gives the heading views and title tables the run's index, or none.
    virtual void SetTitleIndex(CHeadingTitleIndex* pIndex) = 0;
    // The run's index; null outside a run.
    CHeadingTitleIndex* TitleIndex() const { return m_pTitleIndex.get(); }

    // The codes (pszCodeField) of the heading table's records from pszFrom
    // to pszTo (null: no upper end), in key order; cut short by an abort.
    std::vector<CText> CodesInRange(CDBViewOuter& headings, const char* pszCodeField, const char* pszFrom,
                                    const char* pszTo) const;
    // Empties the title table.
    void ZapTitles();
    // Whether a layout's name is the alias (without regard to case).
    static bool IsName(const char* pszName, const char* pszAlias);
    CCatalogueTitlesTable* TitlesTable() const { return m_pTitles.get(); }

    // The chain's views, null where one is missing.
    CCopyFilterView* GetCopyView(bool bSource);
    CTitleFilterView* GetTitleView(bool bSource);
    CDBViewOuter* GetLinkView(bool bSource);
    // Every filter of the chain off, the heading restriction lifted.
    void ResetChain();

    const SCatalogueSetup& Setup() const { return m_setup; }

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CEdit m_cHeadingFrom;
    CEdit m_cHeadingTo;
    CDateEdit m_cDateFrom;
    CDateEdit m_cDateTo;
    CEdit m_cYearFrom;
    CEdit m_cYearTo;
    CListBox m_cGMDList;
    CListBox m_cLoanList;
    CListBox m_cLocationList;
    CDeptCombo m_cDept;
    CComboBox m_cInclude;
    CButton m_cUnion;
    CButton m_cLocal;
    CButton m_cAllSites;

private:
    void OnUpdateDateFrom() { m_cDateFrom.OnUpdate(); }
    void OnUpdateDateTo() { m_cDateTo.OnUpdate(); }
    void OnNothing() {}
    // Fills a list with the trimmed descriptions of the table's records.
    void FillList(CListBox& list, const char* pszTable, bool bBlankEntry);
    // The codes and descriptions of the first selected entries of a list.
    void ReadList(CListBox& list, const char* pszTable, const char* pszCodeField, bool bBlankEntry,
                  CCodeList& vecCodes, std::vector<CText>& vecDescs);
    CText BlankEntryText() const;
    // Configures the chain for the run and checks that a heading qualifies.
    bool PrepareChain();

    SCatalogueSetup m_setup;
    std::unique_ptr<CCatalogueTitlesTable> m_pTitles;
    std::unique_ptr<CHeadingTitleIndex> m_pTitleIndex;
    CText m_strCriteria;
    CText m_strConcise;
    CCodeList m_vecGMDCodes;
    CCodeList m_vecLoanCodes;
    CCodeList m_vecLocationCodes;
    int m_nSite = -1;
};
