// CCatalogueTemplateReg: registers the template of a catalogue restriction
// dialog (CatalogueRptDlg.h), 460 by 210 units in three columns: the
// format, the heading range, the call numbers and the sites; the lists
// (loan categories and GMDs, and locations where the catalogue has them);
// the dates, years, department (and the include choice) with Print, Cancel
// and Help below. The catalogues' templates differ in the ids of a few
// controls, the heading named in the range's tips and a handful of texts,
// all given in SCatalogueTemplate. Like CDlgTemplateReg, a static object of
// the module: it registers when constructed and withdraws when destroyed.
#pragma once

#include "QORDB32/DlgTemplate.h"

#include <string>
#include <vector>

struct SCatalogueTemplate
{
    UINT nID = 0;
    const char* pszCaption = "";
    // Controls whose ids differ between the templates.
    int nAnimate = 0;
    int nRangeGroup = 0;
    int nHeadingFrom = 0;
    int nHeadingTo = 0;
    int nYearFrom = 0;
    int nYearTo = 0;
    int nLocations = 0; // 0: no locations list
    int nInclude = 0;   // 0: no include choice
    int nHelp = 0;
    // The heading the range limits by ("author name").
    const char* pszHeading = "";
    // Texts the templates word differently.
    const char* pszLoanGroup = "Resource loan categories";
    const char* pszLocalTip = "For union catalogue, limit catalogue to items held locally";
    const char* pszDateFromTip = "Limit catalogue to resources catalogued on or after this date";
    const char* pszDateToTip = "Limit catalogue to resources catalogued up to and including this date";
    const char* pszYearFromTip = "Limit catalogue to resources published during or after this year";
    const char* pszPrint = "Print";
    const char* pszCancel = "&Cancel";
};

class CCatalogueTemplateReg
{
public:
    explicit CCatalogueTemplateReg(const SCatalogueTemplate& tpl);
    ~CCatalogueTemplateReg();
    CCatalogueTemplateReg(const CCatalogueTemplateReg&) = delete;
    CCatalogueTemplateReg& operator=(const CCatalogueTemplateReg&) = delete;

private:
    UINT m_nID;
    std::string m_strHeadingFrom;
    std::string m_strHeadingTo;
    std::vector<DLGITEM> m_vecItems;
};
