// The author catalogue (253) of the whole library.
#include "CatalogueRptDlg.h"
#include "Kel253Ids.h"
#include "Reports.h"

namespace
{

void Print(CQorDlg& dlg)
{
    scale::Layout(dlg, IDC_CAT_FORMAT, "01");
    scale::Click(dlg, IDC_CAT_PRINT);
}

const scale::CReportRegistration s_report{{
    .strName = "253 author catalogue",
    .pszModule = "Kel253",
    .pszComponent = "253",
    .nTemplate = IDD_AUTHORCATALOGUE,
    .fnPrint = &Print,
}};

}  // namespace
