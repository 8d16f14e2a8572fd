// The subject catalogue (251) of the whole library, and its export (911).
#include "CatalogueRptDlg.h"
#include "Kel251Ids.h"
#include "Reports.h"

namespace
{

void Print(CQorDlg& dlg)
{
    scale::Layout(dlg, IDC_CAT_FORMAT, "01");
    scale::Click(dlg, IDC_CAT_PRINT);
}

const scale::CReportRegistration s_report{{
    .strName = "251 subject catalogue",
    .pszModule = "Kel251",
    .pszComponent = "251",
    .nTemplate = IDD_SUBJECTCATALOGUE,
    .fnPrint = &Print,
}};

const scale::CReportRegistration s_export{{
    .strName = "911 subject catalogue export",
    .pszModule = "Kel251",
    .pszComponent = "911",
    .nTemplate = IDD_SUBJECTCATALOGUE,
    .fnPrint = &Print,
}};

}  // namespace
