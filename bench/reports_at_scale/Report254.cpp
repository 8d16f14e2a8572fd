// The series catalogue (254) of the whole library, and its export (912).
#include "CatalogueRptDlg.h"
#include "Kel254Ids.h"
#include "Reports.h"

namespace
{

// Registers the series catalogue and its export as two runs of one dialog template, filled in
// alike and told apart by component number.
void Print(CQorDlg& dlg)
{
    scale::Layout(dlg, IDC_CAT_FORMAT, "01");
    scale::Click(dlg, IDC_CAT_PRINT);
}

const scale::CReportRegistration s_report{{
    .strName = "254 series catalogue",
    .pszModule = "Kel254",
    .pszComponent = "254",
    .nTemplate = IDD_SERIESCATALOGUE,
    .fnPrint = &Print,
}};

// Neither run has a twin query to compare with.
const scale::CReportRegistration s_export{{
    .strName = "912 series catalogue export",
    .pszModule = "Kel254",
    .pszComponent = "912",
    .nTemplate = IDD_SERIESCATALOGUE,
    .fnPrint = &Print,
}};

}  // namespace
