// Borrower cards (287) for every student.
#include "Kel287Ids.h"
#include "Reports.h"

namespace
{

// Prints borrower cards for the student choice with layout 01 and a typed expiry date, without a
// twin query.
const scale::CReportRegistration s_report{{
    .strName = "287 borrower cards",
    .pszModule = "Kel287",
    .pszComponent = "287",
    .nTemplate = IDD_BCARD,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Layout(dlg, IDC_287_FORMAT, "01");
            scale::Click(dlg, IDC_287_STUDENT);
            scale::Click(dlg, IDC_287_ALL);
            // A literal equal to LastDate(), but not tied to it.
            scale::Text(dlg, IDC_287_EXPIRY, "31/12/2025");
            scale::Click(dlg, IDC_287_PRINT);
        },
}};

}  // namespace
