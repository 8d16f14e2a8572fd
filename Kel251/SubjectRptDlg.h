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
// LTEMPSUB.D refilled with the passing titles of the current subject; and
// "SUBJECTGMDTITLES", the titles of the current GMD code in title order.
// UI thread.
#pragma once

#include "CatalogueRptDlg.h"

#include <memory>

class CSubjectCatalogueView;
class CSubjectGMDTitlesTable;
class CSubjectTitlesTable;

class CSubjectRptDlg : public CCatalogueRptDlg
{
public:
    // nMode: 0 the catalogue, 1 the export.
    CSubjectRptDlg(int nMode, CWnd* pParent, CPermission* pPermission);
    ~CSubjectRptDlg() override;

    CDBViewOuter* GetDBFile(const char* pszName) override;
    void PostReport() override;

    int GetSubjectMode() const { return m_nSubjectMode; }
    CSubjectTitlesTable* GetTitlesTable() const;

protected:
    void InitCatalogue() override;
    bool HasHeadingViews() override;
    CDBViewOuter* GetHeadingView() override;
    void HeadingsOff() override;
    void ConfigureHeadings(const CText& strDepartment, CDBViewOuter* pLinkFilter) override;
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

    int m_nSubjectMode;
    std::unique_ptr<CSubjectGMDTitlesTable> m_pGMDTitles[2];
    // The title table a layout reads now: the title whose subjects
    // "TITLESUBJECTS" gives.
    CCatalogueTitlesTable* m_pCurrentTitles = nullptr;
};
