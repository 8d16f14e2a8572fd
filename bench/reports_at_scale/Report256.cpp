// The borrower list (256) of every borrower, and the borrower details
// export (1256).
#include "Kel256Ids.h"
#include "Reports.h"

namespace
{

// Prints the borrower list and the borrower details export from one dialog with the same options
// clicked, the component and the layout number making the difference.
void Print(CQorDlg& dlg, const char* pszLayout)
{
    for (int nID : {IDC_256_STUDENT, IDC_256_STAFF, IDC_256_EXTERNAL, IDC_256_ALL, IDC_256_CONTACT_ALL})
        scale::Click(dlg, nID);
    scale::Layout(dlg, IDC_256_FORMAT, pszLayout);
    scale::Click(dlg, IDC_256_PRINT);
}

// The twin pads GROUPCODE to three characters to meet the roll key ("7A" becomes "7A "), and its
// LEFT JOIN keeps borrowers whose roll class isn't found.
const scale::CReportRegistration s_report{{
    .strName = "256 borrower list",
    .pszModule = "Kel256",
    .pszComponent = "256",
    .nTemplate = IDD_BORRLIST,
    .fnPrint = [](CQorDlg& dlg) { Print(dlg, "02"); },
    .strTwin = "SELECT b.GROUPCODE, b.SURNAME, b.GIVENNAME, b.BARCODE, r.DESC FROM LBORROW b "
               "LEFT JOIN LROLL r ON r._k1 = printf('%-3s', b.GROUPCODE) AND r._del = 0 "
               "WHERE b._del = 0 ORDER BY b.GROUPCODE, b.SURNAME, b.GIVENNAME",
}};

const scale::CReportRegistration s_export{{
    .strName = "1256 borrower details export",
    .pszModule = "Kel256",
    .pszComponent = "1256",
    .nTemplate = IDD_BORRLIST,
    .fnPrint = [](CQorDlg& dlg) { Print(dlg, "01"); },
}};

}  // namespace
