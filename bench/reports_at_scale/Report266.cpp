// The shelf list (266): every copy in call-number order with its title's
// parts.
#include "KelDlg/CallRangeDlg.h"
#include "Kel266Ids.h"
#include "Reports.h"

namespace
{

// Prints the shelf list with call numbers, dates and accession numbers unrestricted, and joins
// copies, titles and parts in the twin.
const scale::CReportRegistration s_report{{
    .strName = "266 shelf list",
    .pszModule = "Kel266",
    .pszComponent = "266",
    .nTemplate = IDD_SHELFLIST,
    .fnPrint =
        [](CQorDlg& dlg) {
            // The twin has no range conditions to match these choices. It gives a copy one row per
            // part of its title: three for an owner with three parts, and one with an empty part
            // for a title without any.
            for (int nID : {IDC_CALL_ALL, IDC_266_DATE_ALL, IDC_266_REFNO_ALL})
                scale::Click(dlg, nID);
            scale::Layout(dlg, IDC_266_FORMAT, "01");
            scale::Click(dlg, IDC_266_PRINT);
        },
    .strTwin = "WITH parts AS MATERIALIZED (SELECT OWNER, OWNED FROM LMULTIPL WHERE _del = 0) SELECT c.LOCATION, "
               "c.DEWCLASS, c.DEWSUFFIX, c.BARCODE, t.TITLE, p.TITLE FROM LBARITEM c LEFT JOIN LBIBRES t ON t._k1 = "
               "printf('%-7s', c.BRLK) AND t._del = 0 LEFT JOIN parts m ON m.OWNER = c.BRLK LEFT JOIN LBIBRES p ON "
               "p._k1 = printf('%-7s', m.OWNED) AND p._del = 0 WHERE c._del = 0 ORDER BY c._k3, c._recno",
}};

}  // namespace
