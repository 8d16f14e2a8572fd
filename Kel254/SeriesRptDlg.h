// CSeriesRptDlg: the report dialog of the series catalogue (mode 0, layouts
// "SERIEC") and of its export (mode 1, layouts "SERIEB"; the caption says
// so). The restrictions, their description and the selection chain are the
// catalogues' shared dialog (CatalogueRptDlg.h), without locations, without
// the main/part selection and with the department tested on the titles;
// this dialog adds the series heading view and the series' title table,
// LTEMPSER.D.
//
// Report data (GetDBFile): every registered view by its alias
// ("SERIESCATALOGUE": the series with a passing title), "TITLESUBJECTS"
// kept to the subjects of the title being printed; "SERIESTITLES",
// LTEMPSER.D refilled with the passing titles of the current series (a
// printer run lists them from memory: CCatalogueTitlesTable::SetRunLines).
// The series' links and titles are read once a run (CHeadingTitleIndex),
// for the series filter and the title lists alike. UI thread, except during
// a run: PreReport fixes the answers that read the controls ("CRITERIA",
// "PREFIX", "LAYOUT"), and the printer's threads ask without waiting on
// this thread.
#pragma once

#include "CatalogueRptDlg.h"

#include <memory>
#include <vector>

class CHeadingTitleIndex;
class CSeriesCatalogueView;
class CSeriesTitlesTable;

class CSeriesRptDlg : public CCatalogueRptDlg
{
public:
    // nMode: 0 the catalogue, 1 the export.
    CSeriesRptDlg(int nMode, CWnd* pParent, CPermission* pPermission);
    ~CSeriesRptDlg() override;

    CDBViewOuter* GetDBFile(const char* pszName) override;

    CSeriesTitlesTable* GetTitlesTable() const;

protected:
    void InitCatalogue() override;
    bool HasHeadingViews() override;
    CDBViewOuter* GetHeadingView() override;
    void HeadingsOff() override;
    void ConfigureHeadings(const CText& strDepartment, CDBViewOuter* pLinkFilter) override;
    void RestrictHeadings(const char* pszFrom, const char* pszTo) override;
    std::unique_ptr<CHeadingTitleIndex> MakeTitleIndex() override;
    void SetTitleIndex(CHeadingTitleIndex* pIndex) override;

private:
    CSeriesCatalogueView* GetSeries();
    // The passing titles of the current series, in link order.
    std::vector<CCatalogueTitlesTable::SRunLine> CurrentLines();
    // LTEMPSER.D emptied and filled for the current series.
    void FillTitles();
    // The codes of the series of the heading range.
    std::vector<CText> RangeCodes() const;

    int m_nSeriesMode;
    // The heading range as the heading view was restricted.
    CText m_strRangeFrom;
    CText m_strRangeTo;
    bool m_bRangeTo = false;
};
