// CAuthorRptDlg: the report dialog of the author catalogue (layouts
// "AUTHOC"). The restrictions, their description and the selection chain
// are the catalogues' shared dialog (CatalogueRptDlg.h), without locations,
// without the main/part selection and with the department tested on the
// titles; this dialog adds the two author heading views and the author's
// title table, LTEMPAUT.D.
//
// Report data (GetDBFile): every registered view by its alias
// ("AUTHORCATALOGUE": the authors with a passing title; "AUTHORCATALOGUEALL":
// every author of the range), "TITLESUBJECTS" kept to the subjects of the
// title being printed; "AUTHORTITLES" and "AUTHORTITLESALL", LTEMPAUT.D
// refilled with the passing titles of the current author (for an author
// without one, "AUTHORTITLESALL" holds one record with only the AUTCODE; a
// printer run lists them from memory: CCatalogueTitlesTable::SetRunLines).
// The authors' links and titles are read once a run (CHeadingTitleIndex),
// for the author filter and the title lists alike. UI thread, except during
// a run: PreReport fixes the answers that read the controls ("CRITERIA",
// "PREFIX", "LAYOUT"), and the printer's threads ask without waiting on
// this thread.
#pragma once

#include "CatalogueRptDlg.h"

#include <memory>

class CAuthorCatalogueView;
class CAuthorTitlesTable;
class CHeadingTitleIndex;

class CAuthorRptDlg : public CCatalogueRptDlg
{
public:
    CAuthorRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CAuthorRptDlg() override;

    CDBViewOuter* GetDBFile(const char* pszName) override;

    CAuthorTitlesTable* GetTitlesTable() const;

protected:
    bool HasHeadingViews() override;
    CDBViewOuter* GetHeadingView() override;
    void HeadingsOff() override;
    void ConfigureHeadings(const CText& strDepartment, CDBViewOuter* pLinkFilter) override;
    void RestrictHeadings(const char* pszFrom, const char* pszTo) override;
    std::unique_ptr<CHeadingTitleIndex> MakeTitleIndex() override;
    void SetTitleIndex(CHeadingTitleIndex* pIndex) override;

private:
    CAuthorCatalogueView* GetAuthors(bool bAll);
    // The passing titles of the current author, in link order; for an
    // author without one, with bAll, one line of the code alone.
    std::vector<CCatalogueTitlesTable::SRunLine> CurrentLines(bool bAll);
    // LTEMPAUT.D emptied and filled for the current author.
    void FillTitles(bool bAll);
    // The codes of the authors of the heading range.
    std::vector<CText> RangeCodes() const;

    // The heading range as the heading views were restricted.
    CText m_strRangeFrom;
    CText m_strRangeTo;
    bool m_bRangeTo = false;
};
