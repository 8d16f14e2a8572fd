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
// LTEMPSER.D refilled with the passing titles of the current series.
// UI thread.
#pragma once

#include "CatalogueRptDlg.h"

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

private:
    CSeriesCatalogueView* GetSeries();
    // LTEMPSER.D emptied and filled for the current series.
    void FillTitles();

    int m_nSeriesMode;
};
