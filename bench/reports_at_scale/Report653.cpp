// Collection statistics by classification (653) of the copies accessioned
// in the ten years.
#include "Kel653Ids.h"
#include "Reports.h"

namespace
{

// Prints collection statistics for a range of received dates, and counts titles, copies and cost
// per class letter in the twin.
const scale::CReportRegistration s_report{{
    .strName = "653 collection statistics",
    .pszModule = "Kel653",
    .pszComponent = "653",
    .nTemplate = IDD_COLLSTAT,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Layout(dlg, IDC_653_FORMAT, "01");
            for (int nID : {IDC_653_DATE_RANGE, IDC_653_BARCODE_ALL, IDC_653_SUPPLIER_ALL})
                scale::Click(dlg, nID);
            // The twin carries this range as 20100101 to 20251231, so a change here is needed
            // there too. Its plain JOIN leaves out copies without a title record.
            scale::Text(dlg, IDC_653_DATE_FROM, "01/01/2010");
            scale::Text(dlg, IDC_653_DATE_TO, scale::LastDate());
            scale::Click(dlg, IDC_653_OK);
        },
    .strTwin = "SELECT upper(substr(t.CLASSN, 1, 1)), count(DISTINCT c.BRLK), count(*), sum(c.COST) FROM LBARITEM c "
               "JOIN LBIBRES t ON t._k1 = printf('%-7s', c.BRLK) AND t._del = 0 "
               "WHERE c._del = 0 AND c.RECEIVED BETWEEN '20100101' AND '20251231' GROUP BY 1",
}};

}  // namespace
