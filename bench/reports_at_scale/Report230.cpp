// The article index sources (230): every journal of the local source.
#include "Kel230Ids.h"
#include "Periodicals.h"
#include "Reports.h"

namespace
{

const scale::CReportRegistration s_report{{
    .strName = "230 article sources",
    .pszModule = "Kel230",
    .pszComponent = "230",
    .nTemplate = IDD_SOURCERPT,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Layout(dlg, IDC_230_FORMAT, "01");
            scale::Click(dlg, IDC_230_PRINT);
        },
    .fnPrepare = &scale::AddPeriodicals,
}};

}  // namespace
