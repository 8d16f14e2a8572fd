// Loan statistics by gender (174) over the five years.
#include "Kel174Ids.h"
#include "Reports.h"

namespace
{

// The twin counts returned loans by SENT and current ones by LENT. UNION ALL matters: a plain
// UNION would fold equal year and sex pairs into one row before they are counted. Its dates are
// written out, so they do not follow a change to FirstDate or LastDate.
const scale::CReportRegistration s_report{{
    .strName = "174 loan statistics by gender",
    .pszModule = "Kel174",
    .pszComponent = "174",
    .nTemplate = IDD_GENDERSTAT,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Text(dlg, IDC_174_FROM, scale::FirstDate());
            scale::Text(dlg, IDC_174_TO, scale::LastDate());
            for (int nID : {IDC_174_LOANS, IDC_174_RENEWALS})
                scale::Click(dlg, nID);
            scale::Layout(dlg, IDC_174_FORMAT, "01");
            scale::Click(dlg, IDC_174_PRINT);
        },
    .strTwin = "SELECT SCHYEAR, SEX, count(*) FROM (SELECT SCHYEAR, SEX FROM LLOANHIS WHERE _del = 0 "
               "  AND SENT BETWEEN '20200101' AND '20251231' UNION ALL SELECT SCHYEAR, SEX FROM LLOAN WHERE _del = 0 "
               "  AND LENT BETWEEN '20200101' AND '20251231') GROUP BY SCHYEAR, SEX",
}};

}  // namespace
