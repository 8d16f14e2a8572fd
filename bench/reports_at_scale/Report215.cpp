// Subscription ordering (215): the subscriptions of every agency, listed,
// printed as order forms, and no issues generated afterwards.
#include "Kel215Ids.h"
#include "Periodicals.h"
#include "Reports.h"

namespace
{

const scale::CReportRegistration s_report{{
    .strName = "215 subscription ordering",
    .pszModule = "Kel215",
    .pszComponent = "215",
    .nTemplate = IDD_PERSUBORDER,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Click(dlg, IDC_215_ALL_SUPPLIERS);
            scale::Layout(dlg, IDC_215_FORMAT, "01");
            scale::Click(dlg, IDC_215_GENERATE);
            scale::Click(dlg, IDC_215_PRINT);
        },
    .fnPrepare = &scale::AddPeriodicals,
    .aQuestions = {{"Has the report printed successfully?  Do you wish to proceed with automatic issue generation?",
                    IDNO}},
}};

}  // namespace
