// Disposal statistics (652): every disposed copy in accession order.
#include "Kel652Ids.h"
#include "Reports.h"

namespace
{

// Prints disposal statistics through an accession range with an open upper end, and lists copies
// of status 'D' by accession key in the twin.
const scale::CReportRegistration s_report{{
    .strName = "652 disposal statistics",
    .pszModule = "Kel652",
    .pszComponent = "652",
    .nTemplate = IDD_DISPSTAT,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Layout(dlg, IDC_652_FORMAT, "01");
            for (int nID : {IDC_652_DATE_ALL, IDC_652_ACC_RANGE, IDC_652_BARCODE_ALL})
                scale::Click(dlg, nID);
            // Build's accession numbers run from A0000001, and "A" sorts before them as text.
            scale::Text(dlg, IDC_652_ACC_FROM, "A");
            scale::Click(dlg, IDC_652_OK);
        },
    .strTwin = "SELECT c.REFNO, c.BARCODE, c.DISPMISS, t.TITLE FROM LBARITEM c "
               "LEFT JOIN LBIBRES t ON t._k1 = printf('%-7s', c.BRLK) AND t._del = 0 "
               "WHERE c._del = 0 AND c.STATUS = 'D' ORDER BY c._k4",
}};

}  // namespace
