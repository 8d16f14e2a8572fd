// Loan statistics by classification (641) over the five years of loans.
#include "Kel641Ids.h"
#include "RangeReportDlg.h"
#include "ReportRanges.h"
#include "Reports.h"

namespace
{

const scale::CReportRegistration s_report{{
    .strName = "641 loan statistics by classification",
    .pszModule = "Kel641",
    .pszComponent = "641",
    .nTemplate = IDD_LOANSTATCLASS,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Text(dlg, IDC_RANGE_DATE_FROM, scale::FirstDate());
            scale::Text(dlg, IDC_RANGE_DATE_TO, scale::LastDate());
            scale::Layout(dlg, IDC_641_FORMAT, "01");
            scale::Click(dlg, IDC_641_PRINT);
        },
    // Loans and returns of the history and the current loans, and copies,
    // counted by the class letter of their titles.
    .strTwin = "WITH ev(brlk, loan, back) AS (SELECT BRLK, SENT BETWEEN '20200101' AND '20251231', DUEDATE BETWEEN "
               "'20200101' AND '20251231' FROM LLOANHIS WHERE _del = 0 UNION ALL SELECT c.BRLK, 1, 0 FROM LLOAN l "
               "JOIN LBARITEM c ON c._k1 = printf('%-14s', l.BARCODE) AND c._del = 0 WHERE l._del = 0 AND l.LENT "
               "BETWEEN '20200101' AND '20251231' UNION ALL SELECT BRLK, 0, 0 FROM LBARITEM WHERE _del = 0), bt AS "
               "(SELECT brlk, sum(loan) AS loans, sum(back) AS backs, count(*) AS n FROM ev GROUP BY brlk) SELECT "
               "upper(substr(t.CLASSN, 1, 1)) AS letter, sum(bt.loans), sum(bt.backs), sum(bt.n) FROM bt JOIN "
               "LBIBRES t ON t._k1 = printf('%-7s', bt.brlk) AND t._del = 0 GROUP BY letter ORDER BY letter",
}};

}  // namespace
