// The accession register (265): every copy accessioned in the ten years.
#include "Kel265Ids.h"
#include "Reports.h"

namespace
{

// Prints the accession register for a range of received dates, with accession numbers and barcodes
// left unrestricted, and lists the same copies in the twin.
const scale::CReportRegistration s_report{{
    .strName = "265 accession register",
    .pszModule = "Kel265",
    .pszComponent = "265",
    .nTemplate = IDD_ACCESSION,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Layout(dlg, IDC_265_FORMAT, "01");
            for (int nID : {IDC_265_NUMBER_ALL, IDC_265_DATE_RANGE, IDC_265_BARCODE_ALL})
                scale::Click(dlg, nID);
            // Build's earliest copies are received in March 2015, so this start takes them in. The
            // twin repeats both dates as YYYYMMDD and must change with them.
            scale::Text(dlg, IDC_265_DATE_FROM, "01/01/2010");
            scale::Text(dlg, IDC_265_DATE_TO, scale::LastDate());
            scale::Click(dlg, IDC_265_PRINT);
        },
    .strTwin = "SELECT c.REFNO, c.RECEIVED, c.BARCODE, t.TITLE FROM LBARITEM c "
               "LEFT JOIN LBIBRES t ON t._k1 = printf('%-7s', c.BRLK) AND t._del = 0 "
               "WHERE c._del = 0 AND c.RECEIVED BETWEEN '20100101' AND '20251231' ORDER BY c._k4, c._recno",
}};

}  // namespace
