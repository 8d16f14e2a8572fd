// Barcode labels (326) for a range of ten thousand copies.
#include "Kel326Ids.h"
#include "Reports.h"

namespace
{

const scale::CReportRegistration s_report{{
    .strName = "326 labels",
    .pszModule = "Kel326",
    .pszComponent = "326",
    .nTemplate = IDD_LABELRPT,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Text(dlg, IDC_326_FROM, "C0000001");
            scale::Text(dlg, IDC_326_TO, "C0010000");
            scale::Layout(dlg, IDC_326_FORMAT, "02");
            scale::Click(dlg, IDC_326_PRINT);
        },
}};

}  // namespace
