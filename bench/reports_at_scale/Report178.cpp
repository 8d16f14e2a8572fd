// Catalogue update notices (178): two thousand borrowers' interest
// profiles, an author and a subject each, matched against every title
// catalogued in the fifteen years.
#include "Kel178Ids.h"
#include "Reports.h"
#include "ScaleLibrary.h"

#include "QORDB32/Controls.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LSDI.h"

namespace
{

void AddProfiles()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    const scale::SSizes sizes = scale::Sizes();
    CDBTransaction transaction("add the interest profiles");
    CLSDI profiles;
    profiles.MustUse(1, 1);
    for (long i = 1; i <= 2000; ++i)
    {
        const std::string strBorrower = scale::Numbered("B", 1 + (i * 7) % sizes.nBorrowers);
        profiles.AppendBlank();
        profiles.Replace("BORRCODE", strBorrower.c_str());
        profiles.Replace("FILE", "A");
        profiles.Replace("CODE", scale::Numbered("", 1 + (i * 11) % sizes.nAuthors).substr(1).c_str());
        profiles.ReplaceRecord();
        profiles.AppendBlank();
        profiles.Replace("BORRCODE", strBorrower.c_str());
        profiles.Replace("FILE", "S");
        profiles.Replace("CODE", scale::Numbered("", 1 + (i * 13) % sizes.nSubjects).substr(1).c_str());
        profiles.ReplaceRecord();
    }
    transaction.Commit();
}

const scale::CReportRegistration s_report{{
    .strName = "178 catalogue update notices",
    .pszModule = "Kel178",
    .pszComponent = "178",
    .nTemplate = IDD_SDINOTICE,
    .fnPrint =
        [](CQorDlg& dlg) {
            scale::Text(dlg, IDC_178_DATE_FROM, "01/01/2010");
            scale::Text(dlg, IDC_178_DATE_TO, scale::LastDate());
            if (auto* pEmail = GetDlgItemAs<CComboBox>(&dlg, IDC_178_EMAIL))
                pEmail->SetCurSel(2);
            scale::Layout(dlg, IDC_178_FORMAT, "01");
            scale::Click(dlg, IDC_178_PRINT);
        },
    .fnPrepare = &AddProfiles,
}};

}  // namespace
