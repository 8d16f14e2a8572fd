// The disposal list by classification (651) of every disposal.
#include "Kel651Ids.h"
#include "Reports.h"

namespace
{

// Prints the disposal list without a date limit, and counts disposed titles and copies per class
// letter in the twin.
const scale::CReportRegistration s_report{{
    .strName = "651 disposal list",
    .pszModule = "Kel651",
    .pszComponent = "651",
    .nTemplate = IDD_DISPLIST,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Layout(dlg, IDC_651_FORMAT, "01");
            // The twin likewise selects on STATUS = 'D' alone, the value Build gives its disposed
            // copies.
            scale::Click(dlg, IDC_651_DATE_ALL);
            scale::Click(dlg, IDC_651_OK);
        },
    .strTwin = "SELECT upper(substr(t.CLASSN, 1, 1)), count(DISTINCT c.BRLK), count(*), sum(c.COST) FROM LBARITEM c "
               "JOIN LBIBRES t ON t._k1 = printf('%-7s', c.BRLK) AND t._del = 0 "
               "WHERE c._del = 0 AND c.STATUS = 'D' GROUP BY 1",
}};

}  // namespace
