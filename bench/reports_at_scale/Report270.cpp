// Top 100 (270): the hundred titles lent most in the five years.
#include "Kel270Ids.h"
#include "Reports.h"

namespace
{

// Prints the hundred titles lent most between two dates, and ranks titles by their history and
// current loan records in the twin.
const scale::CReportRegistration s_report{{
    .strName = "270 top 100 titles",
    .pszModule = "Kel270",
    .pszComponent = "270",
    .nTemplate = IDD_TOP100,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Click(dlg, IDC_270_DATES_RANGE);
            scale::Text(dlg, IDC_270_DATE_FROM, scale::FirstDate());
            scale::Text(dlg, IDC_270_DATE_TO, scale::LastDate());
            // The twin's LIMIT has to stay equal to this number. Its UNION ALL matters: a plain
            // UNION would merge a title's equal rows and count it once. Current loans reach their
            // title through the copy's barcode.
            scale::Text(dlg, IDC_270_NUMBER, "100");
            scale::Layout(dlg, IDC_270_FORMAT, "01");
            scale::Click(dlg, IDC_270_PRINT);
        },
    .strTwin = "WITH n AS (SELECT brlk, count(*) AS lent FROM ("
               "  SELECT BRLK AS brlk FROM LLOANHIS WHERE _del = 0 AND SENT BETWEEN '20200101' AND '20251231' "
               "  UNION ALL SELECT c.BRLK FROM LLOAN l JOIN LBARITEM c ON c._k1 = printf('%-14s', l.BARCODE) AND c._del = 0 "
               "  WHERE l._del = 0 AND l.LENT BETWEEN '20200101' AND '20251231') GROUP BY brlk) "
               "SELECT n.brlk, n.lent, t.TITLE FROM n LEFT JOIN LBIBRES t ON t._k1 = printf('%-7s', n.brlk) AND t._del = 0 "
               "ORDER BY n.lent DESC LIMIT 100",
}};

}  // namespace
