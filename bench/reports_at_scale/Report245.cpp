// The stocktake purge report (245) over every call number, printed and not
// purged.
#include "Kel245Ids.h"
#include "Reports.h"

namespace
{

// Prints the stocktake purge report from a dialog with a fixed date and answers the purge question
// with IDNO, so that the run leaves the library's records in place.
const scale::CReportRegistration s_report{{
    .strName = "245 stocktake purge",
    .pszModule = "Kel245",
    .pszComponent = "245",
    .nTemplate = IDD_STOCKTAKE_PURGE,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Layout(dlg, IDC_245_FORMAT, "01");
            // The same day as Today() in ScaleLibrary.cpp.
            scale::Text(dlg, IDC_245_DATE, "10/03/2025");
            scale::Click(dlg, IDC_245_ALL);
            scale::Click(dlg, IDC_245_PURGE_DISPOSED);
            scale::Click(dlg, IDC_245_PRINT);
        },
    .aQuestions = {{"Check that the purge report has printed successfully before purging data.\n\r"
                    "Do you want to proceed to purge data?",
                    IDNO}},
}};

}  // namespace
