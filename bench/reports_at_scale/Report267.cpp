// Loan activity (267): every call number and title with its loans of the
// five years.
#include "KelDlg/CallRangeDlg.h"
#include "Kel267Ids.h"
#include "Reports.h"

namespace
{

// Prints loan activity for the whole call-number range between two dates, and adds up history and
// current loans per call number and title in the twin.
const scale::CReportRegistration s_report{{
    .strName = "267 loan activity",
    .pszModule = "Kel267",
    .pszComponent = "267",
    .nTemplate = IDD_LOANACTIVITY,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Click(dlg, IDC_CALL_ALL);
            scale::Click(dlg, IDC_267_DATES_RANGE);
            // The twin holds the same range as 20200101 to 20251231. It sums loans per barcode
            // before joining the copies, so a copy lent ten times is still counted as one copy.
            // History records with an empty ACTUAL count as renewals, and COALESCE turns a copy
            // without loans into 0.
            scale::Text(dlg, IDC_267_DATE_FROM, scale::FirstDate());
            scale::Text(dlg, IDC_267_DATE_TO, scale::LastDate());
            scale::Layout(dlg, IDC_267_FORMAT, "01");
            scale::Click(dlg, IDC_267_PRINT);
        },
    // Copies, loans and renewals per call number and title.
    .strTwin = "WITH h AS (SELECT BARCODE, sum(ACTUAL <> '') AS lent, sum(ACTUAL = '') AS renewed FROM LLOANHIS "
               "  WHERE _del = 0 AND SENT BETWEEN '20200101' AND '20251231' GROUP BY BARCODE), "
               "l AS (SELECT BARCODE, count(*) AS lent FROM LLOAN WHERE _del = 0 "
               "  AND LENT BETWEEN '20200101' AND '20251231' GROUP BY BARCODE) "
               "SELECT substr(c._k3, 1, 55) AS grp, count(*), sum(COALESCE(h.lent, 0) + COALESCE(l.lent, 0)), "
               "  sum(COALESCE(h.renewed, 0)), t.TITLE "
               "FROM LBARITEM c LEFT JOIN h ON h.BARCODE = c.BARCODE LEFT JOIN l ON l.BARCODE = c.BARCODE "
               "LEFT JOIN LBIBRES t ON t._k1 = printf('%-7s', c.BRLK) AND t._del = 0 "
               "WHERE c._del = 0 GROUP BY grp ORDER BY grp",
}};

}  // namespace
