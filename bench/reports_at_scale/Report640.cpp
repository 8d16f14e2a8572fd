// Fine statistics (640) over every fine of the five years, and over the
// first 100,000 of them (a fine-date range that ends on 24/08/2022).
#include "Kel640Ids.h"
#include "Reports.h"

#include <string>

namespace
{

void Print(CQorDlg& dlg, const char* pszTo)
{
    scale::Text(dlg, IDC_640_DATE_FROM, scale::FirstDate());
    scale::Text(dlg, IDC_640_DATE_TO, pszTo);
    scale::Layout(dlg, IDC_640_FORMAT, "01");
    scale::Click(dlg, IDC_640_PRINT);
}

// The ledger in its order with each entry's borrower and roll class.
std::string Twin(const char* pszTo)
{
    return std::string("SELECT f.DATE, f.BORRCODE, b.SURNAME || ', ' || b.GIVENNAME, r.DESC, f.DEBIT, f.CREDIT "
                       "FROM LFINELED f LEFT JOIN LBORROW b ON b._k1 = printf('%-14s', f.BORRCODE) AND b._del = 0 "
                       "LEFT JOIN LROLL r ON r._k1 = printf('%-3s', b.GROUPCODE) AND r._del = 0 "
                       "WHERE f._del = 0 AND f.DATE BETWEEN '20200101' AND '") +
           pszTo + "' ORDER BY f._k1, f._recno";
}

const scale::CReportRegistration s_report{{
    .strName = "640 fine statistics",
    .pszModule = "Kel640",
    .pszComponent = "640",
    .nTemplate = IDD_FINESTAT,
    .fnPrint = [](CQorDlg& dlg) { Print(dlg, scale::LastDate()); },
    .strTwin = Twin("20251231"),
}};

// The full library's fines lie evenly over the history: this range holds
// the first 100,000 (half of them; fewer on a smaller library).
const scale::CReportRegistration s_half{{
    .strName = "640 fine statistics, 100,000 fines",
    .pszModule = "Kel640",
    .pszComponent = "640",
    .nTemplate = IDD_FINESTAT,
    .fnPrint = [](CQorDlg& dlg) { Print(dlg, "24/08/2022"); },
    .strTwin = Twin("20220824"),
}};

}  // namespace
