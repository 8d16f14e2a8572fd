// Expired issues (213) of the periodicals as at today.
#include "Kel213Ids.h"
#include "Periodicals.h"
#include "Reports.h"

namespace
{

const scale::CReportRegistration s_report{{
    .strName = "213 expired issues",
    .pszModule = "Kel213",
    .pszComponent = "213",
    .nTemplate = IDD_EXPIREDISSUES,
    .fnPrint =
        [](CQorDlg& dlg) {
            // A written-out date, while AddPeriodicals dates the issues back from Today(); the two
            // must name the same day for the issues' ages to come out as intended.
            scale::Text(dlg, IDC_213_ASAT, "10/03/2025");
            scale::Layout(dlg, IDC_213_FORMAT, "01");
            scale::Click(dlg, IDC_213_PRINT);
        },
    .fnPrepare = &scale::AddPeriodicals,
}};

}  // namespace
