// Monthly loan statistics (250) of the last year, the longest the dialog
// takes: April 2024 to March 2025.
#include "Kel250Ids.h"
#include "Reports.h"

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"

namespace
{

// Prints the monthly loan statistics by choosing list positions for the two ends of the period,
// and counts the same twelve months in the twin query.
void Choose(CQorDlg& dlg, int nID, int nIndex)
{
    if (auto* pCombo = GetDlgItemAs<CComboBox>(&dlg, nID))
        pCombo->SetCurSel(nIndex);
}

const scale::CReportRegistration s_report{{
    .strName = "250 monthly loan statistics",
    .pszModule = "Kel250",
    .pszComponent = "250",
    .nTemplate = IDD_MONTHSTAT,
    .fnPrint =
        [](CQorDlg& dlg) {
            // Months count from 0: 3 is April and 2, below, is March.
            Choose(dlg, IDC_250_FROM_MONTH, 3);
            // The year's position is its distance from 1990: 34 for 2024, 35 for 2025.
            Choose(dlg, IDC_250_FROM_YEAR, 2024 - 1990);
            Choose(dlg, IDC_250_TO_MONTH, 2);
            Choose(dlg, IDC_250_TO_YEAR, 2025 - 1990);
            for (int nID : {IDC_250_LOANS, IDC_250_RENEWALS, IDC_250_YEAR_ALL, IDC_250_SEX_ALL})
                scale::Click(dlg, nID);
            scale::Layout(dlg, IDC_250_FORMAT, "01");
            scale::Click(dlg, IDC_250_PRINT);
        },
    .strTwin = "SELECT substr(SENT, 1, 6), count(*) FROM LLOANHIS WHERE _del = 0 "
               "AND SENT BETWEEN '20240401' AND '20250331' GROUP BY 1",
}};

}  // namespace
