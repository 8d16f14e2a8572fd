// Incoming resource registration (650) of every acquisition batch.
#include "Kel650Ids.h"
#include "Reports.h"

namespace
{

// Prints the incoming registration for the choice of everything, and sums up copies, accession
// numbers and cost per batch in the twin.
const scale::CReportRegistration s_report{{
    .strName = "650 incoming registration",
    .pszModule = "Kel650",
    .pszComponent = "650",
    .nTemplate = IDD_INCOMING,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Layout(dlg, IDC_650_FORMAT, "01");
            scale::Click(dlg, IDC_650_ALL);
            // This dialog's run is started by its OK control.
            scale::Click(dlg, IDC_650_OK);
        },
    .strTwin = "SELECT c.BATCHNO, count(*), min(c.REFNO), max(c.REFNO), sum(c.COST) FROM LBARITEM c "
               "WHERE c._del = 0 GROUP BY c.BATCHNO ORDER BY c.BATCHNO",
}};

}  // namespace
