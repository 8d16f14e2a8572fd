// Loan statistics by borrower (642) over the five years of loans.
#include "Kel642Ids.h"
#include "RangeReportDlg.h"
#include "ReportRanges.h"
#include "Reports.h"

namespace
{

const scale::CReportRegistration s_report{{
    .strName = "642 loan statistics by borrower",
    .pszModule = "Kel642",
    .pszComponent = "642",
    .nTemplate = IDD_LOANSTATBORR,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Text(dlg, IDC_RANGE_DATE_FROM, scale::FirstDate());
            scale::Text(dlg, IDC_RANGE_DATE_TO, scale::LastDate());
            scale::Layout(dlg, IDC_642_FORMAT, "01");
            scale::Click(dlg, IDC_642_PRINT);
        },
    // Every event (a loan and a return per history record, a loan per
    // current loan) with its borrower, roll class and title, in the
    // report's order.
    .strTwin = "WITH ev(type, who, item, lent, due, back) AS ("
               "  SELECT CASE WHEN DUEDATE < '20250310' THEN 'LO' ELSE 'L' END, BORRCODE, BARCODE, LENT, DUEDATE, '' "
               "  FROM LLOAN WHERE _del = 0 "
               "  UNION ALL SELECT 'L', BORRCODE, BARCODE, SENT, ACTUAL, DUEDATE FROM LLOANHIS WHERE _del = 0 "
               "  UNION ALL SELECT 'R', BORRCODE, BARCODE, SENT, ACTUAL, DUEDATE FROM LLOANHIS WHERE _del = 0) "
               "SELECT ev.type, r.DESC, b.SURNAME || ', ' || b.GIVENNAME, ev.who, t.TITLE, ev.lent, ev.due, ev.back "
               "FROM ev LEFT JOIN LBORROW b ON b.BARCODE = ev.who AND b._del = 0 "
               "LEFT JOIN LROLL r ON r.CODE = b.GROUPCODE AND r._del = 0 "
               "LEFT JOIN LBARITEM c ON c.BARCODE = ev.item AND c._del = 0 "
               "LEFT JOIN LBIBRES t ON t.BRLK = c.BRLK AND t._del = 0 "
               "ORDER BY ev.type, r.DESC, b.SURNAME, b.GIVENNAME",
}};

}  // namespace
