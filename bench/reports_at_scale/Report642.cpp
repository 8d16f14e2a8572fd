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
    .strTwin = "WITH ev(type, who, item, lent, due, back) AS (SELECT CASE WHEN DUEDATE < '20250310' THEN 'LO' ELSE "
               "'L' END, BORRCODE, BARCODE, LENT, DUEDATE, '' FROM LLOAN WHERE _del = 0 UNION ALL SELECT 'L', "
               "BORRCODE, BARCODE, SENT, ACTUAL, DUEDATE FROM LLOANHIS WHERE _del = 0 UNION ALL SELECT 'R', "
               "BORRCODE, BARCODE, SENT, ACTUAL, DUEDATE FROM LLOANHIS WHERE _del = 0), bor AS MATERIALIZED (SELECT "
               "b.BARCODE AS code, b.SURNAME AS surname, b.SURNAME || ', ' || b.GIVENNAME AS name, r.DESC AS roll "
               "FROM LBORROW b LEFT JOIN LROLL r ON r._k1 = printf('%-3s', b.GROUPCODE) AND r._del = 0 WHERE b._del "
               "= 0), ct AS MATERIALIZED (SELECT c.BARCODE AS item, t.TITLE AS title FROM LBARITEM c LEFT JOIN "
               "LBIBRES t ON t._k1 = printf('%-7s', c.BRLK) AND t._del = 0 WHERE c._del = 0) SELECT ev.type, "
               "bor.roll, bor.name, ev.who, ct.title, ev.lent, ev.due, ev.back FROM ev LEFT JOIN bor ON bor.code = "
               "ev.who LEFT JOIN ct ON ct.item = ev.item ORDER BY ev.type, bor.roll, bor.surname, bor.name",
}};

}  // namespace
