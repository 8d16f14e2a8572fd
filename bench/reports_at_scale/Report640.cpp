// Fine statistics (640) over every fine of the five years.
#include "Kel640Ids.h"
#include "Reports.h"

namespace
{

const scale::CReportRegistration s_report{{
    .strName = "640 fine statistics",
    .pszModule = "Kel640",
    .pszComponent = "640",
    .nTemplate = IDD_FINESTAT,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Text(dlg, IDC_640_DATE_FROM, scale::FirstDate());
            scale::Text(dlg, IDC_640_DATE_TO, scale::LastDate());
            scale::Layout(dlg, IDC_640_FORMAT, "01");
            scale::Click(dlg, IDC_640_PRINT);
        },
    // The ledger in its order with each entry's borrower and roll class.
    .strTwin = "SELECT f.DATE, f.BORRCODE, b.SURNAME || ', ' || b.GIVENNAME, r.DESC, f.DEBIT, f.CREDIT "
               "FROM LFINELED f LEFT JOIN LBORROW b ON b._k1 = printf('%-14s', f.BORRCODE) AND b._del = 0 "
               "LEFT JOIN LROLL r ON r._k1 = printf('%-3s', b.GROUPCODE) AND r._del = 0 "
               "WHERE f._del = 0 AND f.DATE BETWEEN '20200101' AND '20251231' ORDER BY f._k1, f._recno",
}};

}  // namespace
