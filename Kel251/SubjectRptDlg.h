// CSubjectRptDlg: the report dialog of the subject catalogue (mode 0,
// layouts "SUBJEC") and of its export (mode 1, layouts "SUBJEB"; the
// caption says so). The restrictions, their description and the selection
// chain are the catalogues' shared dialog (CatalogueRptDlg.h); this dialog
// adds the subject heading view and the subject's title table, LTEMPSUB.D.
//
// Report data (GetDBFile): every registered view by its alias, "TITLESUBJECTS"
// kept to the subjects of the title being printed; "SUBJECTINDEX", the
// subjects with see-references judged by their own titles from then on;
// "SUBJECTTITLES" (title order), "SUBJECTTITLESBYSHELFLOCN" (shelf order,
// by the copy that passed) and "SUBJECTGMD" (one record per GMD code), each
// LTEMPSUB.D refilled with the passing titles of the current subject (a
// printer run lists "SUBJECTTITLES" from memory); and
// "SUBJECTGMDTITLES", the titles of the current GMD code in title order.
// The subjects' links and titles are read once a run (CHeadingTitleIndex),
// for the subject filter and the title lists alike. UI thread, except during
// a run: PreReport fixes the answers that read the controls ("CRITERIA",
// "CRITERIA_CONCISE", "PREFIX", "LAYOUT"), and the printer's threads ask
// without waiting on this thread.
#pragma once

#include "CatalogueRptDlg.h"

#include <memory>
#include <vector>

class CHeadingTitleIndex;
class CSubjectCatalogueView;
class CSubjectGMDTitlesTable;
class CSubjectTitlesTable;

class CSubjectRptDlg : public CCatalogueRptDlg
{
public:
    // nMode: 0 the catalogue, 1 the export.
    CSubjectRptDlg(int nMode, CWnd* pParent, CPermission* pPermission);
    ~CSubjectRptDlg() override;

    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;

    int GetSubjectMode() const { return m_nSubjectMode; }
    CSubjectTitlesTable* GetTitlesTable() const;

protected:
    void InitCatalogue() override;
    bool HasHeadingViews() override;
    CDBViewOuter* GetHeadingView() override;
    void HeadingsOff() override;
    void ConfigureHeadings(const CText& strDepartment, CDBViewOuter* pLinkFilter) override;
    void RestrictHeadings(const char* pszFrom, const char* pszTo) override;
    std::unique_ptr<CHeadingTitleIndex> MakeTitleIndex() override;
    void SetTitleIndex(CHeadingTitleIndex* pIndex) override;
    void PrepareTitleTables(CDBViewOuter* pTitleSource) override;
    CCatalogueTitlesTable* CurrentTitles() override { return m_pCurrentTitles; }

private:
    enum EFill
    {
        kFillTitles,
        kFillShelf,
        kFillGMD,
    };
    CSubjectCatalogueView* GetSubjects();
    // LTEMPSUB.D emptied and filled with the passing titles of the current
    // subject.
    void FillTitles(EFill eFill);
    // FillTitles in one transaction.
    void FillTitlesWhole(EFill eFill);
    // During a printer run: the passing titles of the current subject
    // listed from memory (CCatalogueTitlesTable::SetRunLines); false when
    // they are not.
    bool ListRunLines();
    // The codes of the subjects of the heading range.
    std::vector<CText> RangeCodes() const;

    int m_nSubjectMode;
    std::unique_ptr<CSubjectGMDTitlesTable> m_pGMDTitles[2];
    // The title table a layout reads now: the title whose subjects
    // "TITLESUBJECTS" gives.
    CCatalogueTitlesTable* m_pCurrentTitles = nullptr;
    // The heading range as the heading view was restricted.
    CText m_strRangeFrom;
    CText m_strRangeTo;
    bool m_bRangeTo = false;
};
