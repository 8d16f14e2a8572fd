// Subscriptions due (202): every subscription of the periodicals.
#include "Kel202Ids.h"
#include "Periodicals.h"
#include "Reports.h"

namespace
{

// Takes its subscriptions from AddPeriodicals, whose renewal dates run months ahead; choosing all
// brings in the late ones too, so no dates are entered.
const scale::CReportRegistration s_report{{
    .strName = "202 subscriptions due",
    .pszModule = "Kel202",
    .pszComponent = "202",
    .nTemplate = IDD_SUBSDUE,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Click(dlg, IDC_202_ALL);
            scale::Layout(dlg, IDC_202_FORMAT, "01");
            scale::Click(dlg, IDC_202_PRINT);
        },
    .fnPrepare = &scale::AddPeriodicals,
}};

}  // namespace
